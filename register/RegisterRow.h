#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>

enum class RegisterValueType { Integer, Real, Text, Blob, Null };

// One result row while a statement runs; valid only inside the row handler. Each register
// reads its own rows (the file's from its statement, the server's from the text it delivers);
// a stay reads the same through either.
class RegisterRow {
  public:
    virtual ~RegisterRow() = default;

    virtual int columnCount() const = 0;
    // Typed access for long lists. Ask type() before bytes(): reading a number as text may
    // turn the value into text for the rest of the row.
    virtual RegisterValueType type(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
    // The stored bytes of a text value (a number is first turned into its text); empty for NULL.
    virtual std::string_view bytes(int column) const = 0;

    bool isNull(int column) const;
    // The value as text: integers in decimal, reals in SQLite's shortest form ("12.5", "28.0")
    // whichever register holds them, stored text decoded; empty for NULL.
    QString text(int column) const;

  protected:
    RegisterRow() = default;
    RegisterRow(const RegisterRow&) = default;
    RegisterRow& operator=(const RegisterRow&) = default;
};

// Receives each result row, in the order the register produces them.
using RowHandler = std::function<void(const RegisterRow&)>;

// A handler that sets `value` to column 0 of each row, so it ends with the last row's value;
// NULL gives the empty text. Left as it was when there is no row.
RowHandler SingleValueReader(QString& value);
