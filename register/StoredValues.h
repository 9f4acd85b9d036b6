#pragma once

#include "core/Money.h"

#include <QDate>
#include <QStringView>

#include <optional>
#include <string>

// Values as every register stores them, whatever keeps the register: dates as YYYY-MM-DD and
// amounts with two decimals.

// A date as the register stores it, YYYY-MM-DD, read field by field: the year is the number at
// the start, the month the one from position 5, the day the one from position 8, each as far
// as ASCII digits go ("2016-7-15" reads as 5 July). None for a text too short to hold the
// three, a field without digits, or fields that make no date (30 February).
std::optional<QDate> ReadStoredDate(QStringView text);

// An amount as the register stores it: two decimals, correctly rounded, "." as the decimal
// point whatever the locale ("2.00", "1234.05").
std::string FormatRegisterAmount(double amount);
std::string FormatRegisterAmount(Money amount);
