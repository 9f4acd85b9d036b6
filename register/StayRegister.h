#pragma once

#include "core/Dates.h"
#include "register/FailureReporter.h"
#include "register/RecordId.h"
#include "register/StayColumns.h"
#include "register/StayExemptions.h"
#include "register/StayList.h"
#include "register/StayRecord.h"
#include "register/SummaryTotals.h"

#include <QDate>
#include <QString>
#include <QUuid>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// Which stays a summary, a listing or a command works on: every stay, or the stays arriving
// from `from` to `to` (both included) whose guest name contains `name` (every name when it is
// empty; "%" and "_" as wildcards, ASCII letters in any case and every other letter only as
// written, on every register: register/NameMatch.h). With a range, stays whose arrival is not a
// date are not selected.
struct StayFilter {
    bool everyStay = true;
    CalendarDate from{};
    CalendarDate to{};
    QString name;

    static StayFilter Every() { return {}; }
    static StayFilter Arrivals(CalendarDate from, CalendarDate to, QString name = {}) {
        return {false, from, to, std::move(name)};
    }
};

// One row of today's arrivals: the values as the register delivers them (NULL as an empty
// text), by ArrivalColumns, and the stay's id when the register gave one.
struct ArrivalRow {
    std::optional<RecordId> id;
    std::array<QString, ArrivalColumns::kCount> texts;

    // From a row of the register's arrivals statement; a column the row lacks is empty.
    static ArrivalRow FromRow(const RegisterRow& row);
};
using ArrivalList = std::vector<ArrivalRow>;

// One stored stay's values as the register delivers them (NULL as an empty text), by
// StayColumns.
struct StoredStay {
    std::array<QString, StayColumns::kCount> texts;

    const QString& Text(StayColumns::Column column) const {
        return texts[static_cast<std::size_t>(column)];
    }
    // The text the summary's list shows for the value, as StayList::CellText makes it: id, ref,
    // nombre and pax as stored, the dates through DisplayDate, the amounts through
    // DisplayAmount.
    QString CellText(StayColumns::Column column) const;

    // From a row of the register's stay statement; a column the row lacks is empty.
    static StoredStay FromRow(const RegisterRow& row);
};

// The read of one stored stay: whether it ran, and the stay when the register holds it.
struct StayRead {
    bool read = false;
    std::optional<StoredStay> stay;
};

// The gross tax (bruto) and the IVA of a stored stay as the register delivers them; empty when the
// stay is not stored.
struct StoredBrutoIva {
    QString bruto;
    QString iva;
};

// A mark of what a register holds: two marks read at different times are equal only when no
// stay or exemption was stored, changed or deleted in between, by this program or another.
struct ContentMark {
    std::uint64_t opening = 0; // which opening of a register, of all in this process
    std::int64_t byOthers = 0;
    std::int64_t byThisConnection = 0;

    bool operator==(const ContentMark&) const = default;
};

// A selection as the summary shows it: its totals (none when they could not be read) and its
// stays in ascending id.
struct StaySummary {
    std::optional<SummaryTotals> totals;
    StayList stays;
    bool complete = true; // false when a statement failed
    // For a read of every stay, what the register held as it began, where the register can
    // tell: while CurrentMark gives it again, a later selection can be taken from these stays.
    std::optional<ContentMark> mark;
};

// The two ends of the register's range of dates, where the summary's pickers open.
enum class RangeEnd {
    FirstArrival,
    LastDeparture,
};

// The read of one end of the range: whether it ran, and the stored date it gave when that is a
// date (read as the register stores dates).
struct StoredRangeEnd {
    bool read = false;
    std::optional<QDate> date;

    // A row handler that sets `date` from the one value of a row of the least arrival or the
    // greatest departure: none for NULL or a text that is no date.
    RowHandler DateReader();
};

// The figures a copy is checked by: the number of stays, their persons, and their gross tax
// (bruto), IVA and total in cents, each amount taken as the register stores it.
struct StayFigures {
    std::int64_t stays = 0;
    std::int64_t persons = 0;
    std::int64_t bruto = 0;
    std::int64_t iva = 0;
    std::int64_t total = 0;

    bool operator==(const StayFigures&) const = default;
};

// The register of stays as the dialogs and commands use it. Every operation runs on its own and
// commits at once; a failure hands the register's error text to `report` and leaves what was
// read before it. The statements stay inside each implementation (the SQLite file register in
// register/file/, the PostgreSQL one in register/server/); MakeStayRegister, in
// register/factory/, gives the one a location names.
class StayRegister {
  public:
    virtual ~StayRegister() = default;

