/*
 * Implements the stay register over a RegisterDatabase by pairing each operation with a statement
 * built elsewhere and collecting rows through per-row callbacks. Every call passes the caller's
 * FailureReporter on to Execute. Results come back as bools, optionals, or structs with a read
 * flag, so a failure can still return partial data. Range selections first choose between a
 * whole-table read and the arrival index; that choice decides the row order, which PutInIdOrder
 * then evens out. Copying needs a fixed order of calls: BeginCopy, then StoreCopies, then EndCopy.
 */
#include "register/FileStayRegister.h"

#include "register/ArrivalIndex.h"
#include "register/RegisterStatements.h"
#include "register/StoredDate.h"

#include <algorithm>

namespace {

// How a selection reaches its rows: a read of the whole table for every stay, else the quicker
// way to the range of arrivals.
RangeAccess AccessFor(RegisterDatabase& database, const StayFilter& filter) {
    // For every stay, from, to and name are ignored and the whole table is read.
    return filter.everyStay ? RangeAccess::TableScan
                            : ChooseRangeAccess(database, filter.from, filter.to);
}

Statement StaysOf(const StayFilter& filter, RangeAccess access) {
    return filter.everyStay ? SelectAllStays()
                            : SelectStaysBetween(filter.from, filter.to, filter.name, access);
}

Statement TotalsOf(const StayFilter& filter, RangeAccess access) {
    return filter.everyStay ? SelectTotals()
                            : SelectTotalsBetween(filter.from, filter.to, filter.name, access);
}

// Through the arrival index the rows come in arrival order; a selection lists them by id.
void PutInIdOrder(StayList& stays, RangeAccess access) {
    // A table read is taken to come in id order already, as StreamStays relies on, so only indexed
    // reads are sorted.
    if (access != RangeAccess::TableScan) {
        stays.SortById();
    }
}

} // namespace

bool FileStayRegister::Open(const QString& path) {
    return database_.Open(path);
}

bool FileStayRegister::PrepareStays(TableCreation creation, const FailureReporter& report) {
    // With UseExisting no statement runs and the result is true; the arrival index is prepared
    // either way, and its outcome does not change the result.
    const bool prepared =
        creation == TableCreation::UseExisting || database_.Execute(CreateBaseTable(), {}, report);
    PrepareArrivalIndex(database_);
    return prepared;
}

ArrivalList FileStayRegister::ArrivalsOn(CalendarDate day, const FailureReporter& report) {
    ArrivalList arrivals;
    // Rows are appended in the order returned; a failure is only reported and leaves whatever was
    // read before it.
    database_.Execute(
        SelectArrivalsOn(day),
        [&arrivals](const RegisterRow& row) { arrivals.push_back(ArrivalRow::FromRow(row)); },
        report);
    return arrivals;
}

bool FileStayRegister::Insert(const StayRecord& stay, const FailureReporter& report) {
    return database_.Execute(InsertStay(stay), {}, report);
}

std::optional<RecordId> FileStayRegister::LastInsertedId(const FailureReporter& report) {
    // last_insert_rowid is per connection, so it means something only after a successful Insert on
    // this same connection.
    return ConnectionInteger("SELECT last_insert_rowid()", report);
}

StayRead FileStayRegister::Read(RecordId id, const FailureReporter& report) {
    StayRead read;
    // The read flag says only that the query ran; when no row matches, stay keeps its initial
    // value.
    read.read = database_.Execute(
        SelectStay(id),
        [&read](const RegisterRow& row) { read.stay = StoredStay::FromRow(row); },
        report);
    return read;
}

StoredBrutoIva FileStayRegister::BrutoIva(RecordId id, const FailureReporter& report) {
    StoredBrutoIva amounts;
    // Two separate statements: if one fails, its amount stays as initialised while the other may
    // still be read.
    database_.Execute(SelectBruto(id), SingleValueReader(amounts.bruto), report);
    database_.Execute(SelectIva(id), SingleValueReader(amounts.iva), report);
    return amounts;
}

bool FileStayRegister::UpdateNames(RecordId id, const QString& ref, const QString& nombre,
                                   const FailureReporter& report) {
    return database_.Execute(UpdateStayNames(ref, nombre, id), {}, report);
}

std::optional<std::int64_t> FileStayRegister::Delete(RecordId id, const FailureReporter& report) {
    if (!database_.Execute(DeleteStay(id), {}, report)) {
        return std::nullopt;
    }
    // changes() counts the rows of the last statement: 0 when no stay had this id, otherwise the
    // rows removed.
    return ConnectionInteger("SELECT changes()", report);
}

