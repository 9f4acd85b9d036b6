#pragma once

struct sqlite3;

// Makes LIKE on `connection` find names as register/NameMatch.h says, in either stored encoding.
void InstallRegisterLike(sqlite3* connection);
