#pragma once

#include "register/RegisterDatabase.h"
#include "register/RegisterStatements.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << "hex " << bytes.toHex(' ').toStdString();
}

// How a NULL value shows in the texts of a row.
inline const QString kNull = QStringLiteral("<NULL>");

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

// Rows of `sql` read over a connection of its own, each value as SQLite's text ("<NULL>" for
// NULL): what the file holds, whatever our decoding does.
std::vector<std::vector<std::string>> RawRows(const std::string& path, const std::string& sql);
// Runs `sql` over a connection of its own.
void RawExecute(const std::string& path, const std::string& sql);
