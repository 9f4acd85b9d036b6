/*
 * Exercises DatePicker, a date edit with a drop-down calendar, by sending real key and mouse
 * events to shown widgets and watching its userDateChanged signal. That signal must fire only for
 * a change the user makes, while QDateEdit's own dateChanged fires for any change. The fixture
 * shows and focuses a picker set to 5 July 2016 and spies on userDateChanged, so each test counts
 * only the changes it causes. Further tests cover the start date taken from the program's clock,
 * Tab order, where the calendar drops down, and the slash separator under several keyboard
 * layouts.
 */
#include "ui/platform/DatePicker.h"

#include "core/Clock.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DatePickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        picker_.SetDate(QDate(2016, 7, 5));
        picker_.show();
        // Key events reach the picker only once its window is active; a failed wait ends the test
        // here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&picker_));
        picker_.setFocus();
    }

    DatePicker picker_;
    // Built after picker_, because members initialise in declaration order, so the spy already
    // watches the SetDate in SetUp; that program-set date adds no entry.
    QSignalSpy userChanges_{&picker_, &DatePicker::userDateChanged};
};

TEST(DatePickerStartTest, StartsOnTodayOfTheProgramsClockWrittenDayMonthYear) {
    // The clock is replaced only while the picker is built and is reset straight after with an
    // empty function, so the picker has to take today's date in its constructor.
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
    // Both program sets really change the value (5 July to 31 August, then to 1 January), so
    // dateChanged fires twice while userDateChanged stays silent.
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
    PressKey(&picker_, Qt::Key_Up);
    ASSERT_EQ(userChanges_.count(), 1);
    // Up steps the day section by one here: 5 July becomes 6 July.
    EXPECT_EQ(userChanges_.at(0).at(0).toDate(), QDate(2016, 7, 6));

    // Back to the old value is a change too.
    PressKey(&picker_, Qt::Key_Down);
    ASSERT_EQ(userChanges_.count(), 2);
    EXPECT_EQ(picker_.date(), QDate(2016, 7, 5));

    // Typing 1 and then 2 into the day section replaces 05 with 12, which gives 12 July.
    TypeText(&picker_, "1");
    TypeText(&picker_, "2");
    EXPECT_EQ(picker_.date(), QDate(2016, 7, 12));
    EXPECT_EQ(userChanges_.last().at(0).toDate(), QDate(2016, 7, 12));
}

// Enter and leaving the picker announce the date again; only a real change counts, or Enter
// after "calcular" would withdraw the figures it is meant to save.
TEST_F(DatePickerTest, EnterLeavingOrRetypingTheSameDateRaiseNoUserChange) {
    // Both are sent because Qt reports the main Return key and the keypad Enter key as different
    // keys.
    PressKey(&picker_, Qt::Key_Return);
    PressKey(&picker_, Qt::Key_Enter);
    // Retyping 05 over the day writes back the date the picker already holds.
    TypeText(&picker_, "05");
    // Losing the focus makes the edit announce its value again, and that must not count either.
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
    // Keys go to the calendar's focus widget, its grid of days: Right moves 5 July to 6 July, and
    // Return takes that day and closes the pop-up.
    QWidget* calendarView = picker_.calendarWidget()->focusWidget();
    ASSERT_NE(calendarView, nullptr);
    PressKey(calendarView, Qt::Key_Right);
    PressKey(calendarView, Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(picker_.date(), QDate(2016, 7, 6));
    // At least one change is required, and the last one must carry 6 July.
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
    // The pop-up is closed before the checks, so no failing check can leave it open.
    popup->close();
    EXPECT_GT(shown.width(), pickerOnScreen.width());
    EXPECT_EQ(shown.right(), pickerOnScreen.right());
    EXPECT_GE(shown.top(), pickerOnScreen.bottom());
}

// The keys of "/" as Qt reports them under each keyboard layout: the separator counts by the
// character it types, and the Shift (or AltGr) held for it is no key of the date.
struct Key {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers held;
    // The character the event types; it is empty for a modifier key pressed on its own.
    QString text;
};
// A layout's name for the trace, and the events that type one slash under it.
struct SlashKeys {
    const char* layout;
    std::vector<Key> keys;
};

// Builds four events: the modifier goes down, the key goes down and up with the modifier (plus
// withKey) held and typing "/", then the modifier comes up with nothing held. For example,
// Held(Key_Alt, AltModifier, Key_Slash, ControlModifier) sends a slash held with Ctrl+Alt.
std::vector<Key> Held(Qt::Key modifierKey, Qt::KeyboardModifier modifier, Qt::Key key,
                      Qt::KeyboardModifiers withKey = {}) {
    const QString slash = QStringLiteral("/");
    return {{QEvent::KeyPress, modifierKey, modifier, {}},
            {QEvent::KeyPress, key, modifier | withKey, slash},
            {QEvent::KeyRelease, key, modifier | withKey, slash},
            {QEvent::KeyRelease, modifierKey, Qt::NoModifier, {}}};
}

TEST_F(DatePickerTest, ADateTypedWithSlashesComesOutAsTypedUnderEveryKeyboardLayout) {
    const SlashKeys layouts[]{
        {"US: its own key", {{QEvent::KeyPress, Qt::Key_Slash, {}, QStringLiteral("/")}}},
        {"keypad", {{QEvent::KeyPress, Qt::Key_Slash, Qt::KeypadModifier, QStringLiteral("/")}}},
        {"Spanish, Catalan, German: Shift+7",
         Held(Qt::Key_Shift, Qt::ShiftModifier, Qt::Key_Slash)},
        {"Shift+7 reported as the key 7", Held(Qt::Key_Shift, Qt::ShiftModifier, Qt::Key_7)},
        {"a layout with \"/\" on AltGr",
         Held(Qt::Key_AltGr, Qt::GroupSwitchModifier, Qt::Key_Slash)},
        {"AltGr on Windows, reported as Ctrl+Alt",
         Held(Qt::Key_Alt, Qt::AltModifier, Qt::Key_Slash, Qt::ControlModifier)},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.layout);
        // Each layout starts from 10 December 2026 with the day section selected, so typing begins
        // at the day.
        picker_.SetDate(QDate(2026, 12, 10));
        picker_.setSelectedSection(QDateTimeEdit::DaySection);
        // Types 10, a slash, 07, a slash, then 2027 with no slash after the year; every layout
        // must end on 10 July 2027.
        for (const QString& part :
             {QStringLiteral("10"), QStringLiteral("07"), QStringLiteral("2027")}) {
            TypeText(&picker_, part);
            if (part != QStringLiteral("2027")) {
                for (const Key& key : layout.keys) {
                    QKeyEvent event(key.type, key.key, key.held, key.text);
                    QApplication::sendEvent(&picker_, &event);
                }
            }
        }
        EXPECT_EQ(picker_.date(), QDate(2027, 7, 10));
        // Leaving the picker must keep the typed date, and focusing it again readies it for the
        // next layout.
        picker_.clearFocus();
        EXPECT_EQ(picker_.date(), QDate(2027, 7, 10));
        picker_.setFocus();
    }
}

