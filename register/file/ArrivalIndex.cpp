#include "register/file/ArrivalIndex.h"

#include "register/file/RegisterDatabase.h"

#include <cstdint>
#include <optional>
#include <string>

namespace {

constexpr const char* kIndexName = "base_llegada";

// The share of the table up to which the index serves a range. Past it, reading the index and
// then each stay in arrival order costs more than one read of the table in order: on a register
// of a million stays whose arrivals are spread at random over ten years, a sixteenth through
// the index still takes a little less than the whole table read in order, a tenth more.
constexpr std::int64_t kIndexedRangeShare = 16;

// One integer read from a one-value statement; none when it fails or yields NULL.
std::optional<std::int64_t> IntegerOf(RegisterDatabase& database, const std::string& sql) {
    std::optional<std::int64_t> value;
    database.Execute({sql, {}}, [&value](const RegisterRow& row) {
        if (row.columnCount() == 1 && row.type(0) == RegisterValueType::Integer) {
            value = row.integer(0);
        }
    });
    return value;
}

} // namespace

Statement CreateArrivalIndex() {
    return {std::string("CREATE INDEX IF NOT EXISTS ") + kIndexName + " ON base(llegada)", {}};
}

void PrepareArrivalIndex(RegisterDatabase& database) {
    database.Execute(CreateArrivalIndex());
}

RangeAccess ChooseRangeAccess(RegisterDatabase& database, CalendarDate from, CalendarDate to) {
    // The largest row id stands for the table's size: found at once, and never too small.
    const std::optional<std::int64_t> size = IntegerOf(database, "SELECT max(rowid) FROM base");
    if (!size || *size < 0) {
        return RangeAccess::TableScan;
    }
    const std::int64_t most = *size / kIndexedRangeShare;
    // Counted in the index alone, and only as far as the decision needs. INDEXED BY fails
    // when the index is missing or cannot serve the range.
    const std::optional<std::int64_t> inRange = IntegerOf(
        database, std::string("SELECT count(*) FROM (SELECT 1 FROM base INDEXED BY ") + kIndexName +
                      " WHERE llegada >= '" + FormatIsoDate(from) + "' AND llegada <= '" +
                      FormatIsoDate(to) + "' LIMIT " + std::to_string(most + 1) + ")");
    return inRange && *inRange <= most ? RangeAccess::Planned : RangeAccess::TableScan;
}