StoredRangeEnd FileStayRegister::ReadRangeEnd(RangeEnd end, const FailureReporter& report) {
    StoredRangeEnd stored;
    stored.read = database_.Execute(
        end == RangeEnd::FirstArrival ? SelectFirstArrival() : SelectLastDeparture(),
        [&stored](const RegisterRow& row) {
            // A NULL or an unexpected column count leaves date unset while read still reports
            // success.
            if (row.columnCount() == 1 && !row.isNull(0)) {
                stored.date = ReadStoredDate(row.text(0));
            }
        },
        report);
    return stored;
}

std::optional<SummaryTotals> FileStayRegister::Totals(const StayFilter& filter,
                                                      const FailureReporter& report) {
    std::optional<SummaryTotals> totals;
    // Totals stay unset when the query fails or returns no row; if there are several rows, the
    // last one wins.
    database_.Execute(
        TotalsOf(filter, AccessFor(database_, filter)),
        [&totals](const RegisterRow& row) { totals = SummaryTotals::FromRow(row); }, report);
    return totals;
}

StaySummary FileStayRegister::Summary(const StayFilter& filter, const FailureReporter& report) {
    StaySummary summary;
    // The access is chosen once for both statements, so the totals and the list reach their rows
    // the same way.
    const RangeAccess access = AccessFor(database_, filter);
    const bool totalsRead = database_.Execute(
        TotalsOf(filter, access),
        [&summary](const RegisterRow& row) { summary.totals = SummaryTotals::FromRow(row); },
        report);
    const bool staysRead =
        database_.Execute(StaysOf(filter, access), summary.stays.Filler(), report);
    PutInIdOrder(summary.stays, access);
    // The summary is complete only if both reads succeeded; a partial summary is still returned.
    summary.complete = totalsRead && staysRead;
    return summary;
}

bool FileStayRegister::StreamStays(const StayFilter& filter,
                                   const std::function<void(const StayList&)>& take,
                                   const FailureReporter& report) {
    // A read of the table yields the rows in ascending id and they go out in parts; through
    // the arrival index they come in arrival order and are put in id order first.
    const RangeAccess access = AccessFor(database_, filter);
    // Only a table read is passed on in parts; indexed rows are collected whole so they can be
    // sorted first.
    const bool streamed = access == RangeAccess::TableScan;
    StayList stays;
    const bool read = database_.Execute(
        StaysOf(filter, access),
        [&](const RegisterRow& row) {
            stays.Append(row);
            // Every kStreamedRows rows go out in one call and the list is then cleared, so take
            // must copy whatever it keeps.
            if (streamed && stays.RowCount() == kStreamedRows) {
                take(stays);
                stays.Clear();
            }
        },
        report);
    PutInIdOrder(stays, access);
    // This final call always happens, even with no rows or after a failure, so take may receive an
    // empty list at the end.
    take(stays);
    return read;
}

bool FileStayRegister::BeginCopy(const FailureReporter& report) {
    // IMMEDIATE takes SQLite's write lock at the start, so a copy cannot begin and then find the
    // register locked halfway through.
    return database_.Execute({"BEGIN IMMEDIATE", {}}, {}, report);
}

bool FileStayRegister::StoreCopies(std::span<const StayRecord> stays, CopiedIds ids,
                                   const FailureReporter& report) {
    for (const StayRecord& stay : stays) {
        // Keep reuses the source id; otherwise no id is given and the database assigns one.
        const std::optional<RecordId> id =
            ids == CopiedIds::Keep ? std::optional<RecordId>(stay.id) : std::nullopt;
        if (!database_.Execute(InsertStayWithId(stay, id), {}, report)) {
            // Stops at the first failed insert; the rows already inserted stay pending until
            // EndCopy commits or rolls back.
            return false;
        }
    }
    return true;
}

bool FileStayRegister::EndCopy(bool commit, const FailureReporter& report) {
    return database_.Execute({commit ? "COMMIT" : "ROLLBACK", {}}, {}, report);
}

std::optional<std::int64_t> FileStayRegister::ChangesSinceOpening(const FailureReporter& report) {
    // total_changes counts the rows changed through this connection since it was opened.
    return ConnectionInteger("SELECT total_changes()", report);
}

std::optional<std::int64_t> FileStayRegister::ConnectionInteger(const char* sql,
                                                                const FailureReporter& report) {
    std::optional<std::int64_t> value;
    // Reads column 0 as an integer; the value stays unset if the statement fails or returns no
    // row.
    database_.Execute(
        {sql, {}}, [&value](const RegisterRow& row) { value = row.integer(0); }, report);
    return value;
}
