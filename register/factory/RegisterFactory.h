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
