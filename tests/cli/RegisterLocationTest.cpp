// --db and copy's registers as the commands take them: a connection string with a password is
// refused before anything is opened, a path holding "=" is a file, and a location that could
// have been either says which it was taken for.
#include "tests/cli/CliTestSupport.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The refusal must come right after the "tasvel-cli <command>: " prefix on stderr, so nothing may
// be printed before it.
const QString kPasswordRefusal = QStringLiteral(
    "La contraseña no se guarda en los ajustes. Quítela de la conexión y póngala en el archivo "
    "de contraseñas de PostgreSQL (.pgpass) o en su archivo de servicios.");

class RegisterLocation : public CliTest {};

TEST_F(RegisterLocation, AConnectionWithAPasswordIsRefusedByEveryCommandWithTheSettingsMessage) {
    // The password reaches the commands in four forms, and each one must trigger the refusal: a
    // password keyword, a password in the URI's user part, an sslpassword keyword, and an
    // sslpassword query parameter.
    const QString withPassword = "host=/nonexistent dbname=registro password=secreta";
    const QString inUri = "postgresql://recepcion:secreta@/registro?host=/nonexistent";
    const QString keyPassword = "host=/nonexistent dbname=registro sslpassword=secreta";
    const QList<QStringList> commands{
        {"totals", "--db", withPassword},
        {"totals", "--db", keyPassword},
        {"list", "--db", "postgresql:///registro?host=/nonexistent&sslpassword=secreta"},
        {"copy", "datos.nxd", keyPassword},
        {"list", "--db", inUri},
        {"delete", "--db", withPassword, "3"},
        {"save", "--db", withPassword, "--ref", "R", "--name", "N", "--persons", "2", "--category",
         "1", "2016-07-10", "2016-07-17"},
        {"copy", "datos.nxd", withPassword},
        {"copy", inUri, "otro.nxd"},
    };
    for (const QStringList& command : commands) {
        const CliResult result = Run(command);
        // Exit code 2 puts this refusal with the usage errors, not with the 1 that a failed save
        // or open gives.
        EXPECT_EQ(result.exitCode, 2) << command.join(' ').toStdString();
        EXPECT_TRUE(result.err.startsWith("tasvel-cli " + command[0] + ": " + kPasswordRefusal))
            << result.err.toStdString();
        // The host /nonexistent would appear in any connection error, so its absence shows that
        // nothing was opened.
        EXPECT_FALSE(result.err.contains("nonexistent")) << "refused before connecting";
    }
    // The last copy names a source that holds a password, so it must stop before creating its
    // target.
    EXPECT_FALSE(QFileInfo::exists("otro.nxd"));
}

TEST_F(RegisterLocation, APathHoldingAnEqualsSignIsAFileAndAMissingOneSaysSo) {
    // The directory makes every later path contain "=", which a keyword connection string also
    // contains.
    ASSERT_TRUE(QDir().mkdir("a=b"));
    const CliResult saved = Run({"save", "--db", "a=b/datos.nxd", "--ref", "R", "--name", "N",
                                 "--persons", "2", "--category", "1", "2016-07-10", "2016-07-17"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_EQ(RawRows("a=b/datos.nxd", "SELECT ref FROM base"),
              (std::vector<std::vector<std::string>>{{"R"}}));
    EXPECT_EQ(Run({"totals", "--db", "a=b/datos.nxd"}).exitCode, 0);

    const CliResult missing = Run({"totals", "--db", "a=b/otro.nxd"});
    EXPECT_EQ(missing.exitCode, 1);
    // A missing path is still taken as a file, and the message adds the PostgreSQL parser's reason
    // why it was not a connection.
    EXPECT_EQ(missing.err, "tasvel-cli totals: no existe el registro a=b/otro.nxd (se toma por "
                           "un archivo: no es una conexión de PostgreSQL (invalid connection "
                           "option \"a\"))\n");
}

TEST_F(RegisterLocation, AFileNamedLikeAConnectionIsTheFile) {
    Sql("INSERT INTO base (ref) VALUES ('R')");
    // The file's name is itself a valid connection string, yet --db takes it as the file, which
    // the count of the copied row shows.
    ASSERT_TRUE(QFile::copy("datos.nxd", "dbname=registro"));
    const CliResult listed = Run({"totals", "--db", "dbname=registro"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.startsWith("Registros: 1\n")) << listed.out.toStdString();
}

} // namespace
