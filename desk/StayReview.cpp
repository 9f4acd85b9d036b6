/*
 * Lets a review reuse one complete read of every stay: later selections are taken from that list
 * in memory while the register's content mark is unchanged, and are read from the register
 * otherwise. StayReview holds the mark of that read and, while a selection is shown, the full list
 * kept aside. Showing must follow each Summary so that this state matches the screen.
 */
#include "desk/StayReview.h"

#include "register/NameMatch.h"

#include <functional>

std::optional<std::vector<std::size_t>> SelectedPositions(const StayList& everyStay,
                                                          const StayFilter& filter) {
    // Longer patterns go to the register, whose limit on them then applies.
    constexpr qsizetype kLongestPattern = 1000;
    // Any case where the list cannot match the register's own selection exactly gives no
    // positions, and the caller then reads from the register.
    if (filter.everyStay || !everyStay.InIdOrder() || !everyStay.EveryArrivalUsual() ||
        (!filter.name.isEmpty() &&
         (!everyStay.EveryNameText() || filter.name.size() > kLongestPattern))) {
        return std::nullopt;
    }
    std::optional<LikePattern> pattern;
    std::function<bool(std::string_view)> nameMatches;
    if (!filter.name.isEmpty()) {
        pattern.emplace(LikePattern::OfNameFilter(filter.name));
        nameMatches = [&pattern](std::string_view name) { return pattern->Matches(name); };
    }
    return everyStay.ArrivingBetween(filter.from, filter.to, nameMatches);
}

std::optional<StayList> SelectedFrom(const StayList& everyStay, const StayFilter& filter) {
    const std::optional<std::vector<std::size_t>> positions = SelectedPositions(everyStay, filter);
    if (!positions) {
        return std::nullopt;
    }
    return everyStay.Selected(*positions);
}

std::optional<StaySummary> SummaryWithin(StayRegister& stays, const StayList& everyStay,
                                         const ContentMark& mark, const StayFilter& filter,
                                         const FailureReporter& report) {
    // A changed mark means the list in memory may no longer match the register.
    if (filter.everyStay || stays.CurrentMark() != mark) {
        return std::nullopt;
    }
    const std::optional<std::vector<std::size_t>> positions = SelectedPositions(everyStay, filter);
    if (!positions) {
        return std::nullopt;
    }
    StaySummary summary;
    // The totals still come from the register over the selected rows; a failure there leaves the
    // summary incomplete but keeps the rows.
    summary.totals = stays.TotalsOfRead(filter, everyStay, *positions, report);
    summary.complete = summary.totals.has_value();
    summary.stays = everyStay.Selected(*positions);
    return summary;
}

StaySummary StayReview::Summary(StayRegister& stays, const StayFilter& filter,
                                const StayList& shown, const FailureReporter& report) {
    if (mark_ && !filter.everyStay) {
        std::optional<StaySummary> within =
            SummaryWithin(stays, aside_ ? *aside_ : shown, *mark_, filter, report);
        if (within) {
            return std::move(*within);
        }
    }
    Forget();
    return stays.Summary(filter, report);
}

void StayReview::Showing(const StayFilter& filter, const StaySummary& summary,
                         StayList shownBefore) {
    // Only a held mark with nothing aside means every stay was on screen, so only then is
    // shownBefore worth keeping.
    const bool everyStayWasShown = mark_ && !aside_;
    if (filter.everyStay && summary.complete && summary.mark) {
        mark_ = summary.mark;
        aside_.reset();
    } else if (everyStayWasShown) {
        aside_ = std::move(shownBefore);
    }
}

void StayReview::Forget() {
    mark_.reset();
    aside_.reset();
}
