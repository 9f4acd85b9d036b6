// Which register a location names, and which connection strings hold a password: read by
// libpq's own parser, a file that exists always being a file.
#include "register/factory/RegisterLocation.h"
#include "register/StayRegister.h"
#include "register/factory/RegisterFactory.h"
#include "register/server/ServerStayRegister.h"
#include "tests/support/QStringPrint.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One location to classify, whether a server register is expected, and a text the file note must
// contain.
struct LocationCase {
    const char* location;
    bool server;
    const char* note; // in the note that the location was taken for a file; null for none
};

// Lets gtest name a failing parameter by its location text.
void PrintTo(const LocationCase& location, std::ostream* out) {
    *out << '"' << location.location << '"';
}

class LocationTest : public ::testing::TestWithParam<LocationCase> {
  protected:
    // A file whose name reads as a connection string, in the working directory.
    void SetUp() override {
        // The file is created empty and closed when the QFile leaves scope. The last case depends
        // on it: libpq could read "dbname=registro", yet an existing file of that name wins.
        QFile file(directory_.filePath(u"dbname=registro"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ScopedTestDirectory directory_;
};

// Three views must agree: IsServerLocation, the register type MakeStayRegister builds, and the
// note FileLocationNote gives.
TEST_P(LocationTest, IsTakenForAServerOnlyWhenLibpqReadsItAndNoFileHasTheName) {
    const QString location = QString::fromUtf8(GetParam().location);
    EXPECT_EQ(IsServerLocation(location), GetParam().server);
    // The cast is non-null only when the factory built a ServerStayRegister.
    EXPECT_EQ(dynamic_cast<ServerStayRegister*>(MakeStayRegister(location).get()) != nullptr,
              GetParam().server);
    const QString note = FileLocationNote(location);
    // A null expected note demands an empty note. Otherwise only a fragment is matched, so the
    // rest of the message may change.
    if (GetParam().note == nullptr) {
        EXPECT_EQ(note, u""_s);
    } else {
        EXPECT_TRUE(note.contains(QString::fromUtf8(GetParam().note))) << note.toStdString();
    }
}

// Keyword/value strings, service names and both URI schemes are servers. Plain paths and the empty
// string are files with no note. Paths containing "=", and "host=db dbname" with a key lacking its
// value, are files whose note says why they were not taken for a connection.
INSTANTIATE_TEST_SUITE_P(
    Locations, LocationTest,
    ::testing::Values(
        LocationCase{"service=recepcion", true, nullptr},
        LocationCase{"host=db.hotel.lan dbname=registro user=recepcion", true, nullptr},
        LocationCase{"host='/var/run/postgresql' dbname = registro", true, nullptr},
        LocationCase{"postgresql://recepcion@db.hotel.lan/registro", true, nullptr},
        LocationCase{"postgres://db/registro?sslmode=verify-full", true, nullptr},
        LocationCase{"datos.nxd", false, nullptr},
        LocationCase{"/srv/registros/datos.nxd", false, nullptr}, LocationCase{"", false, nullptr},
        LocationCase{"a=b/datos.nxd", false, "invalid connection option \"a\""},
        LocationCase{"/srv/año=2026/datos.nxd", false, "no es una conexión de PostgreSQL"},
        LocationCase{"C:\\Registro=2026\\datos.nxd", false, "no es una conexión de PostgreSQL"},
        LocationCase{"host=db dbname", false, "no es una conexión de PostgreSQL"},
        LocationCase{"dbname=registro", false, "existe un archivo con ese nombre"}));

// A location and whether HoldsPassword must find a password in it.
struct PasswordCase {
    const char* location;
    bool holds;
};

void PrintTo(const PasswordCase& password, std::ostream* out) {
    *out << '"' << password.location << '"';
}

class PasswordTest : public ::testing::TestWithParam<PasswordCase> {
  protected:
    void SetUp() override {
        // The existing file named "password=archivo" makes the last case a file path, which holds
        // no password.
        QFile file(directory_.filePath(u"password=archivo"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ScopedTestDirectory directory_;
};

TEST_P(PasswordTest, IsFoundInEveryFormOfConnectionString) {
    EXPECT_EQ(HoldsPassword(QString::fromUtf8(GetParam().location)), GetParam().holds);
}

// Passwords count in keyword values, quoted values with spaces, URI user info, URI query
// parameters and sslpassword. A key path, a service name, an empty "password=" and a directory
// named password do not.
INSTANTIATE_TEST_SUITE_P(
    Locations, PasswordTest,
    ::testing::Values(PasswordCase{"host=db dbname=registro password=secreta", true},
                      PasswordCase{"host=db password='dos palabras' dbname=registro", true},
                      PasswordCase{"postgresql://recepcion:secreta@db/registro", true},
                      PasswordCase{"postgresql://db/registro?password=secreta", true},
                      // The password of the client's key is as secret as the user's.
                      PasswordCase{"host=db dbname=registro sslpassword=secreta", true},
                      PasswordCase{"postgresql://db/registro?sslpassword=secreta", true},
                      PasswordCase{"postgresql://recepcion:secreta@/registro?host=/run", true},
                      // Unreadable by libpq: judged by its text, so a slip never stores one.
                      PasswordCase{"host=db password=secreta dbname", true},
                      PasswordCase{"host=db dbname=registro", false},
                      PasswordCase{"password=", false}, PasswordCase{"service=recepcion", false},
                      PasswordCase{"host=db sslmode=verify-full sslkey=/home/ana/clave.key", false},
                      PasswordCase{"postgresql://recepcion@db/registro?sslmode=require", false},
                      PasswordCase{"/home/ana/password/datos.nxd", false},
                      PasswordCase{"password=archivo", false}));

} // namespace
