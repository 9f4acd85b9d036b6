#pragma once

#include "register/ServerConnection.h"
#include "register/StayRegister.h"

#include <memory>

class QSocketNotifier;

// The register on a PostgreSQL server, shared by several desks: table base with the types a
// database administrator would choose (an identity key, dates as dates, amounts as numeric)
// and an index on the arrival date. Texts, dates and amounts read back exactly as the file
// register shows the same stays. Every change of a stay tells the other desks listening
// which arrival date it touched. One thread at a time may use it.
class ServerStayRegister : public StayRegister {
  public:
    ServerStayRegister();
    ~ServerStayRegister() override;

    // Connects; false with libpq's text in LastOpenError().
    bool Open(const QString& connectionString) override;
    QString LastOpenError() const override { return connection_.LastOpenError(); }

    // Creates table base and its arrival index when the server lacks them and `createMissing`
    // holds; without it a missing table is reported. False on failure.
    bool PrepareStays(bool createMissing, const FailureReporter& report) override;

    // The server's version, the user and the database, for the settings' test.
    QString Describe() const { return connection_.Describe(); }

    bool IsOpen() const override { return connection_.IsOpen(); }
    void Close() override;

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
    StaySummary Summary(const StayFilter& filter, const FailureReporter& report) override;
    bool StreamStays(const StayFilter& filter, const std::function<void(const StayList&)>& take,
                     const FailureReporter& report) override;
    bool BeginCopy(const FailureReporter& report) override;
    bool StoreCopies(std::span<const StayRecord> stays, CopiedIds ids,
                     const FailureReporter& report) override;
    bool EndCopy(bool commit, const FailureReporter& report) override;
    void WatchChanges(ChangeWatcher changed) override;

  private:
    bool Run(const ServerStatement& statement, const ServerColumnTypes& types,
             const std::function<void(const RegisterRow&)>& handler,
             const FailureReporter& report);
    bool ReadStays(const StayFilter& filter, std::size_t partRows,
                   const std::function<void(const StayList&)>& take, StayList& stays,
                   const FailureReporter& report);
    // The summary's stays, in id order, and their totals.
    bool ReadSummary(const StayFilter& filter, StaySummary& summary, const FailureReporter& report);
    // Room in `stays` for every stay, as far as the server can tell without counting them.
    void ReserveForEveryStay(StayList& stays);
    bool InOnePicture(const std::function<bool()>& read, const FailureReporter& report);
    void WatchSocket();
    void DeliverChanges();
    void DeliverChangesSoon();

    ServerConnection connection_;
    std::optional<RecordId> lastInserted_;
    bool copyKeptIds_ = false;
    ChangeWatcher watcher_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
