#pragma once

#include <QString>
#include <QStringView>

// Display forms of the texts the register delivers. Any text is accepted; a text that is not of
// the expected form gives some text, never a failure.

// YYYY-MM-DD as DD/MM/YYYY: the last two characters, the two from position 5 and the first
// four, with "/" between. Parts a short text lacks are left out, so "" gives "//".
QString DisplayDate(QStringView text);

// Two decimals with a decimal comma: 12.5 gives 12,50, 12.25 stays 12,25, "" stays "".
QString DisplayAmount(QStringView text);

// DisplayAmount with "." between groups of three digits before the decimal point:
// 1234567.25 gives 1.234.567,25.
QString DisplayGroupedAmount(QStringView text);

// The text the register delivers for a stored real number (16.0, 12.5, 1.0e+15), so a list
// can keep doubles and format them only when they are shown.
QString RealText(double value);
