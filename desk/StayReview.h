#pragma once

#include "register/StayRegister.h"

#include <optional>

// The stays of `filter`, a range of arrivals, selected from `everyStay`, every stay of a register
// in id order, as that register's own statements select them: the arrivals in the range whose
// names the filter's name finds (register/NameMatch.h), in id order. None when the list holds
// values it cannot select from exactly so (arrivals or names of no usual form, ids out of
// order), or for a name too long for the register's own statements.
std::optional<StayList> SelectedFrom(const StayList& everyStay, const StayFilter& filter);
// The same selection as the positions of its rows in `everyStay`, in list order.
std::optional<std::vector<std::size_t>> SelectedPositions(const StayList& everyStay,
                                                          const StayFilter& filter);

// The summary of a selection taken from `everyStay`, the complete summary of every stay that
// `stays` gave with `mark`: the stays arriving in the filter's range whose names the filter's
// name finds, in id order, with the register's own totals of them. None, with nothing
// reported, for a filter of every stay, when the register has changed since that mark or
// cannot tell, or when the list holds values it cannot select from exactly as the register's
// own statements would; the register then reads the selection itself.
std::optional<StaySummary> SummaryWithin(StayRegister& stays, const StayList& everyStay,
                                         const ContentMark& mark, const StayFilter& filter,
                                         const FailureReporter& report);

// Reviewing a period: every stay read once, and each later selection of arrivals and name taken
// from those stays while the register holds just them, else read from the register. The stays
// of every stay live where they are shown; while a selection is shown they are kept aside here.
class StayReview {
  public:
    // The summary of `filter`, `shown` being the list on screen.
    StaySummary Summary(StayRegister& stays, const StayFilter& filter, const StayList& shown,
                        const FailureReporter& report);
    // The summary of `filter` has replaced `shownBefore` on screen.
    void Showing(const StayFilter& filter, const StaySummary& summary, StayList shownBefore);
    // The list on screen no longer shows what was read (a row was removed from it).
    void Forget();

  private:
    // The last complete read of every stay, with the register's mark as it began: shown (aside_
    // empty) or kept aside while a selection is shown.
    std::optional<ContentMark> mark_;
    std::optional<StayList> aside_;
};