    // Opens the register at `location`: a file's path, or a database server's connection
    // string. False, with the reason in LastOpenError(), when it cannot be opened; every later
    // operation then fails with that text.
    virtual bool Open(const QString& location) = 0;
    virtual QString LastOpenError() const = 0;
    // Readies an open register for the program: table base made where it is missing (only with
    // `createMissing`; otherwise a missing table is a failure) and the arrival index where it
    // is missing and can be made. False on failure.
    virtual bool PrepareStays(bool createMissing, const FailureReporter& report) = 0;

    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;

    // What the register is, as a window's title or status or a test of the connection shows
    // it: the file ("archivo /home/recepcion/datos.nxd"), or the server's version, the user and
    // the database ("PostgreSQL 16.2, usuario recepcion, base de datos registro"). A register
    // on a server that is not connected gives the reason instead.
    virtual QString Description() const = 0;

    // Whether the register is a file on this computer, which the program's copies are made of
    // and restored into; known before it is opened. A register on a database server is copied
    // by the server's own means.
    virtual bool IsLocalFile() const { return false; }
    // The register's file as Open was given it, when it is a local file; empty otherwise.
    virtual QString LocalFilePath() const { return {}; }

    // How many stays this register has stored, changed or deleted since it was opened; none
    // when it cannot tell (a register on a database server does not count them).
    virtual std::optional<std::int64_t> ChangesSinceOpening(const FailureReporter& report) {
        (void)report;
        return std::nullopt;
    }

    // The stays arriving on `day`, in the register's order.
    virtual ArrivalList ArrivalsOn(CalendarDate day, const FailureReporter& report) = 0;

    // Stores a new stay (its id is not used). False when it was not stored.
    virtual bool Insert(const StayRecord& stay, const FailureReporter& report) = 0;

    // Stores a stay the clerk computed once, under `key`, a random key made when it was
    // computed: a second save of the same computed stay (after a failure that left the clerk
    // unsure, such as a connection lost while the server stored it) stores nothing new and
    // gives AlreadyStored, with LastInsertedId naming the stay stored first. The key stands
    // for that one stay: a save under it of a stay that differs in any value stored (another
    // guest typed over the form) is refused (Failed, with the reason), never taken for the
    // first. Only a register that can keep the key recognises it; the others store the stay as
    // Insert does.
    enum class SaveOutcome { Stored, AlreadyStored, Failed };
    virtual SaveOutcome Save(const StayRecord& stay, const QUuid& key,
                             const FailureReporter& report) {
        (void)key;
        return Insert(stay, report) ? SaveOutcome::Stored : SaveOutcome::Failed;
    }
    // The id the register gave the stay stored last; none when it cannot be read.
    virtual std::optional<RecordId> LastInsertedId(const FailureReporter& report) = 0;

    // The stored stay with that id.
    virtual StayRead Read(RecordId id, const FailureReporter& report) = 0;
    // The gross tax and the IVA of a stay, each read on its own (each failure is reported).
    virtual StoredBrutoIva BrutoIva(RecordId id, const FailureReporter& report) = 0;
    // Sets the reference and the guest name of a stored stay. False on failure.
    virtual bool UpdateNames(RecordId id, const QString& ref, const QString& nombre,
                             const FailureReporter& report) = 0;
    // Deletes the stay: how many stays left the register (0 when none had the id), none on
    // failure.
    virtual std::optional<std::int64_t> Delete(RecordId id, const FailureReporter& report) = 0;

    // One end of the range of stored dates: the first arrival or the last departure.
    virtual StoredRangeEnd ReadRangeEnd(RangeEnd end, const FailureReporter& report) = 0;

    // The totals of the selected stays; none when they could not be read.
    virtual std::optional<SummaryTotals> Totals(const StayFilter& filter,
                                                const FailureReporter& report) = 0;
    // The totals of the selected stays, which are the rows `selected` (in ascending id) of
    // `everyStay`, every stay as this register gave them in id order and holds them still: a
    // register may add them up itself instead of reading them again. The same as Totals.
    virtual std::optional<SummaryTotals> TotalsOfRead(const StayFilter& filter,
                                                      const StayList& everyStay,
                                                      std::span<const std::size_t> selected,
                                                      const FailureReporter& report) {
        (void)everyStay, (void)selected;
        return Totals(filter, report);
    }
    // The totals and then the stays of the selection.
    virtual StaySummary Summary(const StayFilter& filter, const FailureReporter& report) = 0;
    // A mark of what the register holds now, for telling whether a summary read with an
    // earlier mark still shows it; none when the register cannot tell.
    virtual std::optional<ContentMark> CurrentMark() { return std::nullopt; }
    // The selected stays in ascending id, handed to `take` in parts so that a register of any
    // size needs little memory: parts of at most kStreamedRows rows where the register yields
    // them in id order, else one part. The last part, possibly empty, always comes, also after
    // a failure. False on failure.
    virtual bool StreamStays(const StayFilter& filter,
                             const std::function<void(const StayList&)>& take,
                             const FailureReporter& report) = 0;

