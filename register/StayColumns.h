#pragma once

// The columns a stay's rows come with from either register, in the order both registers'
// statements select them. Code that reads a stay's values by position names them here.

// A stay: "SELECT id,ref,nombre,llegada,salida,pax,precio,bruto,iva,total".
struct StayColumns {
    enum Column : int { Id, Ref, Nombre, Llegada, Salida, Pax, Precio, Bruto, Iva, Total };
    static constexpr int kCount = 10;
};

// Today's arrivals: "SELECT id,ref,nombre,llegada,salida,pax,total".
struct ArrivalColumns {
    enum Column : int { Id, Ref, Nombre, Llegada, Salida, Pax, Total };
    static constexpr int kCount = 7;
};
