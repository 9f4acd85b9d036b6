#include "register/file/FileStayRegister.h"

#include "register/RegisterText.h"
#include "register/file/ArrivalIndex.h"
#include "register/file/RegisterStatements.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// How a selection reaches its rows: a read of the whole table for every stay, else the quicker
// way to the range of arrivals.
RangeAccess AccessFor(RegisterDatabase& database, const StayFilter& filter) {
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

// The totals of sums added up here as the register's totals statement adds them, made into
// texts by the register.
Statement TotalsOfSums(const StayList::Sums& sums) {
    return SelectTotalsOfSums(sums.rows, sums.persons, sums.bruto, sums.iva, sums.total);
}

// The sums of the rows a statement read, when they are the ones the register's own sums give:
// SQLite before 3.43 adds each amount to the running sum as it comes, as StayList::UsualSums
// does; later versions add up with a compensation of their own, and are asked instead.
bool SameAdditionAsRegister() {
    static const bool same = sqlite3_libversion_number() < 3043000;
    return same;
}

// The order the register's totals statement adds up its rows in, where sums added up here in
// that order are the register's own.
std::optional<RowOrder> TotalsOrder(RegisterDatabase& database, const Statement& totals) {
    return SameAdditionAsRegister() ? ReadOrderOf(database, totals) : std::nullopt;
}

// The sums of the rows the stays statement read, in the order it read them, when the totals
// statement adds up the same rows in the same order.
std::optional<StayList::Sums> SumsOfRead(RegisterDatabase& database, const StayList& stays,
                                         bool read, const Statement& staysStatement,
                                         const Statement& totals) {
    if (!read) {
        return std::nullopt;
    }
    const std::optional<RowOrder> order = TotalsOrder(database, totals);
    return order && ReadOrderOf(database, staysStatement) == order ? stays.UsualSums()
                                                                   : std::nullopt;
}

// Through the arrival index the rows come in arrival order; a selection lists them by id.
void PutInIdOrder(StayList& stays, RangeAccess access) {
    if (access != RangeAccess::TableScan) {
        stays.SortById();
    }
}

} // namespace

bool FileStayRegister::Open(const QString& path) {
    static std::atomic<std::uint64_t> openings{0};
    opening_ = ++openings;
    path_ = path;
    return database_.Open(path);
}

QString FileStayRegister::Description() const {
    return QStringLiteral("archivo ") +
           QDir::toNativeSeparators(QFileInfo(path_).absoluteFilePath());
}

bool FileStayRegister::PrepareStays(bool createMissing, const FailureReporter& report) {
    const bool prepared = !createMissing || database_.Execute(CreateBaseTable(), {}, report);
    PrepareArrivalIndex(database_);
    PrepareExemptions();
    return prepared;
}

ArrivalList FileStayRegister::ArrivalsOn(CalendarDate day, const FailureReporter& report) {
    ArrivalList arrivals;
    database_.Execute(
        SelectArrivalsOn(day),
        [&arrivals](const RegisterRow& row) { arrivals.push_back(ArrivalRow::FromRow(row)); },
        report);
    return arrivals;
}

bool FileStayRegister::Insert(const StayRecord& stay, const FailureReporter& report) {
    if (!stay.exemptions.Any()) {
        if (!ExemptionTableExists()) {
            return database_.Execute(InsertStay(stay), {}, report);
        }
        // A row another program left under the id the stay now takes is not this stay's. In
        // the caller's transaction where there is one (a savepoint), else in one of its own.
        if (!database_.Execute({"SAVEPOINT guardar", {}}, {}, report)) {
            return false;
        }
        if (database_.Execute(InsertStay(stay), {}, report) &&
            database_.Execute(DeleteExemptionsOfLastInserted(), {}, report) &&
            database_.Execute({"RELEASE guardar", {}}, {}, report)) {
            return true;
        }
        database_.Execute({"ROLLBACK TO guardar", {}}, {}, {});
        database_.Execute({"RELEASE guardar", {}}, {}, {});
        return false;
    }
    // The exemptions' row is written last, under the stay's id, which last_insert_rowid()
    // then still gives.
    return ExemptionsUsable(report) &&
           InTransaction(
               [&] {
                   return database_.Execute(InsertStay(stay), {}, report) &&
                          StoreExemptionsOf(std::nullopt, stay.exemptions, report);
               },
               report);
}

