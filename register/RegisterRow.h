#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

struct sqlite3_stmt;

enum class RegisterValueType { Integer, Real, Text, Blob, Null };

// A value a database server delivered as text, with the type its column has in the register:
// integers and reals as their decimal text, dates as YYYY-MM-DD, names as UTF-8.
struct ServerValue {
    RegisterValueType type = RegisterValueType::Null;
    std::string_view text;
};

// One result row while a statement runs; valid only inside the row handler.
class RegisterRow {
  public:
    explicit RegisterRow(sqlite3_stmt* statement) : statement_(statement) {}
    // A row of a server register: reals read as text give SQLite's form of the same number, so
    // a server's row shows exactly as the file's row of the same stay.
    explicit RegisterRow(std::span<const ServerValue> values) : server_(values) {}

    int columnCount() const;
    bool isNull(int column) const;
    // The value as text: integers in decimal, reals in SQLite's shortest form ("12.5", "28.0"),
    // stored text decoded; empty for NULL.
    QString text(int column) const;

    // Typed access for long lists. Ask type() before text() or bytes(): reading a number as
    // text turns the value into text for the rest of the row.
    RegisterValueType type(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    // The stored bytes of a text value (a number is first turned into its text); empty for NULL.
    std::string_view bytes(int column) const;

  private:
    sqlite3_stmt* statement_ = nullptr;
    std::span<const ServerValue> server_;
};

// Receives each result row, in the order the register produces them.
using RowHandler = std::function<void(const RegisterRow&)>;

// A handler that sets `value` to column 0 of each row, so it ends with the last row's value;
// NULL gives the empty text. Left as it was when there is no row.
RowHandler SingleValueReader(QString& value);
