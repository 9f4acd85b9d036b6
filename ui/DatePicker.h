#pragma once

#include "core/Dates.h"

#include <QDateEdit>

// A date picker: the date written dd/MM/yyyy, a calendar that drops down, today's date (from
// the program's clock) when created. userDateChanged is raised by every change the user makes
// (typing, arrow keys, the calendar), never by SetDate.
class DatePicker : public QDateEdit {
    Q_OBJECT
  public:
    explicit DatePicker(QWidget* parent = nullptr);

    // Sets the date from the program: no userDateChanged.
    void SetDate(QDate date);
    void SetDate(CalendarDate date);

    CalendarDate Date() const;

  protected:
    // Tab leaves the picker for the next control, as it does with a date picker on Windows,
    // instead of walking through day, month and year first.
    bool focusNextPrevChild(bool next) override;

  signals:
    void userDateChanged(QDate date);

  private:
    // Program code sets the date with SetDate only.
    using QDateEdit::setDate;

    bool settingFromProgram_ = false;
};

QDate ToQDate(CalendarDate date);
CalendarDate FromQDate(QDate date);
