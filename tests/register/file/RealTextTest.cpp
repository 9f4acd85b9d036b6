#include "register/DisplayConversions.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

// A list that keeps doubles shows the same text as one that keeps what SQLite delivered, and a
// server's real shows as the file's: each value is written as SQLite itself writes it.
TEST(RealText, IsSqlitesOwnTextOfTheReal) {
    const double values[] = {
        // Amounts as the register holds them.
        0.0, 2.0, 12.5, 28.0, 0.125, 1.6, 17.6, 0.1 + 0.2, 1234567.25, -3.75, 159340.5,
        175274.55, 0.005, 2.675, 1.005, 99999999999.99, 9999999999999.99, -0.01,
        // Where the point and the exponent change: 10^-4 is written plainly, 10^-5 and 10^15
        // with an exponent.
        1e-5, 1e-4, 0.00009999999999999995, 0.0001234, 1e14, 1e15, 1e16, 123456789012345.6,
        999999999999999.0, 999999999999999.5, 99999999999999.99, 9.9999999999999995,
        9.999999999999994, 0.99999999999999994,
        // A sixteenth digit of exactly 5, and a tie at the fifteenth digit that the long
        // double's rounder leaves below: a correctly rounding conversion writes these up.
        1000000000000005.0, 1000000000000015.0, 10252768661681.25, 76609971135268.75,
        612094672524509.5, 427607865267483.5, -10745487882483.75, 27921598340374.25,
        // Ties far from 1, where the scaling by powers of ten rounds on the way.
        9.079159559901345e+151, -1.310362662012195e+274, -2.384399066458945e+300,
        4.9285814718181051e+247, 3.1415926535897932e-200,
        // The ends of the doubles.
        1e300, 1e-300, DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, -0.0, HUGE_VAL, -HUGE_VAL};
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &connection), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(connection, "SELECT ?", -1, &statement, nullptr), SQLITE_OK);
    for (const double value : values) {
        sqlite3_bind_double(statement, 1, value);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        const QString expected =
            QString::fromLatin1(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        EXPECT_EQ(RealText(value), expected) << value;
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_close(connection);
}

} // namespace
