#include "register/DisplayConversions.h"

#include <sqlite3.h>

#include <algorithm>

QString DisplayDate(QStringView text) {
    const qsizetype size = text.size();
    QString out;
    out.reserve(10);
    out += text.last(std::min<qsizetype>(size, 2));
    out += u'/';
    if (size > 5) {
        out += text.sliced(5, std::min<qsizetype>(size - 5, 2));
    }
    out += u'/';
    out += text.first(std::min<qsizetype>(size, 4));
    return out;
}

QString DisplayAmount(QStringView text) {
    QString out = text.toString();
    const qsizetype point = out.indexOf(u'.');
    if (point >= 0 && out.size() - point == 2) {
        out += u'0';
    }
    out.replace(u'.', u',');
    return out;
}

QString DisplayGroupedAmount(QStringView text) {
    const qsizetype point = text.indexOf(u'.');
    QString out = DisplayAmount(text);
    // Right to left, so each insertion leaves the positions still to come in place.
    for (qsizetype k = 1; point > 0 && k <= (point - 1) / 3; ++k) {
        out.insert(point - 3 * k, u'.');
    }
    return out;
}

QString RealText(double value) {
    char buffer[48];
    sqlite3_snprintf(sizeof buffer, buffer, "%!.15g", value);
    return QString::fromLatin1(buffer);
}
