#pragma once

#include "register/file/RegisterDatabase.h"
#include "register/file/RegisterStatements.h"
#include "tests/support/QStringPrint.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << "hex " << bytes.toHex(' ').toStdString();
}

// How a NULL value shows in the texts of a row.
inline const QString kNull = QStringLiteral("<NULL>");

// The rows of `statement` run on `db`, each value as its text, kNull for NULL; a failure fails
// the test.
std::vector<QStringList> RowsAsText(RegisterDatabase& db, const Statement& statement);

// A-12, Peña, 1 to 5 July 2016, 2 persons at 2.00: 16.00 + 1.60 = 17.60.
StayRecord WorkedExample();

// A fresh "datos.nxd" in a temporary working directory, opened, with table base.
class RegisterFileTest : public ::testing::Test {
  protected:
    void SetUp() override;

    // Runs `statement`; a failure fails the test.
    void Run(const Statement& statement);
    // The rows of `statement` as texts, kNull for NULL.
    std::vector<QStringList> Rows(const Statement& statement);
    // Inserts a stay arriving on `llegada` for three nights and gives its id.
    RecordId Insert(const QString& ref, const QString& nombre, CalendarDate llegada,
                    std::int32_t pax = 2, double bruto = 16.0);

    ScopedTestDirectory directory_;
    RegisterDatabase db_;
};

// A temporary working directory whose register "datos.nxd" is reached by SQL of the test's own,
// each statement over a connection of its own; a missing register is first created with its
// table. A failure fails the test.
class RegisterSqlTest : public ::testing::Test {
  protected:
    void Sql(const std::string& sql);
    // The rows of a query, each value as SQLite's text (kNull for NULL).
    std::vector<QStringList> Rows(const std::string& sql);
    // Inserts a stay with the given values (SQL literals) for the columns after id.
    void InsertRow(const std::string& values);
    // Stores the stay as the program saves one, its texts encoded for the register.
    void StoreStay(const StayRecord& stay);

    ScopedTestDirectory directory_;
};

// Rows of `sql` read over a connection of its own, each value as SQLite's text ("<NULL>" for
// NULL): what the file holds, whatever our decoding does.
std::vector<std::vector<std::string>> RawRows(const std::string& path, const std::string& sql);
// Runs `sql` over a connection of its own.
void RawExecute(const std::string& path, const std::string& sql);
