#pragma once

#include "core/Clock.h"
#include "core/Dates.h"

#include <QString>

#include <optional>
#include <set>
#include <vector>

// The names and the keeping of a register's copies. A copy is named after the register's file
// and its day: "datos_2016-07-05.nxd" for datos.nxd, "otro_2016-07-05.nxd" for otro.nxd; the
// register kept before a restore, after the moment:
// "datos_2016-07-05_101500_antes_de_restaurar.nxd". Registers sharing one folder of copies
// therefore never take or prune each other's copies.

// How many of the newest daily copies are kept, and for how many months the last copy of the
// month is kept besides them.
inline constexpr int kDailyCopiesKept = 14;
inline constexpr int kMonthlyCopiesKept = 12;

// What a register's copies are named after: its file name without ".nxd" ("datos" for
// /a/datos.nxd), or the whole file name when it has another ending ("datos.db"), so that
// datos.nxd and datos.db never share a copy's name.
QString CopyStem(const QString& registerPath);

// Whether two stems name the same register's copies: letter case counts where the file system
// tells names apart by it.
bool SameStem(const QString& a, const QString& b);

// "datos_2016-07-05.nxd".
QString DailyCopyName(const QString& stem, CalendarDate date);

// "datos_2016-07-05_cierre.nxd": the day's copy on closing, beside the day's copy it could not
// replace (RegisterBackup.h, PlaceCopy); kept and pruned with the day's copy.
QString ClosingCopyName(const QString& stem, CalendarDate date);

// "datos_2016-07-05_101500_antes_de_restaurar.nxd"; from the second one of the same second on,
// "..._antes_de_restaurar_2.nxd" and so on.
QString KeptRegisterName(const QString& stem, const LocalDateTime& now, int number = 1);

// What a copy's file name says: the register's stem, the day, and whether it is a copy of the
// day, daily or on closing (the others are registers kept before a restore).
struct CopyName {
    QString stem;
    CalendarDate date;
    bool daily = false;
};

// The parts of a daily copy's, a closing copy's or a kept register's name; nothing for any other
// name (a copy being written, another file). A name parses in one way only:
// "datos_old_2016-07-05.nxd" is a copy of datos_old, never of datos.
std::optional<CopyName> ParseCopyName(const QString& fileName);

// Which of the daily copies dated `copies` are kept on `today`: the 14 newest up to today, the
// newest of each of the 12 months up to today's, and every copy dated after today (a clock that
// was wrong once is no reason to throw a copy away).
std::set<CalendarDate> CopiesToKeep(const std::vector<CalendarDate>& copies, CalendarDate today);
