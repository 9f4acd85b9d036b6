// The display forms of register values: any text gives some text, shaped as each conversion
// says, and the register's own real numbers show as the C library's "%.2f" would.
#include "tests/fuzz/FuzzSupport.h"

#include "core/Amounts.h"
#include "core/Dates.h"
#include "register/DisplayConversions.h"

#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// SQLite's own text of a real, as a row delivers it.
QString SqliteTextOf(double value) {
    static sqlite3_stmt* select = [] {
        sqlite3* connection = nullptr;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_open(":memory:", &connection) != SQLITE_OK ||
            sqlite3_prepare_v2(connection, "SELECT ?", -1, &statement, nullptr) != SQLITE_OK) {
            FuzzFailed(__FILE__, __LINE__, "sqlite3_open", "no in-memory database");
        }
        return statement;
    }();
    sqlite3_bind_double(select, 1, value);
    FUZZ_CHECK(sqlite3_step(select) == SQLITE_ROW, "SELECT ? gave no row");
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    const QString result = text == nullptr ? QString() : QString::fromLatin1(text);
    sqlite3_reset(select);
    return result;
}

void CheckDisplayAmount(const QString& text) {
    const QString shown = DisplayAmount(text);
    const qsizetype point = text.indexOf(u'.');
    const bool padded = point >= 0 && text.size() - point == 2;
    FUZZ_CHECK(shown.size() == text.size() + (padded ? 1 : 0), Show(text) + " -> " + Show(shown));
    FUZZ_CHECK(!shown.contains(u'.'), Show(text) + " -> " + Show(shown));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar expected = text[i] == u'.' ? QChar(u',') : text[i];
        FUZZ_CHECK(shown[i] == expected, Show(text) + " -> " + Show(shown));
    }
    FUZZ_CHECK(!padded || shown.back() == u'0', Show(text) + " -> " + Show(shown));
}

void CheckDisplayGroupedAmount(const QString& text) {
    const QString grouped = DisplayGroupedAmount(text);
    const QString plain = DisplayAmount(text);
    const qsizetype point = text.indexOf(u'.');
    const qsizetype separators = point > 0 ? (point - 1) / 3 : 0;
    const std::string report = Show(text) + " -> " + Show(grouped);
    FUZZ_CHECK(grouped.count(u'.') == separators, report);
    FUZZ_CHECK(QString(grouped).remove(u'.') == plain, report);
    if (point <= 0) {
        return;
    }
    // Before the decimal comma: one group of one to three characters, then groups of three.
    const QStringList groups = grouped.first(point + separators).split(u'.');
    FUZZ_CHECK(!groups.front().isEmpty() && groups.front().size() <= 3, report);
    for (qsizetype i = 1; i < groups.size(); ++i) {
        FUZZ_CHECK(groups[i].size() == 3, report);
    }
    FUZZ_CHECK(grouped.sliced(point + separators) == plain.sliced(point), report);
}

void CheckDisplayDate(const QString& text) {
    const QString shown = DisplayDate(text);
    const qsizetype size = text.size();
    const qsizetype day = std::min<qsizetype>(size, 2);
    const qsizetype month = size > 5 ? std::min<qsizetype>(size - 5, 2) : 0;
    const std::string report = Show(text) + " -> " + Show(shown);
    FUZZ_CHECK(shown.size() == day + 1 + month + 1 + std::min<qsizetype>(size, 4), report);
    FUZZ_CHECK(shown[day] == u'/' && shown[day + 1 + month] == u'/', report);
    // A stored date shows as the date's own display form, and reads back as that date.
    const QByteArray latin1 = text.toLatin1();
    if (QString::fromLatin1(latin1) != text) {
        return;
    }
    if (const auto date = ParseIsoDate({latin1.constData(), static_cast<std::size_t>(size)})) {
        FUZZ_CHECK(shown.toStdString() == FormatDisplayDate(*date), report);
        FUZZ_CHECK(ParseDisplayDate(shown.toStdString()) == date, report);
    }
}

void CheckRealText(double value) {
    if (std::isnan(value)) {
        return; // SQLite stores NaN as NULL, so the register never delivers one
    }
    const QString text = RealText(value);
    FUZZ_CHECK(text == SqliteTextOf(value),
               Show(text) + " but SQLite gives " + Show(SqliteTextOf(value)));
}

// An amount of whole cents as the register stores it shows with exactly those cents, grouped
// in thousands when asked.
void CheckStoredAmount(std::int64_t cents) {
    const double value = static_cast<double>(cents) / 100.0;
    const QString stored = RealText(value);
    const std::string expected = FormatAmount(value, ',');
    FUZZ_CHECK(DisplayAmount(stored).toStdString() == expected,
               Show(stored) + " -> " + Show(DisplayAmount(stored)) + ", not " + expected);
    if (cents < 0) {
        return;
    }
    std::string grouped = expected;
    for (auto at = static_cast<std::ptrdiff_t>(grouped.find(',')) - 3; at > 0; at -= 3) {
        grouped.insert(static_cast<std::size_t>(at), ".");
    }
    FUZZ_CHECK(DisplayGroupedAmount(stored).toStdString() == grouped,
               Show(stored) + " -> " + Show(DisplayGroupedAmount(stored)) + ", not " + grouped);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const auto bits = data.ConsumeIntegral<std::uint64_t>();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    CheckRealText(value);
    // Below 10^13 euros the register's fifteen digits hold every cent.
    constexpr std::int64_t kMaxCents = 999'999'999'999'999;
    CheckStoredAmount(static_cast<std::int64_t>(bits % (2 * kMaxCents + 1)) - kMaxCents);

    const QString text = ConsumeText(data, 4096);
    CheckDisplayAmount(text);
    CheckDisplayGroupedAmount(text);
    CheckDisplayDate(text);
    return 0;
}
