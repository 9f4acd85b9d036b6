/*
 * Wraps the file register so that each overridden operation first records what the clerk saw, then
 * forwards unchanged to FileStayRegister and returns its result. Note reads, at the moment of the
 * call, the status bar's current message and whether the application's override cursor is the wait
 * cursor. Tests read seen to check that the window showed its waiting state while the register was
 * asked.
 */
#pragma once

#include "register/file/FileStayRegister.h"

#include <QCursor>
#include <QGuiApplication>
#include <QStatusBar>
#include <QStringList>

// The file register, noting at each operation the windows ask of it what the clerk saw
// meanwhile: "Read: Esperando al registro… (espera)" when the status bar said that and the
// wait cursor showed.
class WatchedRegister : public FileStayRegister {
  public:
    explicit WatchedRegister(const QStatusBar& bar) : bar_(bar) {}

    // One entry per watched call, in call order; tests read it directly.
    QStringList seen;

    StayRead Read(RecordId id, const FailureReporter& report) override {
        // Noting comes before forwarding, so the entry shows the state while the call runs,
        // whatever it returns.
        Note("Read");
        return FileStayRegister::Read(id, report);
    }
    std::optional<StayExemptions> Exemptions(RecordId id, const FailureReporter& report) override {
        Note("Exemptions");
        return FileStayRegister::Exemptions(id, report);
    }
    bool UpdateNames(RecordId id, const QString& ref, const QString& nombre,
                     const FailureReporter& report) override {
        Note("UpdateNames");
        return FileStayRegister::UpdateNames(id, ref, nombre, report);
    }
    bool SetExemptions(RecordId id, const StayExemptions& exemptions,
                       const FailureReporter& report) override {
        Note("SetExemptions");
        return FileStayRegister::SetExemptions(id, exemptions, report);
    }
    std::optional<std::int64_t> Delete(RecordId id, const FailureReporter& report) override {
        Note("Delete");
        return FileStayRegister::Delete(id, report);
    }
    StoredRangeEnd ReadRangeEnd(RangeEnd end, const FailureReporter& report) override {
        Note("ReadRangeEnd");
        return FileStayRegister::ReadRangeEnd(end, report);
    }
    std::optional<SummaryTotals> Totals(const StayFilter& filter,
                                        const FailureReporter& report) override {
        Note("Totals");
        return FileStayRegister::Totals(filter, report);
    }
    std::optional<SummaryTotals> TotalsOfRead(const StayFilter& filter, const StayList& everyStay,
                                              std::span<const std::size_t> selected,
                                              const FailureReporter& report) override {
        Note("TotalsOfRead");
        return FileStayRegister::TotalsOfRead(filter, everyStay, selected, report);
    }
    StaySummary Summary(const StayFilter& filter, const FailureReporter& report) override {
        Note("Summary");
        return FileStayRegister::Summary(filter, report);
    }
    std::optional<ContentMark> CurrentMark() override {
        Note("CurrentMark");
        return FileStayRegister::CurrentMark();
    }

  private:
    void Note(const char* operation) {
        // Only the top override cursor counts; with none set, no " (espera)" is added.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        const bool waitCursor = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
        // With an empty message and no wait cursor this appends "Read: ", with its trailing space.
        seen << QString::fromLatin1(operation) + QStringLiteral(": ") + bar_.currentMessage() +
                    (waitCursor ? QStringLiteral(" (espera)") : QString());
    }

    // Held by reference, so the bar must outlive this register.
    const QStatusBar& bar_;
};
