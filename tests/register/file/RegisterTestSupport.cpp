/*
 * Test helpers for the register file "datos.nxd". RegisterSqlTest opens a new RegisterDatabase for
 * every call, and creates table base only when the file did not exist yet. RegisterFileTest keeps
 * one connection, db_, open from SetUp to the end of the test. Both read results through
 * RowsAsText, which turns each value into text. RawRows and RawExecute skip RegisterDatabase and
 * talk to SQLite directly, so tests can see the bytes the file really holds.
 */
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/support/MoneyValues.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// Opens "datos.nxd" in the working directory, creating its table when the file is new.
void OpenRegister(RegisterDatabase& db) {
    // The file is checked before Open, so a file that Open itself creates still counts as new.
    const bool created = !QFile::exists("datos.nxd");
    ASSERT_TRUE(db.Open("datos.nxd")) << db.LastOpenError().toStdString();
    if (created) {
        // A failed ASSERT here returns only from this helper; the calling method still runs its
        // statement.
        ASSERT_TRUE(db.Execute(CreateBaseTable()));
    }
}

} // namespace

std::vector<QStringList> RowsAsText(RegisterDatabase& db, const Statement& statement) {
    std::vector<QStringList> rows;
    const bool done = db.Execute(
        statement,
        [&](const RegisterRow& row) {
            QStringList texts;
            for (int i = 0; i < row.columnCount(); ++i) {
                // kNull marks NULL, so an empty text and a NULL stay different in the result.
                texts << (row.isNull(i) ? kNull : row.text(i));
            }
            rows.push_back(texts);
        },
        [&](const QString& message) {
            // The SQL goes into the failure message, so the failing statement can be seen in the
            // test log.
            ADD_FAILURE() << statement.sql << ": " << message.toStdString();
        });
    // If Execute reports failure without calling the error callback, this still fails the test.
    EXPECT_TRUE(done);
    return rows;
}

void RegisterSqlTest::Sql(const std::string& sql) {
    Rows(sql);
}

std::vector<QStringList> RegisterSqlTest::Rows(const std::string& sql) {
    RegisterDatabase db;
    OpenRegister(db);
    // The statement has no bound values, so `sql` must be complete SQL.
    return RowsAsText(db, {sql, {}});
}

void RegisterSqlTest::StoreStay(const StayRecord& stay) {
    RegisterDatabase db;
    OpenRegister(db);
    // The returned rows are dropped; RowsAsText is used here only to report failures.
    RowsAsText(db, InsertStay(stay));
}

void RegisterSqlTest::InsertRow(const std::string& values) {
    // `values` is pasted in unchanged, so it must hold nine SQL literals in this column order.
    Sql("INSERT INTO base (ref,nombre,llegada,salida,pax,precio,bruto,iva,total) VALUES (" +
        values + ")");
}

void RegisterFileTest::SetUp() {
    // directory_ is declared before db_, so the temporary directory is entered before the file is
    // opened and outlives the connection.
    ASSERT_TRUE(db_.Open("datos.nxd")) << db_.LastOpenError().toStdString();
    // The file is always new here, so the table is created every time.
    Run(CreateBaseTable());
}

void RegisterFileTest::Run(const Statement& statement) {
    EXPECT_TRUE(db_.Execute(statement, {}, [&](const QString& message) {
        ADD_FAILURE() << statement.sql << ": " << message.toStdString();
    }));
}

std::vector<QStringList> RegisterFileTest::Rows(const Statement& statement) {
    return RowsAsText(db_, statement);
}

StayRecord WorkedExample() {
    StayRecord stay;
    stay.ref = QStringLiteral("A-12");
    stay.nombre = QStringLiteral("Peña");
    stay.llegada = MakeDate(2016, 7, 1);
    stay.salida = MakeDate(2016, 7, 5);
    stay.pax = 2;
    stay.precio = 2.0f;
    // 4 nights × 2 persons × 2.00 = 16.00; iva is 10 % of it, 1.60, and the total is 17.60.
    stay.bruto = Euros(16.0);
    stay.iva = Euros(1.6);
    stay.total = Euros(17.6);
    return stay;
}

RecordId RegisterFileTest::Insert(const QString& ref, const QString& nombre, CalendarDate llegada,
                                  std::int32_t pax, double bruto) {
    StayRecord stay;
    stay.ref = ref;
    stay.nombre = nombre;
    stay.llegada = llegada;
    // Three nights: arriving 1 July gives 4 July.
    stay.salida = AddDays(llegada, 3);
    stay.pax = pax;
    stay.precio = 2.0f;
    stay.bruto = Euros(bruto);
    // With the default bruto 16.0 this gives iva 1.6 and total 17.6.
    stay.iva = Euros(bruto / 10);
    stay.total = Euros(bruto + bruto / 10);
    Run(InsertStay(stay));
    // The new row's id is read back as max(id), through a separate raw connection.
    const auto last = RawRows("datos.nxd", "SELECT max(id) FROM base");
    return std::stoll(last.at(0).at(0));
}

std::vector<std::vector<std::string>> RawRows(const std::string& path, const std::string& sql) {
    sqlite3* connection = nullptr;
    // EXPECT rather than ASSERT, so the function goes on and returns the rows it could read.
    EXPECT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connection);
    std::vector<std::vector<std::string>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            // sqlite3_column_text is called before sqlite3_column_bytes, so the byte count matches
            // the text form. Copying by length keeps bytes after an embedded NUL.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            row.emplace_back(text == nullptr
                                 ? kNull.toStdString()
                                 : std::string(text, static_cast<std::size_t>(
                                                         sqlite3_column_bytes(statement, i))));
        }
        rows.push_back(row);
    }
    // The statement is finalized before the connection is closed.
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return rows;
}

void RawExecute(const std::string& path, const std::string& sql) {
    sqlite3* connection = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    // sqlite3_free accepts a null pointer, so this line runs whether or not there was an error.
    sqlite3_free(message);
    sqlite3_close(connection);
}
