#pragma once

#include "core/Dates.h"

#include <QDateEdit>

// A date picker: the date written dd/MM/yyyy, a calendar that drops down below its right edge,
// today's date (from the program's clock) when created. userDateChanged is raised when the user
// changes the date (typing, arrow keys, the calendar), never by SetDate, and never when the
// date stays what it was (Enter, leaving the picker).
class DatePicker : public QDateEdit {
    Q_OBJECT
  public:
    explicit DatePicker(QWidget* parent = nullptr);

    // Sets the date from the program: no userDateChanged.
    void SetDate(QDate date);
    void SetDate(CalendarDate date);

    CalendarDate Date() const;

  protected:
    // Days are typed whole whatever month is on show, so a date typed day first comes out as
    // typed: 31/10 typed over a September date, 30/03 over a February one, 29/02/2016 over
    // 2015. Qt alone would cut the day to the month on show (30/10) or take "3" as the whole
    // day (03/03). A day the month lacks shows as its last day until the month is typed.
    // "/", "-" and "." typed as on paper go on to the next part of the date and never leave
    // the picker, whatever keys type them. Alt+Down and F4 drop the calendar down.
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // Tab leaves the picker for the next control, as it does with a date picker on Windows,
    // instead of walking through day, month and year first.
    bool focusNextPrevChild(bool next) override;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  signals:
    void userDateChanged(QDate date);

  private:
    // Program code sets the date with SetDate only.
    using QDateEdit::setDate;

    void TypeDayDigit(int digit);
    void TypeOtherDigit(QKeyEvent* event);
    void TypeSeparator();
    // The date with the day the clerk typed, or the month's last day when it lacks that day.
    void ShowDay(QDate date, int day);
    // The calendar, once it exists, opens aligned to the picker's right edge.
    void WatchCalendarPopup();
    void OpenCalendar();
    void AlignCalendarPopup(QWidget* popup) const;

    bool settingFromProgram_ = false;
    QDate shownDate_;   // the date last shown, to tell a real change from a repeated one
    QString dayDigits_; // digits typed so far into the day
    int typedDay_ = 0;  // the day typed last, kept while month and year are typed; 0: none
    // The part with the cursor was reached by typing the previous part whole, so a separator
    // typed now only confirms the move ("17/02": the "/" after 17).
    bool partEnteredByTyping_ = false;
    QWidget* watchedPopup_ = nullptr;
};

QDate ToQDate(CalendarDate date);
CalendarDate FromQDate(QDate date);
