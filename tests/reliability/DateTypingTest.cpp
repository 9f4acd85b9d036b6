// Dates typed into a date picker, day first, over whatever date it shows, digit by digit or
// as written on paper: the date typed is the date taken, up to the picker's limits.
#include "core/Clock.h"
#include "tests/support/QStringPrint.h"
#include "tests/support/UserInput.h"
#include "ui/platform/DatePicker.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(DateTyping, ADateTypedDayFirstIsTheDateTakenWhateverTheMonthOnShow) {
    struct Case {
        QDate shown;
        const char* typed; // DDMMYYYY, or part of it
        QDate taken;
    };
    const Case cases[]{
        // The day exists in the month typed, not in the month on show.
        {{2016, 9, 5}, "31102016", {2016, 10, 31}},
        {{2016, 2, 5}, "30032016", {2016, 3, 30}},
        {{2015, 2, 5}, "29022016", {2016, 2, 29}},
        {{2016, 4, 5}, "31122016", {2016, 12, 31}},
        // Plain cases stay as they were.
        {{2016, 7, 5}, "05072016", {2016, 7, 5}},
        {{2016, 7, 5}, "12", {2016, 7, 12}},
        {{2016, 7, 5}, "4", {2016, 7, 4}},
        {{2016, 7, 5}, "00", {2016, 7, 5}},
        // A date that does not exist gives the last day of its month.
        {{2016, 7, 5}, "29022015", {2015, 2, 28}},
        {{2016, 9, 5}, "31", {2016, 9, 30}},
        // The picker's limits: 14/09/1752 to 31/12/9999; a year beyond them is not taken.
        {{2016, 7, 5}, "14091752", {1752, 9, 14}},
        {{2016, 7, 5}, "13091752", {2016, 9, 13}},
        {{2016, 7, 5}, "31129999", {9999, 12, 31}},
        {{2016, 7, 5}, "01011000", {2016, 1, 1}},
    };
    QWidget form;
    auto* picker = new DatePicker(&form);
    auto* next = new QLineEdit(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(picker);
    layout->addWidget(next);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(picker->minimumDate(), QDate(1752, 9, 14));
    EXPECT_EQ(picker->maximumDate(), QDate(9999, 12, 31));

    for (const Case& c : cases) {
        picker->SetDate(c.shown);
        QSignalSpy changes(picker, &DatePicker::userDateChanged);
        picker->setFocus(Qt::TabFocusReason);
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        TypeText(picker, c.typed);
        next->setFocus(Qt::TabFocusReason);

        EXPECT_EQ(picker->date().toString(Qt::ISODate), c.taken.toString(Qt::ISODate))
            << "typed " << c.typed << " over " << c.shown.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(picker->text(), c.taken.toString("dd/MM/yyyy")) << c.typed;
        EXPECT_EQ(changes.isEmpty(), c.taken == c.shown) << c.typed;
        if (!changes.isEmpty()) {
            EXPECT_EQ(changes.last().at(0).toDate().toString(Qt::ISODate),
                      c.taken.toString(Qt::ISODate))
                << c.typed;
        }
    }
}

// Dates typed as written on paper: "/", "-" or "." goes on to the next part of the date, or
// only confirms a move that a whole day or month already made, and never leaves the picker,
// whose date is the one typed; only Tab goes on to the next control.
TEST(DateTyping, SeparatorsTypedAsOnPaperGoOnToTheNextPartWithinThePicker) {
    struct Case {
        QDate shown;
        const char* typed;
        QDate taken;
    };
    const Case cases[]{
        {{2016, 7, 5}, "17/02/2027", {2027, 2, 17}},
        {{2016, 7, 5}, "17-02-2027", {2027, 2, 17}},
        {{2016, 7, 5}, "17.02.2027", {2027, 2, 17}},
        {{2016, 7, 5}, "17022027", {2027, 2, 17}},
        // Parts written with one digit.
        {{2016, 7, 5}, "1/3/2027", {2027, 3, 1}},
        {{2016, 7, 5}, "9.12.2027", {2027, 12, 9}},
        {{2016, 7, 5}, "1-12-2016", {2016, 12, 1}},
        {{2016, 7, 5}, "5/1/2017", {2017, 1, 5}},
        // The day typed is kept while the month is typed after its separator.
        {{2016, 9, 5}, "31/10/2016", {2016, 10, 31}},
        // The year left as it is; a separator after the year stays in the picker.
        {{2016, 7, 5}, "17/02", {2016, 2, 17}},
        {{2016, 7, 5}, "21/02/2027/", {2027, 2, 21}},
    };
    QWidget form;
    auto* before = new QLineEdit(&form);
    auto* picker = new DatePicker(&form);
    auto* next = new QLineEdit(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(before);
    layout->addWidget(picker);
    layout->addWidget(next);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    for (const Case& c : cases) {
        picker->SetDate(c.shown);
        // Into the picker with Tab, as the clerk comes to it: the day is selected.
        before->setFocus(Qt::TabFocusReason);
        PressKey(before, Qt::Key_Tab);
        ASSERT_TRUE(picker->hasFocus());
        TypeText(picker, c.typed);

        EXPECT_TRUE(picker->hasFocus()) << c.typed;
        EXPECT_EQ(before->text() + next->text(), "") << c.typed;
        PressKey(picker, Qt::Key_Tab);
        EXPECT_TRUE(next->hasFocus()) << c.typed;
        EXPECT_EQ(picker->date().toString(Qt::ISODate), c.taken.toString(Qt::ISODate))
            << "typed " << c.typed << " over " << c.shown.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(picker->text(), c.taken.toString("dd/MM/yyyy")) << c.typed;
    }
}

} // namespace
