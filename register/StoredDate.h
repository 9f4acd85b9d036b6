#pragma once

#include <QDate>
#include <QStringView>

#include <optional>

// A date as the register stores it, YYYY-MM-DD, read field by field: the year is the number at
// the start, the month the one from position 5, the day the one from position 8, each as far
// as ASCII digits go ("2016-7-15" reads as 5 July). None for a text too short to hold the
// three, a field without digits, or fields that make no date (30 February).
std::optional<QDate> ReadStoredDate(QStringView text);
