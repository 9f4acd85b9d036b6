#include "copies/CopyPruning.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <map>

#include <QFileInfo>

namespace {

const QString kExtension = QStringLiteral(".nxd");

// File names differ by letter case on POSIX file systems, not on Windows ones.
#ifdef _WIN32
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseSensitive;
#endif

// Months since year 0, so that months compare and subtract across years.
int MonthNumber(CalendarDate date) {
    return static_cast<int>(date.year()) * 12 +
           static_cast<int>(static_cast<unsigned>(date.month()));
}

QString IsoDate(CalendarDate date) {
    return QString::fromStdString(FormatIsoDate(date));
}

} // namespace

QString CopyStem(const QString& registerPath) {
    const QString name = QFileInfo(registerPath).fileName();
    if (name.size() > kExtension.size() && name.endsWith(kExtension, kFileNameCase)) {
        return name.chopped(kExtension.size());
    }
    return name;
}

bool SameStem(const QString& a, const QString& b) {
    return a.compare(b, kFileNameCase) == 0;
}

QString DailyCopyName(const QString& stem, CalendarDate date) {
    return stem + u'_' + IsoDate(date) + kExtension;
}

QString ClosingCopyName(const QString& stem, CalendarDate date) {
    return stem + u'_' + IsoDate(date) + QStringLiteral("_cierre") + kExtension;
}

QString KeptRegisterName(const QString& stem, const LocalDateTime& now, int number) {
    // Put together piece by piece: a "%1" in the register's name stays as it is.
    QString name = stem + u'_' + IsoDate(now.date) + u'_' +
                   QStringLiteral("%1%2%3")
                       .arg(now.hour, 2, 10, QLatin1Char('0'))
                       .arg(now.minute, 2, 10, QLatin1Char('0'))
                       .arg(now.second, 2, 10, QLatin1Char('0')) +
                   QStringLiteral("_antes_de_restaurar");
    if (number > 1) {
        name += u'_' + QString::number(number);
    }
    return name + kExtension;
}

std::optional<CopyName> ParseCopyName(const QString& fileName) {
    // The endings a stem is followed by cannot end one another, so the stem is whatever comes
    // before the one ending the name has.
    static const QRegularExpression name(
        QStringLiteral("^([^/\\\\]+)_(\\d{4}-\\d{2}-\\d{2})"
                       "(_cierre|(_\\d{6}_antes_de_restaurar(_[1-9]\\d*)?))?\\.nxd$"));
    const QRegularExpressionMatch match = name.match(fileName);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const std::optional<CalendarDate> date = ParseIsoDate(match.captured(2).toStdString());
    if (!date) {
        return std::nullopt;
    }
    return CopyName{match.captured(1), *date, !match.hasCaptured(4)};
}

std::set<CalendarDate> CopiesToKeep(const std::vector<CalendarDate>& copies, CalendarDate today) {
    std::vector<CalendarDate> newestFirst(copies);
    std::sort(newestFirst.begin(), newestFirst.end(), std::greater<>());
    newestFirst.erase(std::unique(newestFirst.begin(), newestFirst.end()), newestFirst.end());

    std::set<CalendarDate> kept;
    int daily = 0;
    std::map<int, CalendarDate> newestOfMonth;
    for (const CalendarDate date : newestFirst) {
        if (date > today) {
            kept.insert(date);
            continue;
        }
        if (daily < kDailyCopiesKept) {
            kept.insert(date);
            ++daily;
        }
        const int monthsAgo = MonthNumber(today) - MonthNumber(date);
        if (monthsAgo < kMonthlyCopiesKept) {
            newestOfMonth.try_emplace(monthsAgo, date); // newest first: the first one stays
        }
    }
    for (const auto& [monthsAgo, date] : newestOfMonth) {
        kept.insert(date);
    }
    return kept;
}
