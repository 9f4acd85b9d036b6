#pragma once

#include <QString>

// Register locations as the settings and the command line give them: a file's path, or a
// database server's connection string.

// Whether a register location names a database server rather than a file: text that libpq's
// own parser takes for a connection string ("service=recepcion", "host=... dbname=...") or a
// postgresql:// URI, and that names no existing file ("a=b/datos.nxd" is a path).
bool IsServerLocation(const QString& location);

// Why a location that could be read as a connection string (it holds "=" or begins like a
// postgresql:// URI) is taken for a file: a file of that name exists, or libpq's parser
// refuses it (with its reason). Empty for every other location.
QString FileLocationNote(const QString& location);

// Whether a connection string carries a password or another secret (sslpassword, a URI's
// password), which must never be stored in the settings or typed on a command line, where other
// users see it in the list of processes.
bool HoldsPassword(const QString& location);

// Why a connection string with a password is refused, with where the password goes instead.
QString PasswordRefusal();
