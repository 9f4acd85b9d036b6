/*
 * Serves the row an SQLite statement currently stands on as a RegisterRow; only the pointer is
 * kept, so each read follows the statement as it steps.
 */
#pragma once

#include "register/RegisterRow.h"

struct sqlite3_stmt;

// The current result row of an SQLite statement.
class StatementRow final : public RegisterRow {
  public:
    explicit StatementRow(sqlite3_stmt* statement) : statement_(statement) {}

    int columnCount() const override;
    RegisterValueType type(int column) const override;
    std::int64_t integer(int column) const override;
    double real(int column) const override;
    std::string_view bytes(int column) const override;

  private:
    sqlite3_stmt* statement_;
};
