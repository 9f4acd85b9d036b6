#pragma once

#include "core/Dates.h"

#include <QString>

#include <optional>
#include <set>
#include <vector>

// The names and the keeping of the register's daily copies, "datos_AAAA-MM-DD.nxd".

// How many of the newest daily copies are kept, and for how many months the last copy of the
// month is kept besides them.
inline constexpr int kDailyCopiesKept = 14;
inline constexpr int kMonthlyCopiesKept = 12;

// "datos_2016-07-05.nxd".
QString DailyCopyName(CalendarDate date);

// The date of a daily copy's file name; nothing for any other name (a kept register, a copy
// being written, another file).
std::optional<CalendarDate> DailyCopyDate(const QString& fileName);

// The date a copy's file name begins with: daily copies and the registers kept before a restore
// ("datos_2016-07-05_101500_antes_de_restaurar.nxd"); nothing for any other name.
std::optional<CalendarDate> CopyNameDate(const QString& fileName);

// Which of the daily copies dated `copies` are kept on `today`: the 14 newest up to today, the
// newest of each of the 12 months up to today's, and every copy dated after today (a clock that
// was wrong once is no reason to throw a copy away).
std::set<CalendarDate> CopiesToKeep(const std::vector<CalendarDate>& copies, CalendarDate today);
