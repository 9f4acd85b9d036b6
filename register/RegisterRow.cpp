#include "register/RegisterRow.h"

#include "register/RegisterText.h"

#include <sqlite3.h>

int RegisterRow::columnCount() const {
    return sqlite3_column_count(statement_);
}

bool RegisterRow::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

QString RegisterRow::text(int column) const {
    return DecodeRegisterText(bytes(column));
}

RegisterValueType RegisterRow::type(int column) const {
    switch (sqlite3_column_type(statement_, column)) {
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

std::int64_t RegisterRow::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double RegisterRow::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string_view RegisterRow::bytes(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (text == nullptr) {
        return {};
    }
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

RowHandler SingleValueReader(QString& value) {
    return [&value](const RegisterRow& row) { value = row.text(0); };
}
