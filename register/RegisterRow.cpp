#include "register/RegisterRow.h"

#include "register/DisplayConversions.h"
#include "register/RegisterText.h"

#include <sqlite3.h>

#include <charconv>

namespace {

// The value of a column of the current row, read through the value functions: the text and its
// length come from one look-up of the column, where the sqlite3_column_* functions look it up
// and check it again for every call, which shows on a list of a million rows.
sqlite3_value* ValueOf(sqlite3_stmt* statement, int column) {
    return sqlite3_column_value(statement, column);
}

template <typename Number>
Number ParsedNumber(std::string_view text) {
    Number value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

int RegisterRow::columnCount() const {
    return statement_ != nullptr ? sqlite3_column_count(statement_)
                                 : static_cast<int>(server_.size());
}

bool RegisterRow::isNull(int column) const {
    return type(column) == RegisterValueType::Null;
}

QString RegisterRow::text(int column) const {
    if (statement_ == nullptr && server_[column].type == RegisterValueType::Real) {
        return RealText(real(column));
    }
    return DecodeRegisterText(bytes(column));
}

RegisterValueType RegisterRow::type(int column) const {
    if (statement_ == nullptr) {
        return server_[column].type;
    }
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

std::int64_t RegisterRow::integer(int column) const {
    if (statement_ == nullptr) {
        return ParsedNumber<std::int64_t>(server_[column].text);
    }
    return sqlite3_value_int64(ValueOf(statement_, column));
}

double RegisterRow::real(int column) const {
    if (statement_ == nullptr) {
        return ParsedNumber<double>(server_[column].text);
    }
    return sqlite3_value_double(ValueOf(statement_, column));
}

std::string_view RegisterRow::bytes(int column) const {
    if (statement_ == nullptr) {
        return server_[column].text;
    }
    sqlite3_value* value = ValueOf(statement_, column);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (text == nullptr) {
        return {};
    }
    return {text, static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

RowHandler SingleValueReader(QString& value) {
    return [&value](const RegisterRow& row) { value = row.text(0); };
}
