#include "register/file/RegisterStatements.h"

#include "register/RegisterText.h"
#include "register/StoredValues.h"

#include <charconv>
#include <initializer_list>
#include <string_view>

namespace {

constexpr std::string_view kStayColumns =
    "SELECT id,ref,nombre,llegada,salida,pax,precio,bruto,iva,total";
constexpr std::string_view kTotalsColumns =
    "SELECT count(id),sum(pax),round(total(bruto),2),round(total(iva),2),round(total(total),2)";

std::string_view RangeSource(RangeAccess access) {
    return access == RangeAccess::TableScan ? " FROM base NOT INDEXED" : " FROM base";
}

std::string Text(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) {
        text += piece;
    }
    return text;
}

std::string IdText(RecordId id) {
    return std::to_string(id);
}

Statement ByArrivalRange(std::string_view head, CalendarDate from, CalendarDate to,
                         QStringView nameFilter) {
    Statement statement{Text({head, " WHERE llegada >= '", FormatIsoDate(from),
                              "' AND llegada <= '", FormatIsoDate(to), "'"}),
                        {}};
    if (!nameFilter.isEmpty()) {
        statement.sql += " AND nombre LIKE ?";
        QString pattern;
        pattern.reserve(nameFilter.size() + 2);
        pattern.append(u'%').append(nameFilter).append(u'%');
        statement.parameters.push_back(EncodeRegisterText(pattern));
    }
    return statement;
}

} // namespace

Statement CreateBaseTable() {
    return {"CREATE TABLE if not exists base (id INTEGER PRIMARY KEY,ref TEXT,nombre TEXT,"
            "llegada DATE,salida DATE,pax INT,precio DOUBLE,bruto DOUBLE,iva DOUBLE,total DOUBLE)",
            {}};
}

Statement SelectArrivalsOn(CalendarDate day) {
    return {Text({"SELECT id,ref,nombre,llegada,salida,pax,total FROM base WHERE llegada='",
                  FormatIsoDate(day), "'"}),
            {}};
}

Statement InsertStay(const StayRecord& record) {
    return InsertStayWithId(record, std::nullopt);
}

Statement InsertStayWithId(const StayRecord& record, std::optional<RecordId> id) {
    return {Text({"INSERT INTO base (", id ? "id," : "",
                  "ref,nombre,llegada,salida,pax,precio,bruto,iva,total) VALUES (",
                  id ? IdText(*id) + "," : "", "?,?,'", FormatIsoDate(record.llegada), "','", FormatIsoDate(record.salida), "','",
                  std::to_string(record.pax), "','",
                  FormatRegisterAmount(static_cast<double>(record.precio)), "','",
                  FormatRegisterAmount(record.bruto), "','", FormatRegisterAmount(record.iva),
                  "','", FormatRegisterAmount(record.total), "')"}),
            {EncodeRegisterText(record.ref), EncodeRegisterText(record.nombre)}};
}

Statement DeleteStay(RecordId id) {
    return {Text({"DELETE FROM base WHERE id=", IdText(id)}), {}};
}

Statement SelectBruto(RecordId id) {
    return {Text({"SELECT bruto FROM base WHERE id = ", IdText(id)}), {}};
}

Statement SelectIva(RecordId id) {
    return {Text({"SELECT iva FROM base WHERE id = ", IdText(id)}), {}};
}

Statement SelectStay(RecordId id) {
    return {Text({kStayColumns, " FROM base WHERE id=", IdText(id)}), {}};
}

Statement UpdateStayNames(QStringView ref, QStringView nombre, RecordId id) {
    return {Text({"UPDATE base SET ref = ?, nombre = ? where ID = ", IdText(id)}),
            {EncodeRegisterText(ref), EncodeRegisterText(nombre)}};
}

Statement SelectAllStays() {
    return {Text({kStayColumns, " FROM base"}), {}};
}

Statement SelectFirstArrival() {
    return {"SELECT min(llegada) from base", {}};
}

Statement SelectLastDeparture() {
    return {"SELECT max(salida) from base", {}};
}

Statement SelectTotals() {
    return {Text({kTotalsColumns, " from base"}), {}};
}

Statement SelectTotalsOfSums(std::size_t count, std::int64_t persons, double bruto, double iva,
                             double total) {
    return {
        Text({"SELECT ", std::to_string(count), ",", count == 0 ? "NULL" : std::to_string(persons),
              ",round(?,2),round(?,2),round(?,2)"}),
        {},
        {bruto, iva, total}};
}

Statement SelectTotalsBetween(CalendarDate from, CalendarDate to, QStringView nameFilter,
                              RangeAccess access) {
    return ByArrivalRange(Text({kTotalsColumns, RangeSource(access)}), from, to, nameFilter);
}

Statement SelectStaysBetween(CalendarDate from, CalendarDate to, QStringView nameFilter,
                             RangeAccess access) {
    return ByArrivalRange(Text({kStayColumns, RangeSource(access)}), from, to, nameFilter);
}
