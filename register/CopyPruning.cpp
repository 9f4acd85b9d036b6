/*
 * Names the register's daily copies, recognises copy file names by anchored patterns, and decides
 * which dates to keep. The dates in file names go through ParseIsoDate. CopiesToKeep works on
 * dates alone, so callers map file names to dates before calling it and back again afterwards.
 */
#include "register/CopyPruning.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <map>

namespace {

const QString kPrefix = QStringLiteral("datos_");
const QString kExtension = QStringLiteral(".nxd");

// Months since year 0, so that months compare and subtract across years.
int MonthNumber(CalendarDate date) {
    // July 2016 gives 2016*12+7 = 24199, and January 2017 gives 24205, six months later.
    return static_cast<int>(date.year()) * 12 +
           static_cast<int>(static_cast<unsigned>(date.month()));
}

std::optional<CalendarDate> DateAt(const QString& text) {
    return ParseIsoDate(text.toStdString());
}

} // namespace

QString DailyCopyName(CalendarDate date) {
    return kPrefix + QString::fromStdString(FormatIsoDate(date)) + kExtension;
}

std::optional<CalendarDate> DailyCopyDate(const QString& fileName) {
    static const QRegularExpression name(QStringLiteral("^datos_(\\d{4}-\\d{2}-\\d{2})\\.nxd$"));
    const QRegularExpressionMatch match = name.match(fileName);
    // The pattern only checks the shape of the date; whether the captured text is a real date is
    // up to ParseIsoDate.
    return match.hasMatch() ? DateAt(match.captured(1)) : std::nullopt;
}

std::optional<CalendarDate> CopyNameDate(const QString& fileName) {
    static const QRegularExpression name(
        QStringLiteral("^datos_(\\d{4}-\\d{2}-\\d{2})(_[^/\\\\]*)?\\.nxd$"));
    const QRegularExpressionMatch match = name.match(fileName);
    return match.hasMatch() ? DateAt(match.captured(1)) : std::nullopt;
}

std::set<CalendarDate> CopiesToKeep(const std::vector<CalendarDate>& copies, CalendarDate today) {
    std::vector<CalendarDate> newestFirst(copies);
    std::sort(newestFirst.begin(), newestFirst.end(), std::greater<>());
    // Duplicate dates are removed, so one date uses only one of the 14 daily places.
    newestFirst.erase(std::unique(newestFirst.begin(), newestFirst.end()), newestFirst.end());

    std::set<CalendarDate> kept;
    int daily = 0;
    std::map<int, CalendarDate> newestOfMonth;
    for (const CalendarDate date : newestFirst) {
        // A copy dated after today is kept without using a daily place or a monthly place.
        if (date > today) {
            kept.insert(date);
            continue;
        }
        if (daily < kDailyCopiesKept) {
            kept.insert(date);
            ++daily;
        }
        // With today 2017-01-10, a copy dated 2016-02-28 is 11 months ago and still counts, while
        // one dated 2016-01-31 is 12 months ago and does not.
        const int monthsAgo = MonthNumber(today) - MonthNumber(date);
        if (monthsAgo < kMonthlyCopiesKept) {
            // A date may be kept both as daily and as monthly; the set holds it once.
            newestOfMonth.try_emplace(monthsAgo, date); // newest first: the first one stays
        }
    }
    for (const auto& [monthsAgo, date] : newestOfMonth) {
        kept.insert(date);
    }
    return kept;
}