std::optional<RecordId> FileStayRegister::LastInsertedId(const FailureReporter& report) {
    return ConnectionInteger("SELECT last_insert_rowid()", report);
}

StayRead FileStayRegister::Read(RecordId id, const FailureReporter& report) {
    StayRead read;
    read.read = database_.Execute(
        SelectStay(id), [&read](const RegisterRow& row) { read.stay = StoredStay::FromRow(row); },
        report);
    return read;
}

StoredBrutoIva FileStayRegister::BrutoIva(RecordId id, const FailureReporter& report) {
    StoredBrutoIva amounts;
    database_.Execute(SelectBruto(id), SingleValueReader(amounts.bruto), report);
    database_.Execute(SelectIva(id), SingleValueReader(amounts.iva), report);
    return amounts;
}

bool FileStayRegister::UpdateNames(RecordId id, const QString& ref, const QString& nombre,
                                   const FailureReporter& report) {
    if (!exemptionsProblem_.isEmpty() || !ExemptionTableExists() ||
        CurrentMatch() != ExemptionMatch::DatesAndStay) {
        return database_.Execute(UpdateStayNames(ref, nombre, id), {}, report);
    }
    // The stay's exemptions follow it to its new names.
    return InTransaction(
        [&] {
            return database_.Execute(RenameExemptions(ref, nombre, id), {}, report) &&
                   database_.Execute(UpdateStayNames(ref, nombre, id), {}, report);
        },
        report);
}

std::optional<std::int64_t> FileStayRegister::Delete(RecordId id, const FailureReporter& report) {
    if (!ExemptionTableExists()) {
        if (!database_.Execute(DeleteStay(id), {}, report)) {
            return std::nullopt;
        }
        return ConnectionInteger("SELECT changes()", report);
    }
    std::optional<std::int64_t> deleted;
    InTransaction(
        [&] {
            return database_.Execute(DeleteExemptions(id), {}, report) &&
                   database_.Execute(DeleteStay(id), {}, report) &&
                   (deleted = ConnectionInteger("SELECT changes()", report)).has_value();
        },
        report);
    return deleted;
}

StoredRangeEnd FileStayRegister::ReadRangeEnd(RangeEnd end, const FailureReporter& report) {
    StoredRangeEnd stored;
    stored.read = database_.Execute(end == RangeEnd::FirstArrival ? SelectFirstArrival()
                                                                  : SelectLastDeparture(),
                                    stored.DateReader(), report);
    return stored;
}

std::optional<SummaryTotals> FileStayRegister::Totals(const StayFilter& filter,
                                                      const FailureReporter& report) {
    std::optional<SummaryTotals> totals;
    database_.Execute(TotalsOf(filter, AccessFor(database_, filter)), SummaryTotalsFiller(totals),
                      report);
    return totals;
}

StaySummary FileStayRegister::Summary(const StayFilter& filter, const FailureReporter& report) {
    StaySummary summary;
    const RangeAccess access = AccessFor(database_, filter);
    if (filter.everyStay) {
        // Read before the stays: a change made meanwhile then shows as one made after them.
        summary.mark = ReadContentMark();
        ReserveForEveryStay(summary.stays);
    }
    const Statement staysStatement = StaysOf(filter, access);
    const Statement totals = TotalsOf(filter, access);
    const bool staysRead = database_.Execute(staysStatement, summary.stays.Filler(), report);
    // The totals of the rows just read, added up in the order they came as the register's own
    // totals statement adds them, made into texts by the register; else that statement.
    const std::optional<StayList::Sums> sums =
        SumsOfRead(database_, summary.stays, staysRead, staysStatement, totals);
    const bool totalsRead = database_.Execute(sums ? TotalsOfSums(*sums) : totals,
                                              SummaryTotalsFiller(summary.totals), report);
    PutInIdOrder(summary.stays, access);
    const bool exemptionsRead = AttachExemptions(filter, summary.stays, report);
    summary.complete = totalsRead && staysRead && exemptionsRead;
    return summary;
}

