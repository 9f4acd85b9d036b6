/*
 * Implements DatePicker. SetDate sets settingFromProgram_ around each change the program makes, so
 * the dateChanged relay forwards only the user's changes as userDateChanged. ToQDate and FromQDate
 * convert between CalendarDate and QDate year, month and day.
 */
#include "ui/DatePicker.h"

#include "core/Clock.h"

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
    // setDate emits dateChanged within this call, through a direct connection to the picker
    // itself, so the flag covers exactly that emission.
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

bool DatePicker::focusNextPrevChild(bool next) {
    // Calling QWidget's version skips QDateEdit's own handling, which would step through the
    // date's sections.
    return QWidget::focusNextPrevChild(next);
}
