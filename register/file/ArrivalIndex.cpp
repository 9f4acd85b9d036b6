#include "register/file/ArrivalIndex.h"

#include "register/file/RegisterDatabase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

namespace {

// Whether the arrival index is the one this program makes: the arrival text alone, ascending,
// compared byte by byte, then the id.
bool ArrivalIndexIsOwn(RegisterDatabase& database) {
    std::vector<std::string> keys;
    const bool read = database.Execute(
        {std::string("SELECT \"desc\",coll,key,name FROM pragma_index_xinfo('") + kIndexName + "')",
         {}},
        [&keys](const RegisterRow& row) {
            keys.push_back(row.text(0).toStdString() + " " + row.text(1).toStdString() + " " +
                           row.text(2).toStdString() + " " + row.text(3).toStdString());
        });
    return read && keys == std::vector<std::string>{"0 BINARY 1 llegada", "0 BINARY 0 "};
}

} // namespace

std::optional<RowOrder> ReadOrderOf(RegisterDatabase& database, const Statement& statement) {
    Statement plan = statement;
    plan.sql = "EXPLAIN QUERY PLAN " + plan.sql;
    std::vector<std::string> steps;
    if (!database.Execute(plan,
                          [&steps](const RegisterRow& row) {
                              steps.push_back(row.text(row.columnCount() - 1).toStdString());
                          }) ||
        steps.size() != 1) {
        return std::nullopt;
    }
    // SQLite before 3.36 names the table "TABLE base".
    std::string_view step = steps.front();
    for (const std::string_view table : {"SCAN TABLE base", "SCAN base"}) {
        if (step == table) {
            return RowOrder::ById;
        }
    }
    for (const std::string_view search : {"SEARCH TABLE base USING ", "SEARCH base USING "}) {
        if (step.starts_with(search)) {
            step.remove_prefix(search.size());
            if (step.starts_with("COVERING ")) {
                step.remove_prefix(std::string_view("COVERING ").size());
            }
            const std::string index = std::string("INDEX ") + kIndexName + " (";
            return step.starts_with(index) && ArrivalIndexIsOwn(database)
                       ? std::optional(RowOrder::ByArrival)
                       : std::nullopt;
        }
    }
    return std::nullopt;
}