std::optional<SummaryTotals> FileStayRegister::TotalsOfRead(const StayFilter& filter,
                                                            const StayList& everyStay,
                                                            std::span<const std::size_t> selected,
                                                            const FailureReporter& report) {
    // The totals statement adds the rows up in the order it reads them. Where its plan shows
    // that order (in id order, or through the arrival index by arrival), the rows are added up
    // here in it; otherwise the statement itself gives the totals.
    const Statement totals = TotalsOf(filter, AccessFor(database_, filter));
    const std::optional<RowOrder> order =
        everyStay.InIdOrder() ? TotalsOrder(database_, totals) : std::nullopt;
    std::optional<StayList::Sums> sums;
    if (order == RowOrder::ById) {
        sums = everyStay.UsualSumsOf(selected);
    } else if (order == RowOrder::ByArrival) {
        std::vector<std::size_t> byArrival(selected.begin(), selected.end());
        everyStay.SortByArrival(byArrival);
        sums = everyStay.UsualSumsOf(byArrival);
    }
    std::optional<SummaryTotals> read;
    database_.Execute(sums ? TotalsOfSums(*sums) : totals, SummaryTotalsFiller(read), report);
    return read;
}

std::optional<ContentMark> FileStayRegister::ReadContentMark() {
    std::optional<ContentMark> mark;
    database_.Execute({"SELECT (SELECT data_version FROM pragma_data_version),total_changes()", {}},
                      [this, &mark](const RegisterRow& row) {
                          mark = ContentMark{opening_, row.integer(0), row.integer(1)};
                      });
    return mark;
}

void FileStayRegister::ReserveForEveryStay(StayList& stays) {
    // Counted in the arrival index, a small fraction of the table's pages. Room reserved and
    // never written costs no memory; a list that grows by doubling would for a while hold
    // its old rows and the new ones at once.
    constexpr std::size_t kTextBytesPerStay = 64;
    const std::optional<std::int64_t> count = ConnectionInteger("SELECT count(*) FROM base", {});
    if (count && *count > 0) {
        const auto rows = static_cast<std::size_t>(*count);
        stays.Reserve(rows, rows * kTextBytesPerStay);
    }
}

bool FileStayRegister::StreamStays(const StayFilter& filter,
                                   const std::function<void(const StayList&)>& take,
                                   const FailureReporter& report) {
    // A read of the table yields the rows in ascending id and they go out in parts; through
    // the arrival index they come in arrival order and are put in id order first.
    const RangeAccess access = AccessFor(database_, filter);
    const bool streamed = access == RangeAccess::TableScan;
    StayList stays;
    const bool exemptionsRead = AttachExemptions(filter, stays, report);
    const bool read = exemptionsRead && database_.Execute(
                                            StaysOf(filter, access),
                                            [&](const RegisterRow& row) {
                                                stays.Append(row);
                                                if (streamed && stays.RowCount() == kStreamedRows) {
                                                    take(stays);
                                                    stays.Clear();
                                                }
                                            },
                                            report);
    PutInIdOrder(stays, access);
    take(stays);
    return read;
}

bool FileStayRegister::BeginCopy(const FailureReporter& report) {
    figuresBeforeCopy_.reset();
    if (!database_.Execute({"BEGIN IMMEDIATE", {}}, {}, report)) {
        return false;
    }
    figuresBeforeCopy_ = ReadFigures(report);
    if (!figuresBeforeCopy_) {
        database_.Execute({"ROLLBACK", {}}, {}, {});
        return false;
    }
    return true;
}