    static constexpr std::size_t kStreamedRows = 4096;

    // Exempt persons, kept beside the stays: Insert, Save and StoreCopies store a stay's
    // exemptions with it, Delete removes them, Summary and StreamStays hand them over with the
    // stays' list. A register made by an earlier version has none until one is stored. A read
    // that meets a count that is no number from 0 to 99 (a table damaged or written by hand)
    // fails, naming the stay.
    //
    // The exemptions of a stored stay: all 0 for a stay without any; none on failure.
    virtual std::optional<StayExemptions> Exemptions(RecordId id,
                                                     const FailureReporter& report) = 0;
    // Replaces the exemptions of a stored stay; empty ones remove them. False on failure.
    virtual bool SetExemptions(RecordId id, const StayExemptions& exemptions,
                               const FailureReporter& report) = 0;
    // The exemptions of the selected stays that have any; none on failure.
    virtual std::optional<ExemptionsById> ExemptionsOf(const StayFilter& filter,
                                                       const FailureReporter& report) = 0;
    // What is wrong with the register's exemptions, found when it was prepared (a table of
    // them damaged or made by hand with other columns): empty when nothing is. The stays are
    // read as ever, without exemptions, and none can be stored.
    virtual QString ExemptionsProblem() const { return {}; }

    // Copying stays from another register: BeginCopy, then StoreCopies for each part, then
    // EndCopy, which keeps them all (commit) or none. With CopiedIds::Keep the stays keep their
    // ids, else the register gives new ones. Between BeginCopy and EndCopy, CopyFiguresOf
    // reads the figures the copy is checked by, inside the copy's own transaction: of every
    // stay the register holds, or of only the stays this copy stored (other programs may
    // store stays meanwhile; they are not counted).
    enum class CopiedIds { Keep, New };
    enum class CopyFigureScope { EveryStay, CopiedStays };
    // Kept: the copy is in the register. Dropped: nothing of it is. Unsure: the connection was
    // lost while the register confirmed it, so it may or may not be there.
    enum class CopyEnding { Kept, Dropped, Unsure };
    virtual bool BeginCopy(const FailureReporter& report) = 0;
    virtual std::optional<StayFigures> CopyFiguresOf(CopyFigureScope scope,
                                                     const FailureReporter& report) = 0;
    virtual bool StoreCopies(std::span<const StayRecord> stays, CopiedIds ids,
                             const FailureReporter& report) = 0;
    virtual CopyEnding EndCopy(bool commit, const FailureReporter& report) = 0;

    // Stays stored, changed or deleted by another program on the same register: `changed`
    // runs, from the event loop, with the arrival date of each. Only a register on a
    // database server can tell; on others nothing ever runs.
    using ChangeWatcher = std::function<void(std::optional<CalendarDate> arrival)>;
    virtual void WatchChanges(ChangeWatcher changed) { (void)changed; }

    // Whether a register that could not be opened may yet be reached by itself: a database
    // server that is down or cut off. Only a register on a server can.
    virtual bool MayBeReachedLater() const { return false; }
    // Whether the register's server can be reached as far as the register knows: false
    // after the connection was lost, until it is made again.
    virtual bool Reachable() const { return IsOpen(); }
    // Watches whether the register can be reached: `reached` runs, from the event loop, with
    // false when its server can no longer be reached, and with true once it is reached again
    // (or opened for the first time after a failed Open). Meanwhile the register tries again
    // in the background, without holding up the event loop. Changes announced while it was
    // out of reach are lost: the caller reads again what it shows. Only a register on a
    // database server can lose its reach; on others nothing ever runs.
    using ReachWatcher = std::function<void(bool reached)>;
    virtual void WatchReach(ReachWatcher reached) { (void)reached; }
};

// The date a picker of the summary opens on at that end of the range: the stored date when Qt's
// date editor can show it (14/09/1752 to 31/12/9999). No date when there is none; false in
// `read` on failure.
StoredRangeEnd SummaryOpeningDate(StayRegister& stays, RangeEnd end, const FailureReporter& report);
// The same for an end already known as its stored text (the greatest departure found among
// every stay read), without asking the register.
StoredRangeEnd SummaryOpeningDate(const QString& storedEnd);
