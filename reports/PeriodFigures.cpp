/*
 * Tallies stays into figures per arrival period and into one grand total. PeriodFiguresTally::Add
 * walks a StayList, adds each stay to total_, and adds each stay with an arrival date to the
 * PeriodFigures of its period (PeriodKey under kind_); the ids of stays lacking arrival, departure
 * or persons are kept. Each PeriodFigures sums amounts with AmountSum and splits person-nights by
 * season and by night number through CountStayNights. Table lays out every period of Range in
 * order, with empty figures where no stay arrived.
 */
#include "reports/PeriodFigures.h"

#include "core/StayNights.h"

#include <algorithm>
#include <cmath>

void AmountSum::Add(double amount) {
    // Neumaier's summation: whichever of the two is smaller loses the low digits.
    const double next = sum_ + amount;
    compensation_ +=
        std::abs(sum_) >= std::abs(amount) ? (sum_ - next) + amount : (amount - next) + sum_;
    sum_ = next;
}

void PeriodFigures::Add(const StayList::Values& stay) {
    ++stays;
    // Persons stays empty until some stay gives a count.
    if (stay.pax) {
        persons = persons.value_or(0) + *stay.pax;
    }
    bruto.Add(stay.bruto);
    iva.Add(stay.iva);
    total.Add(stay.total);
    if (stay.exemptions != nullptr) {
        AddExempt(*stay.exemptions, stay);
    }
    // Amounts and exemptions are summed above even for such a stay; only nights need both dates
    // and persons.
    if (!stay.llegada || !stay.salida || !stay.pax) {
        return;
    }
    const StayNights nights = CountStayNights(*stay.llegada, *stay.salida);
    const std::int64_t pax = *stay.pax;
    personNights += pax * nights.nights;
    highSeason += pax * nights.highSeason;
    lowSeason += pax * nights.lowSeason;
    firstEight += pax * nights.firstEight;
    fromNinth += pax * nights.fromNinth;
}

void PeriodFigures::AddExempt(const StayExemptions& exemptions, const StayList::Values& stay) {
    // Exempt persons count even without dates, with 0 nights.
    const std::int64_t nights =
        stay.llegada && stay.salida ? CountStayNights(*stay.llegada, *stay.salida).nights : 0;
    for (std::size_t reason = 0; reason < exemptPersons.size(); ++reason) {
        exemptPersons[reason] += exemptions.counts[reason];
        exemptPersonNights[reason] += exemptions.counts[reason] * nights;
    }
}

void PeriodFiguresTally::Add(const StayList& stays) {
    // Stays come in runs of one period; the last one found is looked up first.
    int lastKey = 0;
    PeriodFigures* last = nullptr;
    for (std::size_t row = 0; row < stays.RowCount(); ++row) {
        const StayList::Values stay = stays.RowValues(row);
        total_.Add(stay);
        if (!stay.llegada || !stay.salida || !stay.pax) {
            // Such a stay is still in total_; its id is listed so the report can name it.
            unreadableIds_.append(stays.CellText(row, StayList::Id));
        }
        // A stay with no arrival date belongs to no period.
        if (!stay.llegada) {
            continue;
        }
        const CalendarDate arrival = *stay.llegada;
        firstArrival_ = std::min(firstArrival_.value_or(arrival), arrival);
        lastArrival_ = std::max(lastArrival_.value_or(arrival), arrival);
        const int key = PeriodKey(arrival, kind_);
        // operator[] makes the period's figures on its first stay.
        if (last == nullptr || key != lastKey) {
            last = &byPeriod_[key];
            lastKey = key;
        }
        last->Add(stay);
    }
}

std::optional<std::pair<CalendarDate, CalendarDate>>
PeriodFiguresTally::Range(std::optional<CalendarDate> from, std::optional<CalendarDate> to) const {
    // Given bounds widen to take in every arrival: from 10 March with arrivals from 1 February
    // starts the range on 1 February.
    std::optional<CalendarDate> first = from ? from : firstArrival_;
    std::optional<CalendarDate> last = to ? to : lastArrival_;
    if (first && firstArrival_) {
        first = std::min(*first, *firstArrival_);
    }
    if (last && lastArrival_) {
        last = std::max(*last, *lastArrival_);
    }
    // Only with no arrivals can the range be empty or reversed, as when nothing is given and
    // nothing was added.
    if (!first || !last || *last < *first) {
        return std::nullopt;
    }
    return std::pair(*first, *last);
}

std::int64_t PeriodFiguresTally::PeriodCount(std::optional<CalendarDate> from,
                                             std::optional<CalendarDate> to) const {
    const auto range = Range(from, to);
    // Widened to int64 before subtracting; with first and last keys 5 and 7 the count is 3.
    return range ? static_cast<std::int64_t>(PeriodKey(range->second, kind_)) -
                       PeriodKey(range->first, kind_) + 1
                 : 0;
}

std::vector<ArrivalPeriod> PeriodFiguresTally::Periods(std::optional<CalendarDate> from,
                                                       std::optional<CalendarDate> to) const {
    const auto range = Range(from, to);
    return range ? SplitIntoPeriods(range->first, range->second, kind_)
                 : std::vector<ArrivalPeriod>{};
}

PeriodFiguresTable PeriodFiguresTally::Table(std::optional<CalendarDate> from,
                                             std::optional<CalendarDate> to) const {
    PeriodFiguresTable table;
    for (const ArrivalPeriod& period : Periods(from, to)) {
        // A period with no arrival gets zero figures.
        const auto found = byPeriod_.find(period.key);
        table.periods.push_back(
            {period.label, found != byPeriod_.end() ? found->second : PeriodFigures{}});
    }
    // The total covers every stay added, even those outside from and to.
    table.total = total_;
    table.unreadableIds = unreadableIds_;
    return table;
}