std::optional<StayFigures> FileStayRegister::ReadFigures(const FailureReporter& report) {
    // Amounts in whole cents, each rounded on its own: integer sums are exact, and the copy's
    // stays were stored with two decimals.
    std::optional<StayFigures> figures;
    database_.Execute(
        {"SELECT count(*),coalesce(sum(pax),0),"
         "coalesce(sum(CAST(round(bruto*100) AS INTEGER)),0),"
         "coalesce(sum(CAST(round(iva*100) AS INTEGER)),0),"
         "coalesce(sum(CAST(round(total*100) AS INTEGER)),0) FROM base",
         {}},
        [&figures](const RegisterRow& row) {
            figures = StayFigures{row.integer(0), row.integer(1), row.integer(2), row.integer(3),
                                  row.integer(4)};
        },
        report);
    return figures;
}

std::optional<StayFigures> FileStayRegister::CopyFiguresOf(CopyFigureScope scope,
                                                           const FailureReporter& report) {
    std::optional<StayFigures> now = ReadFigures(report);
    if (!now || scope == CopyFigureScope::EveryStay || !figuresBeforeCopy_) {
        return now;
    }
    // The write lock was held since the copy began: every stay added since is the copy's.
    const StayFigures& before = *figuresBeforeCopy_;
    return StayFigures{now->stays - before.stays, now->persons - before.persons,
                       now->bruto - before.bruto, now->iva - before.iva, now->total - before.total};
}

bool FileStayRegister::StoreCopies(std::span<const StayRecord> stays, CopiedIds ids,
                                   const FailureReporter& report) {
    for (const StayRecord& stay : stays) {
        const std::optional<RecordId> id =
            ids == CopiedIds::Keep ? std::optional<RecordId>(stay.id) : std::nullopt;
        if (!database_.Execute(InsertStayWithId(stay, id), {}, report)) {
            return false;
        }
        if (stay.exemptions.Any() && !(ExemptionsUsable(report) &&
                                       StoreExemptionsOf(std::nullopt, stay.exemptions, report))) {
            return false;
        }
    }
    return true;
}

StayRegister::CopyEnding FileStayRegister::EndCopy(bool commit, const FailureReporter& report) {
    figuresBeforeCopy_.reset();
    if (commit && database_.Execute({"COMMIT", {}}, {}, report)) {
        return CopyEnding::Kept;
    }
    // A COMMIT that failed (the file busy, the disk full) may leave the transaction open.
    database_.Execute({"ROLLBACK", {}}, {}, commit ? FailureReporter{} : report);
    return CopyEnding::Dropped;
}

std::optional<std::int64_t> FileStayRegister::ChangesSinceOpening(const FailureReporter& report) {
    return ConnectionInteger("SELECT total_changes()", report);
}

std::optional<std::int64_t> FileStayRegister::ConnectionInteger(const char* sql,
                                                                const FailureReporter& report) {
    std::optional<std::int64_t> value;
    database_.Execute(
        {sql, {}}, [&value](const RegisterRow& row) { value = row.integer(0); }, report);
    return value;
}

void FileStayRegister::PrepareExemptions() {
    exemptionsProblem_.clear();
    if (!ExemptionTableExists()) {
        return;
    }
    QStringList columns;
    database_.Execute(SelectExemptionTableColumns(),
                      [&columns](const RegisterRow& row) { columns << row.text(0); }, {});
    std::vector<std::string_view> expected{"id", "llegada", "salida"};
    expected.insert(expected.end(), kExemptionColumns.begin(), kExemptionColumns.end());
    exemptionsProblem_ = ExemptionTableProblem(columns, expected, u"registro");
    if (!exemptionsProblem_.isEmpty()) {
        return;
    }
    // A table of an earlier version gains the stay's reference, name and persons, and its rows
    // those of the stay they were shown with. A file only read (a copy opened elsewhere, a lock
    // held) keeps its table and its stray rows for now: nothing shows them.
    if (!columns.contains(u"pax"_s)) {
        InTransaction(
            [this] {
                for (const Statement& add : AddExemptionStayColumns()) {
                    if (!database_.Execute(add, {}, {})) {
                        return false;
                    }
                }
                return database_.Execute(BindEarlierExemptions(), {}, {});
            },
            {});
    }
    database_.Execute(DeleteStrayExemptions(CurrentMatch()), {}, {});
}

