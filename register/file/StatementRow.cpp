#include "register/file/StatementRow.h"

#include <sqlite3.h>

namespace {

// The value of a column of the current row, read through the value functions: the text and its
// length come from one look-up of the column, where the sqlite3_column_* functions look it up
// and check it again for every call, which shows on a list of a million rows.
sqlite3_value* ValueOf(sqlite3_stmt* statement, int column) {
    return sqlite3_column_value(statement, column);
}

} // namespace

int StatementRow::columnCount() const {
    return sqlite3_column_count(statement_);
}

RegisterValueType StatementRow::type(int column) const {
    switch (sqlite3_value_type(ValueOf(statement_, column))) {
    case SQLITE_INTEGER:
        return RegisterValueType::Integer;
    case SQLITE_FLOAT:
        return RegisterValueType::Real;
    case SQLITE_TEXT:
        return RegisterValueType::Text;
    case SQLITE_BLOB:
        return RegisterValueType::Blob;
    default:
        return RegisterValueType::Null;
    }
}

std::int64_t StatementRow::integer(int column) const {
    return sqlite3_value_int64(ValueOf(statement_, column));
}

double StatementRow::real(int column) const {
    return sqlite3_value_double(ValueOf(statement_, column));
}

std::string_view StatementRow::bytes(int column) const {
    sqlite3_value* value = ValueOf(statement_, column);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (text == nullptr) {
        return {};
    }
    return {text, static_cast<std::size_t>(sqlite3_value_bytes(value))};
}
