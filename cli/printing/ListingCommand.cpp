#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "cli/DesktopSettings.h"
#include "cli/RegisterOpening.h"
#include "cli/StaySelection.h"
#include "cli/printing/PrintTarget.h"
#include "cli/printing/PrintingCommands.h"
#include "cli/printing/StayListListing.h"
#include "core/Clock.h"
#include "printing/RegisterListing.h"
#include "register/StayRegister.h"
#include "settings/SettingsReaders.h"

#include <QDate>

namespace {

// The date a picker of the summary opens on: the stored date at that end of the range, or
// today when there is none it can show.
std::optional<CalendarDate> OpeningPickerDate(StayRegister& stays, RangeEnd end, QString& failure) {
    const StoredRangeEnd opening = SummaryOpeningDate(stays, end, KeepFailure(failure));
    if (!opening.read) {
        return std::nullopt;
    }
    if (!opening.date) {
        return Today();
    }
    return MakeDate(opening.date->year(), static_cast<unsigned>(opening.date->month()),
                    static_cast<unsigned>(opening.date->day()));
}

// What the summary shows: with no filter every stay and their totals, as it opens; with one,
// what "Filtrar" gives for the pickers' dates and the name.
class ListedStays {
  public:
    ListedStays(StayRegister& stays, const StaySelection& asked) : stays_(stays), asked_(asked) {}

    bool Read() {
        const std::optional<CalendarDate> from =
            asked_.from ? asked_.from : OpeningPickerDate(stays_, RangeEnd::FirstArrival, failure_);
        if (!from) {
            return false;
        }
        const std::optional<CalendarDate> to =
            asked_.to ? asked_.to : OpeningPickerDate(stays_, RangeEnd::LastDeparture, failure_);
        if (!to) {
            return false;
        }
        from_ = *from;
        to_ = *to;
        StaySelection selection = asked_;
        if (selection.IsFiltered()) {
            selection.from = from_;
            selection.to = to_;
        }
        summary_ = stays_.Summary(selection.Filter(), KeepFailure(failure_));
        return summary_.complete;
    }

    StayListListing Listing() const {
        return {summary_.stays, summary_.totals.value_or(SummaryTotals{}), from_, to_};
    }
    const QString& Failure() const { return failure_; }

  private:
    StayRegister& stays_;
    const StaySelection& asked_;
    CalendarDate from_;
    CalendarDate to_;
    StaySummary summary_;
    QString failure_;
};

} // namespace

int RunListingCommand(const CommandInput& input) {
    const StaySelection selection = StaySelection::Of(input);
    PrintTarget target(input);
    QString failure;
    const std::unique_ptr<StayRegister> stays = OpenRegister(RegisterPath(input), false, failure);
    if (!stays) {
        return input.Failure(failure);
    }
    ListedStays listed(*stays, selection);
    if (!listed.Read()) {
        return input.Failure(listed.Failure());
    }
    if (!target.Open(QStringLiteral("Listado"), QStringLiteral("el listado"), failure)) {
        return input.Failure(failure);
    }
    PrintRegisterListingOn(target.Page(), listed.Listing(),
                           EstablishmentForPrinting(DesktopSettings()));
    if (!target.Finish(failure)) {
        return input.Failure(failure);
    }
    return kExitOk;
}
