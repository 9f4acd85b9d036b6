#pragma once

#include "register/SummaryTotals.h"
#include "register/server/ServerRow.h"

#include <array>
#include <cstdint>
#include <optional>

// The five totals of the stays, added up from their rows (StayColumns) as they are read: the
// amounts exactly, in cents, as a server sums its two-decimal amounts. A server reading every
// stay anyway is spared a second pass over the whole table for its totals.
class StreamedTotals {
  public:
    void Add(const RegisterRow& row);
    // The totals as the server's totals statement would give them; none when a value was of no
    // usual form (a null, an amount with more than two decimals, a sum beyond 64 bits): the
    // server must sum those itself.
    std::optional<SummaryTotals> Totals() const;

  private:
    std::int64_t stays_ = 0;
    std::int64_t persons_ = 0;
    std::array<std::int64_t, 3> cents_{}; // bruto, iva, total
    bool usual_ = true;
};
