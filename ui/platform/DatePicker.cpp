#include "ui/platform/DatePicker.h"

#include "core/Clock.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

// Ctrl or Alt make a key a command; both together are AltGr on Windows, which types.
bool WithoutCommandModifiers(const QKeyEvent* event) {
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    return held == Qt::NoModifier || held == (Qt::ControlModifier | Qt::AltModifier);
}

bool IsDigitKey(const QKeyEvent* event) {
    const QString text = event->text();
    return text.size() == 1 && text[0] >= u'0' && text[0] <= u'9' && WithoutCommandModifiers(event);
}

// The separators of a date written on paper: 17/02/2027, 17-02-2027, 17.02.2027.
bool IsDateSeparatorKey(const QKeyEvent* event) {
    const QString text = event->text();
    return text.size() == 1 && (text[0] == u'/' || text[0] == u'-' || text[0] == u'.') &&
           WithoutCommandModifiers(event);
}

// Shift, AltGr and the like only change what the next key types: with many layouts "/" is
// Shift+7 (Spanish, German), and the Shift before it must not count as a key of its own.
bool IsModifierKey(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

// Alt+Down (or Alt+Up) and F4 drop the calendar down, as they do in a date picker on Windows
// and in Qt's combo boxes.
bool IsOpenCalendarKey(const QKeyEvent* event) {
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F4) {
        return held == Qt::NoModifier;
    }
    return (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) && held == Qt::AltModifier;
}

} // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(ToQDate(Today()), parent), shownDate_(date()) {
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    connect(this, &QDateEdit::dateChanged, this, [this](QDate date) {
        // Enter and leaving the picker announce the date again even when it stays the same.
        if (date == shownDate_) {
            return;
        }
        shownDate_ = date;
        if (!settingFromProgram_) {
            emit userDateChanged(date);
        }
    });
}

void DatePicker::SetDate(QDate date) {
    dayDigits_.clear();
    typedDay_ = 0;
    partEnteredByTyping_ = false;
    settingFromProgram_ = true;
    setDate(date);
    settingFromProgram_ = false;
}

void DatePicker::SetDate(CalendarDate date) {
    SetDate(ToQDate(date));
}

CalendarDate DatePicker::Date() const {
    return FromQDate(date());
}

QDate ToQDate(CalendarDate date) {
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

CalendarDate FromQDate(QDate date) {
    return MakeDate(date.year(), static_cast<unsigned>(date.month()),
                    static_cast<unsigned>(date.day()));
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    if (IsModifierKey(event)) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (IsOpenCalendarKey(event)) {
        event->accept();
        OpenCalendar();
        return;
    }
    if (IsDateSeparatorKey(event)) {
        event->accept();
        TypeSeparator();
        return;
    }
    if (!IsDigitKey(event)) {
        dayDigits_.clear();
        typedDay_ = 0;
        partEnteredByTyping_ = false;
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (currentSection() == DaySection) {
        TypeDayDigit(event->text()[0].digitValue());
    } else {
        TypeOtherDigit(event);
    }
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
    dayDigits_.clear();
    typedDay_ = 0;
    partEnteredByTyping_ = false;
    QDateEdit::focusOutEvent(event);
}

void DatePicker::TypeDayDigit(int digit) {
    dayDigits_ += QChar(u'0' + digit);
    const int day = dayDigits_.toInt();
    // A first digit from 4 on is a whole day; otherwise a second digit may follow.
    const bool whole = dayDigits_.size() == 2 || day > 3;
    partEnteredByTyping_ = false;
    if (!whole) {
        if (day >= 1) {
            ShowDay(date(), day);
        }
        return;
    }
    dayDigits_.clear();
    if (day < 1) {
        return; // "00" is no day
    }
    typedDay_ = day;
    ShowDay(date(), day);
    setSelectedSection(MonthSection);
    partEnteredByTyping_ = true;
}

void DatePicker::TypeOtherDigit(QKeyEvent* event) {
    dayDigits_.clear();
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    // Qt moves on by itself once the month is whole.
    partEnteredByTyping_ = currentSection() != before;
    if (typedDay_ != 0) {
        ShowDay(date(), typedDay_);
    }
}

void DatePicker::TypeSeparator() {
    if (partEnteredByTyping_) {
        partEnteredByTyping_ = false;
        return;
    }
    const Section section = currentSection();
    if (section == DaySection && !dayDigits_.isEmpty()) {
        // "1/": the day is 1, already on show.
        if (const int day = dayDigits_.toInt(); day >= 1) {
            typedDay_ = day;
        }
        dayDigits_.clear();
    }
    // A month of one digit that a second one could still follow ("1/") is taken as it stands.
    interpretText();
    if (section == DaySection) {
        setSelectedSection(MonthSection);
    } else if (section == MonthSection) {
        setSelectedSection(YearSection);
    }
    if (typedDay_ != 0) {
        ShowDay(date(), typedDay_);
    }
}

void DatePicker::ShowDay(QDate shown, int day) {
    const QDate wanted(shown.year(), shown.month(), std::min(day, shown.daysInMonth()));
    if (wanted != shown && wanted >= minimumDate() && wanted <= maximumDate()) {
        const Section section = currentSection();
        setDate(wanted);
        setSelectedSection(section);
    }
}

bool DatePicker::focusNextPrevChild(bool next) {
    return QWidget::focusNextPrevChild(next);
}

bool DatePicker::event(QEvent* event) {
    // The calendar drops down on a click on the arrow or from the keyboard.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
        WatchCalendarPopup();
    }
    return QDateEdit::event(event);
}

void DatePicker::WatchCalendarPopup() {
    if (watchedPopup_ != nullptr || !calendarPopup()) {
        return;
    }
    if (QCalendarWidget* calendar = calendarWidget()) {
        watchedPopup_ = calendar->window();
        watchedPopup_->installEventFilter(this);
        // The arrow keys move through the calendar without changing the date yet: Enter or a
        // click takes the day, Esc leaves the date as it was.
        disconnect(watchedPopup_, SIGNAL(newDateSelected(QDate)), this, SLOT(setDate(QDate)));
    }
}

void DatePicker::OpenCalendar() {
    if (!calendarPopup() || isReadOnly()) {
        return;
    }
    WatchCalendarPopup();
    dayDigits_.clear();
    typedDay_ = 0;
    partEnteredByTyping_ = false;
    // Qt drops the calendar down on a press on the arrow: the same press, where the arrow is.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow =
        style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this)
            .center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedPopup_ && event->type() == QEvent::Show) {
        AlignCalendarPopup(watchedPopup_);
    }
    return QDateEdit::eventFilter(watched, event);
}

void DatePicker::AlignCalendarPopup(QWidget* popup) const {
    // Qt has placed it below (or above) the picker's left edge; only the side changes.
    const QPoint rightEdge = mapToGlobal(QPoint(width(), 0));
    int x = rightEdge.x() - popup->width();
    const QScreen* screen = QGuiApplication::screenAt(rightEdge);
    if (screen == nullptr) {
        screen = this->screen();
    }
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        x = std::max(area.left(), std::min(x, area.x() + area.width() - popup->width()));
    }
    popup->move(x, popup->y());
}