ExemptionMatch FileStayRegister::CurrentMatch() {
    QStringList columns;
    database_.Execute(SelectExemptionTableColumns(),
                      [&columns](const RegisterRow& row) { columns << row.text(0); }, {});
    return columns.contains(u"ref"_s) && columns.contains(u"nombre"_s) && columns.contains(u"pax"_s)
               ? ExemptionMatch::DatesAndStay
               : ExemptionMatch::Dates;
}

bool FileStayRegister::ExemptionTableExists() {
    bool exists = false;
    database_.Execute({"SELECT 1 FROM sqlite_master WHERE type='table' AND name='exentos'", {}},
                      [&exists](const RegisterRow&) { exists = true; }, {});
    return exists;
}

bool FileStayRegister::ExemptionsUsable(const FailureReporter& report) const {
    if (exemptionsProblem_.isEmpty()) {
        return true;
    }
    if (report) {
        report(exemptionsProblem_);
    }
    return false;
}

bool FileStayRegister::StoreExemptionsOf(std::optional<RecordId> id,
                                         const StayExemptions& exemptions,
                                         const FailureReporter& report) {
    if (!database_.Execute(CreateExemptionTable(), {}, report)) {
        return false;
    }
    if (CurrentMatch() != ExemptionMatch::DatesAndStay) {
        for (const Statement& add : AddExemptionStayColumns()) {
            if (!database_.Execute(add, {}, report)) {
                return false;
            }
        }
    }
    return database_.Execute(StoreExemptions(id, exemptions), {}, report);
}

bool FileStayRegister::InTransaction(const std::function<bool()>& change,
                                     const FailureReporter& report) {
    if (!database_.Execute({"BEGIN IMMEDIATE", {}}, {}, report)) {
        return false;
    }
    if (change() && database_.Execute({"COMMIT", {}}, {}, report)) {
        return true;
    }
    database_.Execute({"ROLLBACK", {}}, {}, {});
    return false;
}

std::optional<StayExemptions> FileStayRegister::Exemptions(RecordId id,
                                                           const FailureReporter& report) {
    if (!exemptionsProblem_.isEmpty() || !ExemptionTableExists()) {
        return StayExemptions{};
    }
    return SelectedExemptionsOf(
        id,
        [&](const RowHandler& rows) {
            return database_.Execute(SelectExemptions(id, CurrentMatch()), rows, report);
        },
        report);
}

bool FileStayRegister::SetExemptions(RecordId id, const StayExemptions& exemptions,
                                     const FailureReporter& report) {
    if (!exemptions.Any()) {
        return !ExemptionTableExists() || database_.Execute(DeleteExemptions(id), {}, report);
    }
    return ExemptionsUsable(report) &&
           InTransaction([&] { return StoreExemptionsOf(id, exemptions, report); }, report);
}

std::optional<ExemptionsById> FileStayRegister::ExemptionsOf(const StayFilter& filter,
                                                             const FailureReporter& report) {
    ExemptionsById exemptions;
    if (!exemptionsProblem_.isEmpty() || !ExemptionTableExists()) {
        return exemptions;
    }
    const auto arrivals =
        filter.everyStay ? std::nullopt : std::optional(std::pair(filter.from, filter.to));
    return SelectedExemptions(
        [&](const RowHandler& rows) {
            return database_.Execute(SelectExemptionsOf(arrivals, filter.name, CurrentMatch()),
                                     rows, report);
        },
        report);
}

bool FileStayRegister::AttachExemptions(const StayFilter& filter, StayList& stays,
                                        const FailureReporter& report) {
    std::optional<ExemptionsById> exemptions = ExemptionsOf(filter, report);
    if (exemptions && !exemptions->empty()) {
        stays.SetExemptions(std::make_shared<const ExemptionsById>(std::move(*exemptions)));
    }
    return exemptions.has_value();
}
