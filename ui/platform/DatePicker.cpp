#include "ui/platform/DatePicker.h"

#include "core/Clock.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>

namespace {

bool WithoutCommandModifiers(const QKeyEvent* event) {
    return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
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
    }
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
