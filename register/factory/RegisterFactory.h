#pragma once

#include "register/StayRegister.h"

#include <QString>

#include <memory>

// The one place that knows every kind of register: the programs name a location and get the
// register's interface, whatever keeps it.

// An unopened register of the kind `location` names: on a database server for a connection
// string ("service=recepcion", "host=... dbname=...", a postgresql:// URI) that names no
// existing file, else in a file (see IsServerLocation).
std::unique_ptr<StayRegister> MakeStayRegister(const QString& location);

// What trying a register location shows the clerk: whether the register answered, and the text.
struct LocationCheck {
    bool answered = false;
    QString text;
};

// Tries the register on a database server that `location` names: connects and says so with
// the server's description and whether its table of stays is ready ("Conexión correcta: ...
// \nLa tabla de estancias está lista."), or why it cannot connect ("No se puede conectar:\n"
// and the reason). Creates nothing. A location of a register file is not tried: the text asks
// for a server's connection instead; nor is a connection that holds a password or another
// secret: the text is PasswordRefusal().
LocationCheck CheckRegisterLocation(const QString& location);
