#include "register/file/RegisterStatements.h"
#include "tests/register/file/RegisterTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const CalendarDate kJuly1 = MakeDate(2016, 7, 1);
const CalendarDate kJuly31 = MakeDate(2016, 7, 31);

// Names as clerks type them; "Łukasz Peña" cannot be held in Windows-1252 and so is stored as
// UTF-8, the others as Windows-1252.
const QString kNames[] = {
    u"Peña"_s, u"PEPE"_s,    u"Lopez"_s,     u"Łukasz Peña"_s, u"Pérez"_s,
    u"PEÑA"_s, u"O'Brien"_s, u"100% real"_s, u"a_b"_s,         u"x'); DROP TABLE base;--"_s,
    u""_s,
};

class NameFilterTest : public RegisterFileTest {
  protected:
    void SetUp() override {
        RegisterFileTest::SetUp();
        for (const QString& name : kNames) {
            Insert(u"R"_s, name, kJuly1);
        }
    }

    QStringList NamesMatching(const QString& filter) {
        QStringList names;
        for (const QStringList& row : Rows(SelectStaysBetween(kJuly1, kJuly31, filter))) {
            names << row.at(2);
        }
        return names;
    }
};

TEST_F(NameFilterTest, MatchesNamesContainingTheFilter) {
    const struct {
        QString filter;
        QStringList names;
    } cases[] = {
        {u"Pe"_s, {u"Peña"_s, u"PEPE"_s, u"Lopez"_s, u"Łukasz Peña"_s, u"PEÑA"_s}},
        {u"pepe"_s, {u"PEPE"_s}},
        {u"LOPEZ"_s, {u"Lopez"_s}},
        // Both storages of ñ; Ñ is another letter, as only ASCII letters ignore case.
        {u"ña"_s, {u"Peña"_s, u"Łukasz Peña"_s}},
        {u"é"_s, {u"Pérez"_s}},
        {u"Ł"_s, {u"Łukasz Peña"_s}},
        {u"Łukasz Peña"_s, {u"Łukasz Peña"_s}},
        // Wildcards typed by the clerk.
        {u"P_p"_s, {u"PEPE"_s}},
        {u"P%a"_s, {u"Peña"_s, u"Łukasz Peña"_s, u"PEÑA"_s, u"x'); DROP TABLE base;--"_s}},
        {u"a_b"_s, {u"a_b"_s}},
        {u"100%"_s, {u"100% real"_s}},
        {u"_"_s,
         {u"Peña"_s, u"PEPE"_s, u"Lopez"_s, u"Łukasz Peña"_s, u"Pérez"_s, u"PEÑA"_s, u"O'Brien"_s,
          u"100% real"_s, u"a_b"_s, u"x'); DROP TABLE base;--"_s}},
        // Quotes and SQL are plain text.
        {u"O'B"_s, {u"O'Brien"_s}},
        {u"'); DROP"_s, {u"x'); DROP TABLE base;--"_s}},
        {u"zz"_s, {}},
        // ASCII letters beside others in either storage.
        {u"EZ"_s, {u"Lopez"_s, u"Pérez"_s}},
        {u"UKASZ p"_s, {u"Łukasz Peña"_s}},
        {u"pea"_s, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NamesMatching(c.filter), c.names) << c.filter.toStdString();
    }
    EXPECT_EQ(Rows(SelectAllStays()).size(), std::size(kNames));
}

TEST_F(NameFilterTest, WithoutAFilterEveryNameCounts) {
    EXPECT_EQ(NamesMatching(u""_s).size(), std::size(kNames));
    EXPECT_EQ(NamesMatching(u"%"_s).size(), std::size(kNames)); // the empty name too
    EXPECT_EQ(Rows(SelectTotalsBetween(kJuly1, kJuly31, u"ña")).at(0).at(0), u"2"_s);
}

} // namespace
