#pragma once

#include "register/RegisterRow.h"

#include <span>
#include <string_view>

// A value a database server delivered as text, with the type its column has in the register:
// integers and reals as their decimal text, dates as YYYY-MM-DD, names as UTF-8.
struct ServerValue {
    RegisterValueType type = RegisterValueType::Null;
    std::string_view text;
};

// A row of a server register. Its reals read as text give SQLite's form of the same number, so
// a server's row shows exactly as the file's row of the same stay.
class ServerRow final : public RegisterRow {
  public:
    explicit ServerRow(std::span<const ServerValue> values) : values_(values) {}

    int columnCount() const override;
    RegisterValueType type(int column) const override;
    std::int64_t integer(int column) const override;
    double real(int column) const override;
    std::string_view bytes(int column) const override;

  private:
    std::span<const ServerValue> values_;
};