// Alt+Down, Alt+Up and F4 drop the calendar down without changing the date; the arrows move
// through the days, Enter takes one, Esc leaves the date as it was.
TEST_F(DatePickerTest, AltDownOrF4OpensTheCalendarWhereEnterTakesADayAndEscTakesNone) {
    const struct {
        const char* keys;
        Qt::Key key;
        Qt::KeyboardModifiers held;
    } openings[]{
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
        {"Alt+Up", Qt::Key_Up, Qt::AltModifier},
        {"F4", Qt::Key_F4, Qt::NoModifier},
    };
    for (const auto& opening : openings) {
        for (const bool enter : {true, false}) {
            SCOPED_TRACE(std::string(opening.keys) + (enter ? ", Enter" : ", Esc"));
            picker_.SetDate(QDate(2016, 7, 5));
            // Cleared each round so the counts below see only this opening; SetDate itself adds
            // nothing.
            userChanges_.clear();
            // With the year selected, a plain Up or Down would step the year; the unchanged date
            // after opening shows Alt+Up and Alt+Down only open the calendar.
            picker_.setSelectedSection(QDateTimeEdit::YearSection);
            QTest::keyClick(&picker_, opening.key, opening.held);
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            EXPECT_TRUE(popup->isAncestorOf(picker_.calendarWidget()));
            EXPECT_EQ(picker_.date(), QDate(2016, 7, 5));
            QWidget* days = picker_.calendarWidget()->focusWidget();
            ASSERT_NE(days, nullptr);
            PressKey(days, Qt::Key_Right);
            PressKey(days, Qt::Key_Down);
            // Right then Down moves the calendar's selection from 5 to 6 to 13 July, while the
            // picker keeps 5 July until Enter.
            EXPECT_EQ(picker_.calendarWidget()->selectedDate(), QDate(2016, 7, 13));
            EXPECT_EQ(picker_.date(), QDate(2016, 7, 5));
            PressKey(days, enter ? Qt::Key_Return : Qt::Key_Escape);
            EXPECT_FALSE(popup->isVisible());
            // After either key no pop-up may stay active, so the next opening starts clean.
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            if (enter) {
                EXPECT_EQ(picker_.date(), QDate(2016, 7, 13));
                ASSERT_EQ(userChanges_.count(), 1);
                EXPECT_EQ(userChanges_.at(0).at(0).toDate(), QDate(2016, 7, 13));
            } else {
                EXPECT_EQ(picker_.date(), QDate(2016, 7, 5));
                EXPECT_EQ(userChanges_.count(), 0);
            }
        }
    }
}

} // namespace
