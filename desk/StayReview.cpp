#include "desk/StayReview.h"

#include "register/NameMatch.h"

#include <functional>

std::optional<StayList> SelectedFrom(const StayList& everyStay, const StayFilter& filter) {
    // Longer patterns go to the register, whose limit on them then applies.
    constexpr qsizetype kLongestPattern = 1000;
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
    const std::optional<std::vector<std::size_t>> positions =
        everyStay.ArrivingBetween(filter.from, filter.to, nameMatches);
    if (!positions) {
        return std::nullopt;
    }
    return everyStay.Selected(*positions);
}

std::optional<StaySummary> SummaryWithin(StayRegister& stays, const StayList& everyStay,
                                         const ContentMark& mark, const StayFilter& filter,
                                         const FailureReporter& report) {
    if (filter.everyStay || stays.CurrentMark() != mark) {
        return std::nullopt;
    }
    std::optional<StayList> selected = SelectedFrom(everyStay, filter);
    if (!selected) {
        return std::nullopt;
    }
    // The register adds the amounts up in an order of its own, and sums of many digits may end
    // in another cent in any other: the totals are its own.
    StaySummary summary;
    summary.totals = stays.Totals(filter, report);
    summary.complete = summary.totals.has_value();
    summary.stays = std::move(*selected);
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
