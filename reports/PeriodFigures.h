#pragma once

#include "core/ArrivalPeriods.h"
#include "register/StayList.h"

#include <QStringList>

#include <array>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A sum of amounts that keeps the rounding error of each addition and adds it back at the end,
// so a million amounts in cents still sum to the cent whatever their order.
class AmountSum {
  public:
    void Add(double amount);
    double Value() const { return sum_ + compensation_; }

  private:
    double sum_ = 0;
    double compensation_ = 0;
};

// What the tax declaration asks of a group of stays: how many, their persons and person-nights
// (persons × nights), the person-nights split by season and by the first eight nights against
// the ninth and later, and the stored amounts summed.
struct PeriodFigures {
    std::int64_t stays = 0;
    std::optional<std::int64_t> persons; // none while no stay counted has a number of persons
    std::int64_t personNights = 0;
    std::int64_t highSeason = 0;
    std::int64_t lowSeason = 0;
    std::int64_t firstEight = 0;
    std::int64_t fromNinth = 0;
    AmountSum bruto;
    AmountSum iva;
    AmountSum total;
    // The exempt persons and their person-nights, by reason (ExemptReason's order). They are
    // not among the persons, who are those who pay.
    std::array<std::int64_t, kExemptReasonCount> exemptPersons{};
    std::array<std::int64_t, kExemptReasonCount> exemptPersonNights{};

    // Counts one stay; its person-nights only when its two dates and its persons can be read.
    void Add(const StayList::Values& stay);

  private:
    void AddExempt(const StayExemptions& exemptions, const StayList::Values& stay);
};

struct PeriodFiguresRow {
    std::string label; // "2016-07", "2016-3T", "2016"
    PeriodFigures figures;
};

// The figures of every period of arrival dates in a range, empty periods included, and of all
// the stays counted.
struct PeriodFiguresTable {
    std::vector<PeriodFiguresRow> periods;
    PeriodFigures total;
    // Stays without two dates or a number of persons: they count in the total, not in the
    // person-nights, and in no period when their arrival is no date.
    QStringList unreadableIds;
};

// Gathers the figures of stays, each counted in the period of its arrival date.
class PeriodFiguresTally {
  public:
    explicit PeriodFiguresTally(PeriodKind kind) : kind_(kind) {}

    // Counts every stay of the list; may be called again with further stays.
    void Add(const StayList& stays);

    // The periods run from `from` (else the first arrival counted) to `to` (else the last),
    // widened to hold every arrival counted; none when the range is empty.
    std::vector<ArrivalPeriod> Periods(std::optional<CalendarDate> from,
                                       std::optional<CalendarDate> to) const;
    // How many periods Periods would give, without making them: a mistyped year could ask for
    // thousands.
    std::int64_t PeriodCount(std::optional<CalendarDate> from,
                             std::optional<CalendarDate> to) const;
    PeriodFiguresTable Table(std::optional<CalendarDate> from,
                             std::optional<CalendarDate> to) const;

  private:
    std::optional<std::pair<CalendarDate, CalendarDate>>
    Range(std::optional<CalendarDate> from, std::optional<CalendarDate> to) const;

    PeriodKind kind_;
    std::map<int, PeriodFigures> byPeriod_;
    PeriodFigures total_;
    std::optional<CalendarDate> firstArrival_;
    std::optional<CalendarDate> lastArrival_;
    QStringList unreadableIds_;
};

// More periods than anyone reads; the bound keeps a mistyped year from making a table of
// thousands of lines.
inline constexpr std::int64_t kMostPeriods = 1200;
