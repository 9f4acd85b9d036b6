#pragma once

#include "core/Dates.h"
#include "register/file/RegisterStatements.h"

#include <optional>

class RegisterDatabase;

// Table base indexed by arrival date, so that today's arrivals, the first arrival and a short
// range of arrivals are found without reading a register of a million stays from end to end.

// "CREATE INDEX IF NOT EXISTS base_llegada ON base(llegada)".
Statement CreateArrivalIndex();

// Creates the index unless it exists, right after the table. A failure is no failure of the
// register: a table of another shape, or a file that cannot be written, is simply read without
// the index.
void PrepareArrivalIndex(RegisterDatabase& database);

// The quicker way to the stays arriving from `from` to `to`: through the index while they are
// at most a sixteenth of the table, otherwise one read of the whole table. Without a usable
// index always the whole table. Asks the register two small questions, silently.
RangeAccess ChooseRangeAccess(RegisterDatabase& database, CalendarDate from, CalendarDate to);

// The order a statement over table base reads its rows in, as the register's plan for it
// says: from end to end in ascending id, or through the arrival index in ascending arrival
// (the stays of one day in ascending id). None for any other way the register may choose: an
// index of its own that some other program made (arrivals in descending order, or with more
// columns), a sort, or a plan that cannot be read. A sum the register takes of those rows adds
// them up in that order.
enum class RowOrder { ById, ByArrival };
std::optional<RowOrder> ReadOrderOf(RegisterDatabase& database, const Statement& statement);
