#pragma once

#include "register/StayRegister.h"
#include "register/file/RegisterDatabase.h"
#include "register/file/RegisterStatements.h"

// The register in an SQLite file ("datos.nxd"): table base and its arrival index, over one
// connection. One thread at a time may use it.
class FileStayRegister : public StayRegister {
  public:
    // Opens `path` read-write, creating an empty file when it is missing. False, with SQLite's
    // text in LastOpenError(), when it cannot be opened; every later operation then fails with
    // that text.
    bool Open(const QString& path) override;
    QString LastOpenError() const override { return database_.LastOpenError(); }

    // Readies an open file for the program: table base created unless it exists (with
    // `createMissing`; a failure is reported and gives false), then the arrival index made where
    // it is missing and can be. The table itself is never altered.
    bool PrepareStays(bool createMissing, const FailureReporter& report) override;

    // Counted by this connection: what other programs changed meanwhile is not.
    std::optional<std::int64_t> ChangesSinceOpening(const FailureReporter& report) override;

    // "archivo " and the file's absolute path.
    QString Description() const override;
    bool IsLocalFile() const override { return true; }
    QString LocalFilePath() const override { return path_; }

    // The connection itself, for the benches and the tests that look at the file.
    RegisterDatabase& Connection() { return database_; }

    bool IsOpen() const override { return database_.IsOpen(); }
    void Close() override { database_.Close(); }

    ArrivalList ArrivalsOn(CalendarDate day, const FailureReporter& report) override;
    bool Insert(const StayRecord& stay, const FailureReporter& report) override;
    std::optional<RecordId> LastInsertedId(const FailureReporter& report) override;
    StayRead Read(RecordId id, const FailureReporter& report) override;
    StoredBrutoIva BrutoIva(RecordId id, const FailureReporter& report) override;
    bool UpdateNames(RecordId id, const QString& ref, const QString& nombre,
                     const FailureReporter& report) override;
    std::optional<std::int64_t> Delete(RecordId id, const FailureReporter& report) override;
    StoredRangeEnd ReadRangeEnd(RangeEnd end, const FailureReporter& report) override;
    std::optional<SummaryTotals> Totals(const StayFilter& filter,
                                        const FailureReporter& report) override;
    // Added up here in the order the totals statement would add them, where its plan shows
    // that order.
    std::optional<SummaryTotals> TotalsOfRead(const StayFilter& filter, const StayList& everyStay,
                                              std::span<const std::size_t> selected,
                                              const FailureReporter& report) override;
    // A summary of every stay carries the mark the file had as the read began.
    StaySummary Summary(const StayFilter& filter, const FailureReporter& report) override;
    // Changes by other programs are seen too.
    std::optional<ContentMark> CurrentMark() override { return ReadContentMark(); }
    bool StreamStays(const StayFilter& filter, const std::function<void(const StayList&)>& take,
                     const FailureReporter& report) override;
    // The copy holds the file's write lock from BeginCopy to EndCopy: what it reads in between
    // no other program can change.
    bool BeginCopy(const FailureReporter& report) override;
    std::optional<StayFigures> CopyFiguresOf(CopyFigureScope scope,
                                             const FailureReporter& report) override;
    bool StoreCopies(std::span<const StayRecord> stays, CopiedIds ids,
                     const FailureReporter& report) override;
    CopyEnding EndCopy(bool commit, const FailureReporter& report) override;

    // In table exentos, made when the first are stored; base is never altered.
    std::optional<StayExemptions> Exemptions(RecordId id, const FailureReporter& report) override;
    bool SetExemptions(RecordId id, const StayExemptions& exemptions,
                       const FailureReporter& report) override;
    std::optional<ExemptionsById> ExemptionsOf(const StayFilter& filter,
                                               const FailureReporter& report) override;
    QString ExemptionsProblem() const override { return exemptionsProblem_; }

  private:
    // Checks table exentos where it exists and removes the rows of stays gone.
    void PrepareExemptions();
    bool ExemptionTableExists();
    // How the rows of table exentos are matched to their stays: with the stay's reference,
    // name and persons where the table keeps them.
    ExemptionMatch CurrentMatch();
    // Whether exemptions can be stored; else hands over the reason.
    bool ExemptionsUsable(const FailureReporter& report) const;
    // Stores the exemptions of the stay with that id (none: the stay stored last), inside a
    // transaction already begun; the table is made when missing.
    bool StoreExemptionsOf(std::optional<RecordId> id, const StayExemptions& exemptions,
                           const FailureReporter& report);
    // Runs `change` in a transaction of its own: all of it is kept or none.
    bool InTransaction(const std::function<bool()>& change, const FailureReporter& report);
    // Hands the selection's exemptions to the list; false when they could not be read.
    bool AttachExemptions(const StayFilter& filter, StayList& stays, const FailureReporter& report);
    std::optional<std::int64_t> ConnectionInteger(const char* sql, const FailureReporter& report);
    std::optional<StayFigures> ReadFigures(const FailureReporter& report);
    // The file's commits by other connections and the rows this one changed.
    std::optional<ContentMark> ReadContentMark();
    // Room in `stays` for every stay the register holds.
    void ReserveForEveryStay(StayList& stays);

    RegisterDatabase database_;
    QString path_;
    // Numbers the openings of every file register in the process, so that marks read from
    // two openings never match.
    std::uint64_t opening_ = 0;
    // The figures of every stay when the copy began.
    std::optional<StayFigures> figuresBeforeCopy_;
    QString exemptionsProblem_;
};
