/*
 * Tests the date picker: its start date taken from the program's clock, the difference between
 * dates set by the program and dates changed by the user, Tab order, typing and arrow keys, and
 * the calendar pop-up. The fixture shows a focused picker on a fixed date, and a spy counts the
 * user-change signal from construction on.
 */
#include "ui/platform/DatePicker.h"

#include "core/Clock.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DatePickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        picker_.SetDate(QDate(2016, 7, 5));
        picker_.show();
        // Key events need an active window and a focused picker to reach it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&picker_));
        picker_.setFocus();
    }

    DatePicker picker_;
    // The spy exists before SetUp sets the date, so the date set there would also be counted if it
    // raised a user change.
    QSignalSpy userChanges_{&picker_, &DatePicker::userDateChanged};
};

TEST(DatePickerStartTest, StartsOnTodayOfTheProgramsClockWrittenDayMonthYear) {
    // The clock is replaced only while the picker is built, then reset, so the date checked must
    // have been read at construction.
    SetClockForTesting([] { return LocalDateTime{MakeDate(2017, 3, 25), 23, 59, 59}; });
    DatePicker picker;
    SetClockForTesting({});
    EXPECT_EQ(picker.date(), QDate(2017, 3, 25));
    EXPECT_EQ(picker.text(), "25/03/2017");
    EXPECT_EQ(picker.Date(), MakeDate(2017, 3, 25));
}

TEST_F(DatePickerTest, DatesSetByTheProgramRaiseNoUserChange) {
    QSignalSpy anyChange(&picker_, &QDateEdit::dateChanged);
    picker_.SetDate(QDate(2016, 8, 31));
    picker_.SetDate(MakeDate(2017, 1, 1));
    // The plain dateChanged signal fires for both dates set by the program; the user signal fires
    // for neither.
    EXPECT_EQ(anyChange.count(), 2);
    EXPECT_EQ(userChanges_.count(), 0);
    EXPECT_EQ(picker_.Date(), MakeDate(2017, 1, 1));
}

TEST(DatePickerFocusTest, TabLeavesThePickerForTheNextControl) {
    QWidget form;
    auto* picker = new DatePicker(&form);
    auto* next = new QLineEdit(&form);
    picker->move(0, 0);
    next->move(0, 40);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    picker->setFocus();
    PressKey(picker, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(picker->hasFocus());
}

TEST_F(DatePickerTest, ArrowKeysAndTypingRaiseUserChanges) {
    // Up moves the day section one step, from the 5th to the 6th.
    PressKey(&picker_, Qt::Key_Up);
    ASSERT_EQ(userChanges_.count(), 1);
    EXPECT_EQ(userChanges_.at(0).at(0).toDate(), QDate(2016, 7, 6));

    // Back to the old value is a change too.
    PressKey(&picker_, Qt::Key_Down);
    ASSERT_EQ(userChanges_.count(), 2);
    EXPECT_EQ(picker_.date(), QDate(2016, 7, 5));

    // Two digits typed into the day section give the 12th.
    TypeText(&picker_, "1");
    TypeText(&picker_, "2");
    EXPECT_EQ(picker_.date(), QDate(2016, 7, 12));
    EXPECT_EQ(userChanges_.last().at(0).toDate(), QDate(2016, 7, 12));
}

// Enter and leaving the picker announce the date again; only a real change counts, or Enter
// after "calcular" would withdraw the figures it is meant to save.
TEST_F(DatePickerTest, EnterLeavingOrRetypingTheSameDateRaiseNoUserChange) {
    PressKey(&picker_, Qt::Key_Return);
    PressKey(&picker_, Qt::Key_Enter);
    // Typing the same day as before leaves the date unchanged.
    TypeText(&picker_, "05");
    picker_.clearFocus();
    EXPECT_EQ(userChanges_.count(), 0);
    EXPECT_EQ(picker_.date(), QDate(2016, 7, 5));
}

TEST_F(DatePickerTest, ADayChosenInTheCalendarRaisesAUserChange) {
    // The arrow at the right end drops the calendar down.
    QTest::mouseClick(&picker_, Qt::LeftButton, {},
                      QPoint(picker_.width() - 6, picker_.height() / 2));
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // Keys go to the calendar's focused inner view, not to the calendar itself.
    QWidget* calendarView = picker_.calendarWidget()->focusWidget();
    ASSERT_NE(calendarView, nullptr);
    // Right moves the selection from the 5th to the 6th, and Return picks it and closes the
    // pop-up.
    PressKey(calendarView, Qt::Key_Right);
    PressKey(calendarView, Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(picker_.date(), QDate(2016, 7, 6));
    // At least one user change is required; only the last one has to carry the chosen date.
    ASSERT_GE(userChanges_.count(), 1);
    EXPECT_EQ(userChanges_.last().at(0).toDate(), QDate(2016, 7, 6));
}

TEST(DatePickerCalendarTest, TheCalendarDropsDownBelowThePickersRightEdge) {
    QWidget form;
    form.setGeometry(300, 100, 200, 60);
    auto* picker = new DatePicker(&form);
    picker->setGeometry(80, 10, 105, 23);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(picker, Qt::LeftButton, {},
                      QPoint(picker->width() - 6, picker->height() / 2));
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    const QRect shown = popup->geometry();
    const QRect pickerOnScreen(picker->mapToGlobal(QPoint(0, 0)), picker->size());
    // The pop-up is closed before the checks, so a failing expectation does not leave it open.
    popup->close();
    EXPECT_GT(shown.width(), pickerOnScreen.width());
    // The pop-up is wider than the picker and its right edge matches the picker's, so it reaches
    // out to the left.
    EXPECT_EQ(shown.right(), pickerOnScreen.right());
    EXPECT_GE(shown.top(), pickerOnScreen.bottom());
}

} // namespace
