/*
 * Tests the conversions that show stored values the Spanish way. Amounts get a comma for the
 * point, and grouped amounts also get a point between each three digits before it. ISO dates
 * become day/month/year. Malformed input must come back as some text rather than fail.
 */
#include "register/DisplayConversions.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ConversionCase {
    QString in;
    QString out;
};

TEST(DisplayAmount, TwoDecimalsWithComma) {
    // Well-formed values with one decimal get a second (12.5 to 12,50), longer fractions stay,
    // texts without a point pass unchanged, and in malformed ones each point just becomes a comma.
    const ConversionCase cases[] = {
        {"12.5", "12,50"},     {"12.25", "12,25"}, {"12.0", "12,00"},
        {"2.0", "2,00"},       {"0.0", "0,00"},    {"0.125", "0,125"},
        {"1234.5", "1234,50"}, {"-3.5", "-3,50"},  {"", ""},
        {"17", "17"},          {".", ","},         {".5", ",50"},
        {"5.", "5,"},          {"1.2.3", "1,2,3"}, {"1.0e+15", "1,0e+15"},
    };
    for (const ConversionCase& c : cases) {
        EXPECT_EQ(DisplayAmount(c.in), c.out) << c.in.toStdString();
    }
}

TEST(DisplayGroupedAmount, GroupsThousandsBeforeThePoint) {
    // Digits before the first point are grouped from the right: 1234567 becomes 1.234.567.
    const ConversionCase cases[] = {
        {"1234.5", "1.234,50"},
        {"1234567.25", "1.234.567,25"},
        {"123.0", "123,00"},
        {"1000.0", "1.000,00"},
        {"999.99", "999,99"},
        {"0.0", "0,00"},
        {"0.125", "0,125"},
        {"175274.55", "175.274,55"},
        {"12345678901234567890.5", "12.345.678.901.234.567.890,50"},
        {"", ""},
        {"1234", "1234"}, // no point, no grouping
        {".5", ",50"},
        {"1.0e+15", "1,0e+15"},
        {"1234.5.6", "1.234,5,6"},
    };
    for (const ConversionCase& c : cases) {
        EXPECT_EQ(DisplayGroupedAmount(c.in), c.out) << c.in.toStdString();
    }
}

TEST(DisplayDate, DayMonthYear) {
    // The malformed cases fit a fixed cut: the day is the last two characters, the month the two
    // from index 5, and the year the first four; "2016-07-01 10:00" hence gives day "00".
    const ConversionCase cases[] = {
        {"2016-07-01", "01/07/2016"},
        {"2017-12-31", "31/12/2017"},
        {"", "//"},
        {"x", "x//x"},
        {"2016", "16//2016"},
        {"2016-0", "-0/0/2016"},
        {"2016-07", "07/07/2016"},
        {"2016-07-01 10:00", "00/07/2016"},
    };
    for (const ConversionCase& c : cases) {
        EXPECT_EQ(DisplayDate(c.in), c.out) << c.in.toStdString();
    }
}

TEST(DisplayConversions, AcceptAnyText) {
    const QString texts[] = {
        u"."_s,
        u".."_s,
        u"-"_s,
        u"9"_s,
        u"ñ.ñ"_s,
        u"\u0000"_s,
        u"😀.5"_s,
        QString(QChar(0xD800)) + u".5"_s,
        QString(100000, u'9') + u".5"_s,
        QString(100000, u'.'),
    };
    // Only the return matters here: lone surrogates, NUL and 100000-character texts must not stop
    // any conversion.
    for (const QString& text : texts) {
        DisplayDate(text);
        DisplayAmount(text);
        DisplayGroupedAmount(text);
    }
    // Ten nines before the point are grouped as 9.999.999.999.
    EXPECT_EQ(DisplayGroupedAmount(QString(10, u'9') + u".5"_s), u"9.999.999.999,50"_s);
}

} // namespace
