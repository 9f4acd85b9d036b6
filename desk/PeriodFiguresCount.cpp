/*
 * Tallies stays into figures per period, from a list in hand or from a register that gives its
 * stays a part at a time. Both paths share one step that counts the periods in the range and
 * builds the table only when there are few enough. A register failure gives a count marked unread,
 * with no table.
 */
#include "desk/PeriodFiguresCount.h"

namespace {

PeriodFiguresCount TableOf(const PeriodFiguresTally& tally, std::optional<CalendarDate> from,
                           std::optional<CalendarDate> to) {
    PeriodFiguresCount count;
    count.periodCount = tally.PeriodCount(from, to);
    // Past kMostPeriods the count is still kept, so the caller can say how many periods there
    // would be, but no table is built.
    if (count.periodCount <= kMostPeriods) {
        count.table = tally.Table(from, to);
    }
    return count;
}

} // namespace

PeriodFiguresCount CountPeriodFigures(const StayList& stays, PeriodKind kind,
                                      std::optional<CalendarDate> from,
                                      std::optional<CalendarDate> to) {
    PeriodFiguresTally tally(kind);
    tally.Add(stays);
    return TableOf(tally, from, to);
}

PeriodFiguresCount CountPeriodFigures(StayRegister& register_, const StayFilter& filter,
                                      PeriodKind kind, std::optional<CalendarDate> from,
                                      std::optional<CalendarDate> to,
                                      const FailureReporter& report) {
    PeriodFiguresTally tally(kind);
    // Sums do not depend on the order the parts come in.
    if (!register_.StreamStays(
            filter, [&](const StayList& part) { tally.Add(part); }, report)) {
        PeriodFiguresCount unread;
        unread.read = false;
        return unread;
    }
    return TableOf(tally, from, to);
}
