#include "ui/platform/DatePicker.h"

#include "core/Clock.h"

#include <QKeyEvent>

#include <algorithm>

DatePicker::DatePicker(QWidget* parent) : QDateEdit(ToQDate(Today()), parent) {
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    connect(this, &QDateEdit::dateChanged, this, [this](QDate date) {
        if (!settingFromProgram_) {
            emit userDateChanged(date);
        }
    });
}

void DatePicker::SetDate(QDate date) {
    dayDigits_.clear();
    typedDay_ = 0;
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
    const QString text = event->text();
    const bool digit = text.size() == 1 && text[0] >= u'0' && text[0] <= u'9' &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!digit) {
        dayDigits_.clear();
        typedDay_ = 0;
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (currentSection() == DaySection) {
        TypeDayDigit(text[0].digitValue());
        return;
    }
    dayDigits_.clear();
    QDateEdit::keyPressEvent(event);
    if (typedDay_ != 0) {
        ShowDay(date(), typedDay_);
    }
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
    dayDigits_.clear();
    typedDay_ = 0;
    QDateEdit::focusOutEvent(event);
}

void DatePicker::TypeDayDigit(int digit) {
    dayDigits_ += QChar(u'0' + digit);
    const int day = dayDigits_.toInt();
    // A first digit from 4 on is a whole day; otherwise a second digit may follow.
    const bool whole = dayDigits_.size() == 2 || day > 3;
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
