#pragma once

#include "register/StayRegister.h"
#include "register/server/ServerConnection.h"

#include <memory>

class QObject;
class QSocketNotifier;
class QTimer;

// The register on a PostgreSQL server, shared by several desks: table base with the types a
// database administrator would choose (an identity key, dates as dates, amounts as numeric),
// an index on the arrival date and a unique column for the key each save is made under
// (clave_guardado). Texts, dates and amounts read back exactly as the file register shows the
// same stays. Every change of a stay tells the other desks listening which arrival date it
// touched. One thread at a time may use it.
class ServerStayRegister : public StayRegister {
  public:
    ServerStayRegister();
    ~ServerStayRegister() override;

    // Connects; false with libpq's text in LastOpenError().
    bool Open(const QString& connectionString) override;
    QString LastOpenError() const override { return connection_.LastOpenError(); }

    // Creates table base and its arrival index when the server lacks them and `createMissing`
    // holds; without it a missing table is reported. A table whose columns are not of the
    // types the program makes (dates as timestamps, amounts as floating point) is refused, and
    // from then on every operation fails with the reason, so nothing is written to it. With
    // `createMissing`, a table made by an earlier version gains the save key's column where
    // this role may alter it; otherwise saves go on without the key. False on failure.
    bool PrepareStays(bool createMissing, const FailureReporter& report) override;

    // Whether saves are stored under their key (the table has its column and unique index).
    bool KeepsSaveKeys() const { return keepsSaveKeys_; }

    QString Description() const override { return connection_.Describe(); }

    bool IsOpen() const override { return connection_.IsOpen(); }
    void Close() override;

    ArrivalList ArrivalsOn(CalendarDate day, const FailureReporter& report) override;
    bool Insert(const StayRecord& stay, const FailureReporter& report) override;
    SaveOutcome Save(const StayRecord& stay, const QUuid& key,
                     const FailureReporter& report) override;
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
    // A copy locks no more than its own rows: the other desks go on saving while it runs, and
    // the copy's figures count only the stays it stored.
    bool BeginCopy(const FailureReporter& report) override;
    std::optional<StayFigures> CopyFiguresOf(CopyFigureScope scope,
                                             const FailureReporter& report) override;
    bool StoreCopies(std::span<const StayRecord> stays, CopiedIds ids,
                     const FailureReporter& report) override;
    CopyEnding EndCopy(bool commit, const FailureReporter& report) override;
    void WatchChanges(ChangeWatcher changed) override;

    // In table exentos, one row per stay that has any, removed with its stay; made where
    // missing when this role may.
    std::optional<StayExemptions> Exemptions(RecordId id, const FailureReporter& report) override;
    bool SetExemptions(RecordId id, const StayExemptions& exemptions,
                       const FailureReporter& report) override;
    std::optional<ExemptionsById> ExemptionsOf(const StayFilter& filter,
                                               const FailureReporter& report) override;
    QString ExemptionsProblem() const override { return exemptionsProblem_; }

    bool MayBeReachedLater() const override { return openTried_ && !connection_.IsOpen(); }
    bool Reachable() const override { return connection_.IsHealthy(); }
    // A connection lost shows when the socket tells (the server closed it, or TCP keepalives
    // gave up on it) or when a statement fails with it; the attempts that follow start after
    // a second and wait longer each time, up to kLongestRetry.
    void WatchReach(ReachWatcher reached) override;

    static constexpr int kFirstRetryMs = 1000;
    static constexpr int kLongestRetryMs = 15000;

  private:
    bool InsertRow(const StayRecord& stay, const FailureReporter& report);
    SaveOutcome SaveRow(const StayRecord& stay, const QUuid& key, const FailureReporter& report);
    // A save whose key is stored already: AlreadyStored when the stay stored under it is this
    // one, else Failed with the reason.
    SaveOutcome StoredUnderKey(const StayRecord& stay, const QByteArray& key,
                               const FailureReporter& report);
    // Stores the stay with `store` and its exemptions under the id it got, in one transaction.
    SaveOutcome WithExemptions(const std::function<SaveOutcome()>& store,
                               const StayExemptions& exemptions, const FailureReporter& report);
    bool CopyRows(std::span<const StayRecord> stays, CopiedIds ids, const FailureReporter& report);
    bool CopyExemptStay(const StayRecord& stay, CopiedIds ids, const FailureReporter& report);
    // Checks table exentos where it exists; makes it where missing when `createMissing` holds
    // and this role may.
    void PrepareExemptions(bool createMissing);
    bool MakeExemptionTable();
    // Whether exemptions can be stored (the table made first where it can be); else hands
    // over the reason.
    bool ExemptionsStorable(const FailureReporter& report);
    bool StoreExemptionRow(RecordId id, const StayExemptions& exemptions,
                           const FailureReporter& report);
    bool AttachExemptions(const StayFilter& filter, StayList& stays, const FailureReporter& report);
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
    // False, with the reason the table was refused, when it was.
    bool Usable(const FailureReporter& report) const;
    bool CheckColumns(const FailureReporter& report);
    void KeepSaveKeys();
    void WatchSocket();
    void DeliverChanges();
    void DeliverChangesSoon();

    // Reach: noticed lost, tried again in the background, found again.
    QObject& Events();
    void NoteReach();
    void RetrySoon();
    void TryToReconnect();
    void FollowReconnecting(ServerConnection::Reconnecting state);
    void StopReconnecting();
    void Reconnected();
    void TellReach(bool reached);

    ServerConnection connection_;
    std::optional<RecordId> lastInserted_;
    bool copyKeptIds_ = false;
    QString refusal_;
    bool keepsSaveKeys_ = false;
    bool exemptionTable_ = false;
    QString exemptionsProblem_;
    bool openTried_ = false;
    ChangeWatcher watcher_;
    std::unique_ptr<QSocketNotifier> notifier_;

    ReachWatcher reachWatcher_;
    bool outOfReach_ = false;
    int retryDelayMs_ = kFirstRetryMs;
    // Owns the timers and the notifier of the connection being made; gone with it, nothing of
    // theirs runs any more.
    std::unique_ptr<QObject> events_;
    QTimer* retry_ = nullptr;
    QTimer* attemptDeadline_ = nullptr;
    QSocketNotifier* reconnecting_ = nullptr;
};
