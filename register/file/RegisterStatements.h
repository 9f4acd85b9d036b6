#pragma once

#include "core/Dates.h"
#include "register/RecordId.h"
#include "register/StayRecord.h"
#include "register/file/Statement.h"

#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

// The statements the program runs on table `base`. Dates, amounts, persons and ids are written
// into the text; references, names and the name filter are bound.

// How a statement over a range of arrival dates reaches its rows; both select the same rows.
// Through the arrival index SQLite finds a short range at once but yields it in arrival order,
// and a long one costs it several times a plain read of the table.
enum class RangeAccess {
    Planned,   // as SQLite chooses: the arrival index when there is one
    TableScan, // the whole table read in ascending id ("FROM base NOT INDEXED")
};

Statement CreateBaseTable();
Statement SelectArrivalsOn(CalendarDate day);
Statement InsertStay(const StayRecord& record);
// The same with the stay's id given, for a copy that keeps ids; none lets the register choose.
Statement InsertStayWithId(const StayRecord& record, std::optional<RecordId> id);
Statement DeleteStay(RecordId id);
Statement SelectBruto(RecordId id);
Statement SelectIva(RecordId id);
Statement SelectStay(RecordId id);
Statement UpdateStayNames(QStringView ref, QStringView nombre, RecordId id);
Statement SelectAllStays();
Statement SelectFirstArrival();
Statement SelectLastDeparture();
Statement SelectTotals();
// The row SelectTotals gives for a selection whose count, sum of persons and totals (bruto, iva,
// total) are already known: the same five values, rounded and made into texts by the register.
Statement SelectTotalsOfSums(std::size_t count, std::int64_t persons, double bruto, double iva,
                             double total);
// An empty name filter selects every name; otherwise names containing it, with "%" and "_" as
// wildcards and ASCII letters matched regardless of case.
Statement SelectTotalsBetween(CalendarDate from, CalendarDate to, QStringView nameFilter,
                              RangeAccess access = RangeAccess::Planned);
Statement SelectStaysBetween(CalendarDate from, CalendarDate to, QStringView nameFilter,
                             RangeAccess access = RangeAccess::Planned);

// The exempt persons of stays live in a table of their own, exentos, beside base: one row per
// stay that has any, under the stay's id, with the stay's dates, reference, name and persons as
// they were when the row was written (a row written by an earlier version has only the dates).
// Earlier versions know nothing of it; a stay they delete leaves its row behind, and an id they
// give again to another stay finds values that do not match, so the row is no longer that
// stay's.
enum class ExemptionMatch {
    Dates,        // the same id and dates: a table without the stay's other values
    DatesAndStay, // and the same reference, name and persons where the row keeps them
};

Statement CreateExemptionTable();
Statement SelectExemptionTableColumns();
// The columns for the reference, name and persons, added to a table made by an earlier
// version.
std::array<Statement, 3> AddExemptionStayColumns();
// Gives the rows written by an earlier version the reference, name and persons of the stay
// whose id and dates they have.
Statement BindEarlierExemptions();
// Removes the rows whose stay is gone or is another stay now.
Statement DeleteStrayExemptions(ExemptionMatch match);
// Writes the exemptions of the stay with that id (none: of the stay stored last).
Statement StoreExemptions(std::optional<RecordId> id, const StayExemptions& exemptions);
// Follows a stay's new reference and name, while the row is still that stay's; before base
// changes.
Statement RenameExemptions(QStringView ref, QStringView nombre, RecordId id);
Statement DeleteExemptions(RecordId id);
Statement DeleteExemptionsOfLastInserted();
// Each row: id, then the counts by reason, then the note.
Statement SelectExemptions(RecordId id, ExemptionMatch match);
Statement SelectExemptionsOf(std::optional<std::pair<CalendarDate, CalendarDate>> arrivals,
                             QStringView nameFilter, ExemptionMatch match);
