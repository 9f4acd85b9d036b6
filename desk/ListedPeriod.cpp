/*
 * Builds what the summary lists for a period by filling any missing bound from the register's
 * stored range ends, or today, and then reading either every stay or the stays the arrival range
 * and name select. A failed read of either end stops early, with an empty listing left incomplete.
 */
#include "desk/ListedPeriod.h"

#include "core/Clock.h"

#include <QDate>

namespace {

// The date a picker of the summary opens on: the stored date at that end of the range, or
// today when there is none it can show.
std::optional<CalendarDate> OpeningPickerDate(StayRegister& stays, RangeEnd end,
                                              const FailureReporter& report) {
    const StoredRangeEnd opening = SummaryOpeningDate(stays, end, report);
    // A stored end that could not be read gives no date, and ReadListedPeriod then gives up.
    if (!opening.read) {
        return std::nullopt;
    }
    if (!opening.date) {
        return Today();
    }
    return MakeDate(opening.date->year(), static_cast<unsigned>(opening.date->month()),
                    static_cast<unsigned>(opening.date->day()));
}

} // namespace

ListedPeriod ReadListedPeriod(StayRegister& stays, std::optional<CalendarDate> from,
                              std::optional<CalendarDate> to, const QString& name,
                              const FailureReporter& report) {
    ListedPeriod listed;
    // Taken before the bounds are filled, so bounds filled in from the register never turn a plain
    // listing into a filtered one.
    const bool filtered = from || to || !name.isEmpty();
    if (!from) {
        from = OpeningPickerDate(stays, RangeEnd::FirstArrival, report);
        if (!from) {
            return listed;
        }
    }
    if (!to) {
        to = OpeningPickerDate(stays, RangeEnd::LastDeparture, report);
        if (!to) {
            return listed;
        }
    }
    listed.from = *from;
    listed.to = *to;
    listed.summary = stays.Summary(
        filtered ? StayFilter::Arrivals(*from, *to, name) : StayFilter::Every(), report);
    listed.complete = listed.summary.complete;
    return listed;
}
