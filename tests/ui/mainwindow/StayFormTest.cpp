/*
 * Drives the main window's stay form the way a clerk would, with typed text, Enter, Tab, clicks
 * and calendar picks. It checks the quote the form calculates, the message boxes for refused
 * input, the arrivals list, and the rows written to the register file. Message-box answers and
 * modal-dialog scripts are queued on ops_ before the action that raises them, and the fake
 * printer_ records receipts. Every test starts from a running window with an establishment stored.
 * FillStay, Calcular and Guardar are then called in that order, because Guardar only saves while a
 * quote is shown.
 */
#include "printing/StayReceipt.h"
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/register/file/ShortLockWait.h"
#include "tests/support/ControlById.h"
#include "tests/support/UserInput.h"
#include "tests/ui/support/MainWindowFixture.h"
#include "ui/platform/DatePicker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>

#include <sqlite3.h>

#include <functional>

namespace {

using Row = std::vector<std::string>;

// Object names of the form's inputs, used with the fixture's Type, Edit, Picker and FindControl
// lookups.
constexpr const char* kReference = "referenceEdit";
constexpr const char* kName = "nameEdit";
constexpr const char* kPersons = "personsEdit";
constexpr const char* kArrival = "arrivalPicker";
constexpr const char* kDeparture = "departurePicker";

// What Figures returns when no quote is shown: one dash for each of the three amounts.
const QStringList kNoFigures{"-", "-", "-"};

// The control that has the focus, or the one whose part has it.
bool HasFocus(QWidget* control) {
    QWidget* focused = QApplication::focusWidget();
    // When a picker's inner editor holds the focus, the picker counts as focused, through
    // isAncestorOf.
    return focused != nullptr && (focused == control || control->isAncestorOf(focused));
}

class StayFormTest : public MainWindowTest {
  protected:
    // The test that holds the register's lock on purpose sees the insert fail after a moment.
    const ShortLockWait shortLockWait_;

    void SetUp() override {
        StoreEstablishment();
        Start();
    }

    void Calcular() { Click(Button("calcularButton")); }
    void Guardar() { Click(Button("guardarButton")); }
    void PressEnterIn(const ControlKey& control) {
        PressKey(FindControl<QWidget>(window_.get(), control), Qt::Key_Return);
    }

    // A quote counts as shown when the amounts are filled and Guardar is enabled and is the
    // default button in place of Calcular. This is what lets a second Enter save.
    bool QuoteShown() {
        return Figures() != kNoFigures && Button("guardarButton")->isEnabled() &&
               Button("guardarButton")->isDefault() && !Button("calcularButton")->isDefault();
    }
    // The opposite state: no figures, Guardar disabled and Calcular the default button.
    bool NoQuoteShown() {
        return Figures() == kNoFigures && !Button("guardarButton")->isEnabled() &&
               Button("calcularButton")->isDefault();
    }
};

TEST_F(StayFormTest, TheRoadOfOneStayFromTheFormToTheListAndTheFile) {
    Type(kReference, "A-17");
    Type(kName, "Peña");
    Type(kPersons, "2");

    // Enter calculates first...
    PressEnterIn(kPersons);
    // 05/07 to 12/07 is 7 nights, and 7 × 2 persons × 2.00 = 28.00. The tax on that is 2.80,
    // giving 30.80, shown with a comma.
    EXPECT_EQ(Label("nightsLabel")->text(), "7 dias");
    EXPECT_EQ(Figures(), QStringList({"28,00", "2,80", "30,80"}));
    EXPECT_TRUE(QuoteShown());

    // ...then saves.
    PressEnterIn(kPersons);
    EXPECT_TRUE(ops_.Boxes().empty());
    EXPECT_EQ(ListRows(), std::vector<QStringList>(
                              {{"1", "A-17", "Peña", "05/07/2016", "12/07/2016", "2", "30,80"}}));
    // File columns: id, reference, name, ISO arrival and departure, persons, rate, gross, tax,
    // total. Numbers are stored with a point.
    EXPECT_EQ(FileRows(),
              std::vector<Row>({{"1", "A-17",
                                 "Pe\xF1"
                                 "a",
                                 "2016-07-05", "2016-07-12", "2", "2.0", "28.0", "2.8", "30.8"}}));

    // Cleared for the next guest of the group: persons, dates and nights stay.
    EXPECT_EQ(Edit(kReference)->text(), "");
    EXPECT_EQ(Edit(kName)->text(), "");
    EXPECT_EQ(Edit(kPersons)->text(), "2");
    EXPECT_EQ(Picker(kArrival)->text(), "05/07/2016");
    EXPECT_EQ(Picker(kDeparture)->text(), "12/07/2016");
    EXPECT_EQ(Label("nightsLabel")->text(), "7 dias");
    EXPECT_TRUE(NoQuoteShown());
    // The focus is back in the reference field, ready for the next guest.
    EXPECT_TRUE(HasFocus(Edit(kReference)));

    // With persons and dates kept, Enter in the empty reference only calculates; the file still
    // holds a single row.
    PressEnterIn(kReference);
    EXPECT_EQ(Figures(), QStringList({"28,00", "2,80", "30,80"}));
    EXPECT_EQ(FileRows().size(), 1u);
}

TEST_F(StayFormTest, OnlyAStayArrivingTodayRefreshesTheListForTheDateAsItIsNow) {
    // Another program adds an arrival of today after the window has started.
    RawExecute("datos.nxd", "INSERT INTO base (ref,nombre,llegada,salida,pax,total) VALUES "
                            "('O-1','Otro','2016-07-05','2016-07-07','1','4.4')");

    FillStay("B-1", "Bea", "1");
    PressKey(Picker(kArrival), Qt::Key_Up); // 06/07/2016
    Calcular();
    Guardar();
    EXPECT_EQ(FileRows().size(), 2u);
    EXPECT_TRUE(ListRows().empty()) << "a stay arriving tomorrow leaves the list as it was";

    // Past midnight the same arrival date is today's.
    SetToday(MakeDate(2016, 7, 6));
    FillStay("C-1", "Carla", "1");
    Calcular();
    Guardar();
    // Dates: 06/07 to 12/07 is 6 nights, 6 × 1 × 2.00 = 12.00 plus 1.20 tax, so 13.20. The list
    // now holds the arrivals of 06/07 read from the file, B-1 and C-1. O-1 has id 1 and arrival
    // 05/07, so it is not listed.
    EXPECT_EQ(ListRows(), std::vector<QStringList>(
                              {{"2", "B-1", "Bea", "06/07/2016", "12/07/2016", "1", "13,20"},
                               {"3", "C-1", "Carla", "06/07/2016", "12/07/2016", "1", "13,20"}}));
}

TEST_F(StayFormTest, RefusedInputShowsItsMessageAndMovesTheFocusOnlyForPersons) {
    // Each case is one set of inputs; a null text means the input is accepted.
    struct Case {
        const char* persons;
        const char* arrival; // DDMMYYYY
        const char* departure;
        const char* text;
        const char* caption;
        bool focusPersons;
    };
    const char* kPersonsMissing = "Ingresar número de personas. No puede estar en blanco.";
    const char* kPersonsCaption = "Error numero de personas";
    const char* kDatesCaption = "Error en las fechas";
    const char* kDatesNotOrdered = "Error en las fechas. Por favor seleccionar fechas correctas.";
    // Both 0 and a number too long to hold get the missing-persons text, while 1000 gets the
    // maximum text. Equal or reversed dates are out of order. 01/07 to 29/12 is 181 nights, one
    // over the limit, and an arrival of 30/06 is before the earliest allowed date. The last case,
    // 999 persons over exactly 180 nights, sits at both limits and is accepted.
    const Case cases[]{
        {"", "05072016", "12072016", kPersonsMissing, kPersonsCaption, true},
        {"0", "05072016", "12072016", kPersonsMissing, kPersonsCaption, true},
        {"99999999999", "05072016", "12072016", kPersonsMissing, kPersonsCaption, true},
        {"1000", "05072016", "12072016", "Número de personas máximo 999.", kPersonsCaption, true},
        {"2", "05072016", "05072016", kDatesNotOrdered, kDatesCaption, false},
        {"2", "05072016", "04072016", kDatesNotOrdered, kDatesCaption, false},
        {"2", "01072016", "29122016",
         "Error en las fechas. El rango no puede ser mayor de 180 días.", kDatesCaption, false},
        {"2", "30062016", "01072016", "Fecha llegada tiene que ser mínimo 01/07/2016. ",
         kDatesCaption, false},
        {"999", "01072016", "28122016", nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        const std::size_t boxesBefore = ops_.Boxes().size();
        // All three inputs are retyped in every case, which withdraws the quote left by an earlier
        // accepted calculation before the no-quote check.
        Retype(kPersons, c.persons);
        TypeDate(kArrival, c.arrival);
        TypeDate(kDeparture, c.departure);
        ASSERT_TRUE(NoQuoteShown()) << c.persons << " " << c.arrival << " " << c.departure;
        const QString nights = Label("nightsLabel")->text();
        // A box answer is queued only for refused cases; the accepted case must raise no box.
        if (c.text != nullptr) {
            ops_.QueueBoxAnswer(BoxAnswer::Ok);
        }
        Calcular();

        if (c.text == nullptr) {
            EXPECT_EQ(ops_.Boxes().size(), boxesBefore);
            EXPECT_EQ(Label("nightsLabel")->text(), "180 dias");
            EXPECT_TRUE(QuoteShown());
            continue;
        }
        ASSERT_EQ(ops_.Boxes().size(), boxesBefore + 1) << c.text;
        const auto& box = ops_.Boxes().back();
        EXPECT_EQ(box.text, QString::fromUtf8(c.text));
        EXPECT_EQ(box.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(box.style, BoxStyle::Plain);
        EXPECT_EQ(box.owner, window_.get());
        // Persons errors move the focus into the persons field, while date errors leave it on the
        // Calcular button that was clicked.
        EXPECT_TRUE(HasFocus(c.focusPersons ? static_cast<QWidget*>(Edit(kPersons))
                                            : Button("calcularButton")))
            << c.text;
        EXPECT_TRUE(NoQuoteShown()) << c.text;
        // A refused calculation leaves the nights label as it was before Calcular.
        EXPECT_EQ(Label("nightsLabel")->text(), nights) << c.text;
    }
    // No case saves; the accepted one only calculates.
    EXPECT_TRUE(FileRows().empty());
}

TEST_F(StayFormTest, ThePersonsFieldTakesDigitsOnly) {
    Type(kPersons, "a1-2 3+x4");
    // Letters, signs and spaces are dropped as they are typed, and the digits stay in their order.
    EXPECT_EQ(Edit(kPersons)->text(), "1234");
}

TEST_F(StayFormTest, ReferenceAndNameRequirementsFocusTheEmptyFieldBeforeTheirMessage) {
    const char* kReferenceText = "El campo obligatorio \"Referencia\" está vacío. Para guardar "
                                 "registros sin referencia cambiar Ajustes.";
    const char* kNameText = "El campo obligatorio \"Nombre\" está vacío. Para guardar registros "
                            "sin nombre cambiar Ajustes.";
    struct Case {
        const char* name;
        SettingsValues settings;
        std::vector<QString> removed; // keys not stored at all
        const char* ref;
        const char* guest;
        const char* focused; // the field focused when the box shows; none: saved without a box
        const char* text;
        const char* caption;
    };
    // The reference is checked before the name. A missing req_referencia key still means required,
    // while a stored 0 waives the requirement. A single space counts as text and is saved.
    const Case cases[]{
        {"both empty: the reference first",
         {},
         {},
         "",
         "",
         kReference,
         kReferenceText,
         "Referencia requerida"},
        {"name empty", {}, {}, "A-1", "", kName, kNameText, "Nombre requerido"},
        {"reference not stored: required",
         {},
         {"req_referencia"},
         "",
         "Ana",
         kReference,
         kReferenceText,
         "Referencia requerida"},
        {"reference not required",
         {{"req_referencia", 0}},
         {},
         "",
         "Ana",
         nullptr,
         nullptr,
         nullptr},
        {"name not required", {{"req_nombre", 0}}, {}, "A-2", "", nullptr, nullptr, nullptr},
        {"spaces are text", {}, {}, " ", " ", nullptr, nullptr, nullptr},
    };
    std::vector<Row> expectedRows;
    for (const Case& c : cases) {
        // Settings are stored afresh for each case so that one case's waiver does not carry into
        // the next.
        StoreEstablishment();
        StoreSettings(c.settings);
        for (const QString& key : c.removed) {
            RawSettings().remove("Settings/" + key);
        }
        FillStay(QString::fromUtf8(c.ref), QString::fromUtf8(c.guest), "2");
        Calcular();
        QWidget* focusedAtBox = nullptr;
        if (c.focused != nullptr) {
            // The handler records the focus at the moment the box is shown, proving the empty
            // field is focused before the message appears.
            ops_.QueueBoxHandler([&](const ScriptedDialogOps::Box&) {
                focusedAtBox = QApplication::focusWidget();
                return BoxAnswer::Ok;
            });
        }
        const std::size_t boxesBefore = ops_.Boxes().size();
        Guardar();

        if (c.focused == nullptr) {
            EXPECT_EQ(ops_.Boxes().size(), boxesBefore) << c.name;
            // Ids run 1, 2, 3 in the order accepted cases save; refused cases add no row.
            expectedRows.push_back({std::to_string(expectedRows.size() + 1), c.ref, c.guest,
                                    "2016-07-05", "2016-07-12", "2", "2.0", "28.0", "2.8", "30.8"});
            EXPECT_EQ(FileRows(), expectedRows) << c.name;
            continue;
        }
        ASSERT_EQ(ops_.Boxes().size(), boxesBefore + 1) << c.name;
        EXPECT_EQ(focusedAtBox, Edit(c.focused)) << c.name;
        EXPECT_EQ(ops_.Boxes().back().text, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(ops_.Boxes().back().caption, QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(ops_.Boxes().back().style, BoxStyle::Plain) << c.name;
        EXPECT_EQ(FileRows(), expectedRows) << c.name;
        // A refused save keeps the quote, so the clerk can fill the field and save without
        // recalculating.
        EXPECT_TRUE(QuoteShown()) << c.name;
    }
}

TEST_F(StayFormTest, AChangeOfPersonsOrOfADateWithdrawsTheFiguresEvenBackToTheSameValue) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool withdraws;
    };
    // A change to persons or a date withdraws the quote, even when it ends on the same value.
    // Typing in the reference or the name keeps it.
    const Case cases[]{
        {"persons retyped with the same number", [&] { Type(kPersons, "2"); }, true},
        {"arrival one day on", [&] { PressKey(Picker(kArrival), Qt::Key_Up); }, true},
        {"departure one day back and on again",
         [&] {
             PressKey(Picker(kDeparture), Qt::Key_Down);
             PressKey(Picker(kDeparture), Qt::Key_Up);
         },
         true},
        {"reference typed", [&] { Type(kReference, "B"); }, false},
        {"name typed", [&] { Type(kName, "Bea"); }, false},
    };
    FillStay("A-1", "Ana", "2");
    for (const Case& c : cases) {
        // Every case first recalculates, so it starts from a shown quote.
        Calcular();
        ASSERT_TRUE(QuoteShown()) << c.name;
        const QString nights = Label("nightsLabel")->text();
        // Both pickers take the focus before each change. The reference and name cases show that
        // this move alone leaves the quote in place.
        Picker(kArrival)->setFocus();
        Picker(kDeparture)->setFocus();
        c.change();
        EXPECT_EQ(NoQuoteShown(), c.withdraws) << c.name;
        EXPECT_EQ(QuoteShown(), !c.withdraws) << c.name;
        EXPECT_EQ(Label("nightsLabel")->text(), nights) << c.name;
    }
}

TEST_F(StayFormTest, AFailedInsertKeepsTheFormAndTheRetrySavesOneStay) {
    FillStay("A-1", "Ana", "2");
    Calcular();
    // Another program holds the register's write lock.
    sqlite3* other = nullptr;
    // A second connection running BEGIN IMMEDIATE takes the write lock, so the window's insert
    // waits the shortened time and then fails.
    ASSERT_EQ(sqlite3_open("datos.nxd", &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    Guardar();
    ASSERT_EQ(ops_.Boxes().size(), 1u);
    // SQLite's error text is shown as it is, with an empty caption, as a warning owned by the
    // window.
    EXPECT_EQ(ops_.Boxes()[0].text, "database is locked");
    EXPECT_EQ(ops_.Boxes()[0].caption, "");
    EXPECT_EQ(ops_.Boxes()[0].style, BoxStyle::Warning);
    EXPECT_EQ(ops_.Boxes()[0].owner, window_.get());
    EXPECT_EQ(Edit(kReference)->text(), "A-1");
    EXPECT_EQ(Edit(kName)->text(), "Ana");
    EXPECT_EQ(Edit(kPersons)->text(), "2");
    // The form and its quote survive the failure, so the save can be retried.
    EXPECT_EQ(Figures(), QStringList({"28,00", "2,80", "30,80"}));
    EXPECT_TRUE(QuoteShown());
    EXPECT_TRUE(ListRows().empty());

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // With the lock released, Enter in the name saves because Guardar is still the default. No new
    // box appears and one row with id 1 is written.
    PressEnterIn(kName);
    EXPECT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_EQ(FileRows(), std::vector<Row>({{"1", "A-1", "Ana", "2016-07-05", "2016-07-12", "2",
                                             "2.0", "28.0", "2.8", "30.8"}}));
    EXPECT_EQ(ListRows().size(), 1u);
    EXPECT_TRUE(NoQuoteShown());
}

TEST_F(StayFormTest, TheReceiptIsPrintedOnSaveOnlyWhenImprimirIsOne) {
    const ReceiptTexts expected = BuildReceiptTexts(
        {"A-17", "Peña", "05/07/2016", "12/07/2016", "7", "2", "28,00", "2,80", "30,80"});
    const struct {
        QVariant imprimir; // invalid: not stored
        bool prints;
    } cases[]{{1, true}, {QVariant(), true}, {0, false}, {2, false}};
    for (const auto& c : cases) {
        StoreEstablishment();
        QSettings raw = RawSettings();
        if (c.imprimir.isValid()) {
            raw.setValue("Settings/imprimir", c.imprimir);
        } else {
            raw.remove("Settings/imprimir");
        }
        // The value is synced to disk before the save, so Guardar finds this case's setting.
        raw.sync();
        const std::size_t printedBefore = printer_.Printouts().size();
        FillStay("A-17", "Peña", "2");
        Calcular();
        Guardar();
        ASSERT_EQ(printer_.Printouts().size(), printedBefore + (c.prints ? 1 : 0))
            << c.imprimir.toString().toStdString();
        if (!c.prints) {
            continue;
        }
        const FakePrintout& printout = *printer_.Printouts().back();
        EXPECT_EQ(printout.documentName, "Factura");
        QStringList texts;
        for (const FakeDraw& draw : printout.draws) {
            texts << draw.text;
        }
        // The receipt's draws are searched for the expected body and total line rather than
        // compared in order.
        EXPECT_TRUE(texts.contains(expected.body));
        EXPECT_TRUE(texts.contains(expected.totalLine));
        EXPECT_TRUE(printout.closed);
    }
}

TEST_F(StayFormTest, FiguresAndTheReceiptUseTheLocalesSeparatorWhileTheFileAlwaysHasAPoint) {
    // With a US English locale the figures and the receipt use a point, and the file keeps 30.8
    // with a point.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    StoreSettings({{"imprimir", 1}});
    FillStay("A-1", "Ana", "2");
    Calcular();
    EXPECT_EQ(Figures(), QStringList({"28.00", "2.80", "30.80"}));
    Guardar();
    ASSERT_EQ(printer_.Printouts().size(), 1u);
    QStringList texts;
    for (const FakeDraw& draw : printer_.Printouts()[0]->draws) {
        texts << draw.text;
    }
    EXPECT_TRUE(texts.contains("\rTOTAL:   30.80"));
    EXPECT_EQ(FileRows().at(0).at(9), "30.8");
    EXPECT_EQ(ListRows().at(0).at(6), "30,80") << "the list shows the register's own form";
}

// A stay's rate and amounts belong together: closing Ajustes with "Aceptar" withdraws the
// figures, as a change of persons does, and the next calculation uses the new rate;
// "Cancelar" leaves them as they are.
TEST_F(StayFormTest, AceptarInAjustesWithdrawsTheFiguresSoTheStoredRateMatchesTheAmounts) {
    FillStay("A-1", "Ana", "2");
    PressEnterIn(kPersons);
    ASSERT_TRUE(QuoteShown());
    QAbstractButton* ajustes = ControlById<QAbstractButton>(window_.get(), 32779);

    ops_.QueueModalScript([](QDialog& settings) {
        // Both runs make the same combo change; only the button that closes the dialog differs.
        ControlById<QComboBox>(&settings, 1028)->setCurrentIndex(16);
        ClickCancel(settings);
    });
    Click(ajustes);
    EXPECT_TRUE(QuoteShown());
    EXPECT_EQ(Figures(), QStringList({"28,00", "2,80", "30,80"}));

    ops_.QueueModalScript([](QDialog& settings) {
        ControlById<QComboBox>(&settings, 1028)->setCurrentIndex(16);
        ClickOk(settings);
    });
    Click(ajustes);
    EXPECT_TRUE(NoQuoteShown());
    // The new rate, 0.50, shows in the label at once, while the figures are withdrawn.
    EXPECT_EQ(Label("rateLabel")->text(), "0,50 €");

    // Enter calculates with the new rate, then saves.
    PressEnterIn(kName);
    // 7 nights × 2 persons × 0.50 = 7.00, with 0.70 tax, for 7.70 in total; the file stores a rate
    // of 0.5.
    EXPECT_EQ(Figures(), QStringList({"7,00", "0,70", "7,70"}));
    PressEnterIn(kName);
    EXPECT_EQ(FileRows(), std::vector<Row>({{"1", "A-1", "Ana", "2016-07-05", "2016-07-12", "2",
                                             "0.5", "7.0", "0.7", "7.7"}}));
}

// The clerk's keyboard road: after "calcular", Enter saves from every input of the form and
// after a click on "calcular"; a departure typed or picked last is calculated by the first
// Enter and saved by the second. Each time exactly one stay is stored, its receipt printed
// once, and the focus is back in the reference for the next guest.
TEST_F(StayFormTest, EnterAfterCalcularSavesOneStayFromEveryInputOfTheForm) {
    StoreSettings({{"imprimir", 1}});
    // A click into the control with the mouse, on its text (left of a picker's arrow).
    const auto clickInto = [&](const char* id) {
        QWidget* control = FindControlByName(window_.get(), id);
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(8, control->height() / 2));
        ASSERT_TRUE(HasFocus(control)) << id;
    };
    // Builds one case's preparation: calculate with Enter in persons, then click into the given
    // control. id is captured by value because the returned lambda is kept in the case table.
    const auto calculatedThenInto = [&](const char* id) {
        return [&, id] {
            PressEnterIn(kPersons);
            ASSERT_TRUE(QuoteShown());
            clickInto(id);
        };
    };
    const struct {
        const char* name;
        std::function<void()> prepare;
    } cases[]{
        {"calculated, then in the reference", calculatedThenInto(kReference)},
        {"calculated, then in the name", calculatedThenInto(kName)},
        {"calculated, then in the persons", calculatedThenInto(kPersons)},
        {"calculated, then in the arrival", calculatedThenInto(kArrival)},
        {"calculated, then in the departure", calculatedThenInto(kDeparture)},
        {"calcular clicked with the mouse",
         [&] {
             Calcular();
             ASSERT_TRUE(HasFocus(Button("calcularButton")));
         }},
        {"departure typed last",
         [&] {
             PressKey(Edit(kPersons), Qt::Key_Tab);
             PressKey(Picker(kArrival), Qt::Key_Tab);
             TypeText(Picker(kDeparture), "14/07/2016");
         }},
        {"departure picked in the calendar",
         [&] {
             DatePicker* departure = Picker(kDeparture);
             // A click 6 pixels from the right edge lands on the picker's arrow and opens its
             // calendar popup.
             QTest::mouseClick(departure, Qt::LeftButton, {},
                               QPoint(departure->width() - 6, departure->height() / 2));
             QWidget* calendarView = departure->calendarWidget()->focusWidget();
             ASSERT_NE(calendarView, nullptr);
             // Right moves the calendar one day on and Return picks that day; the popup must then
             // be closed.
             PressKey(calendarView, Qt::Key_Right);
             PressKey(calendarView, Qt::Key_Return);
             ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
         }},
    };
    for (const auto& c : cases) {
        const std::size_t stored = FileRows().size();
        const std::size_t printed = printer_.Printouts().size();
        FillStay("E-1", "Eva", "2");
        c.prepare();
        // Where a quote is already shown, the first Enter saves and the second, in the cleared
        // reference, only calculates. Otherwise the first calculates and the second saves. Either
        // way one row and one printout result.
        for (int press = 0; press < 2; ++press) {
            PressKey(QApplication::focusWidget(), Qt::Key_Return);
        }
        EXPECT_TRUE(ops_.Boxes().empty()) << c.name;
        EXPECT_EQ(FileRows().size(), stored + 1) << c.name;
        EXPECT_EQ(printer_.Printouts().size(), printed + 1) << c.name;
        EXPECT_TRUE(HasFocus(Edit(kReference))) << c.name;
    }
}

// Dates typed as written on paper, the clerk going from field to field with Tab: the pickers
// hold the typed dates, nothing lands in another field, and the stay is stored with them.
TEST_F(StayFormTest, DatesTypedAsWrittenOnPaperAreTheDatesStored) {
    const struct {
        const char* arrival;
        const char* departure;
    } cases[]{
        {"17/02/2027", "21/02/2027"},
        {"17-02-2027", "21-02-2027"},
        {"17.02.2027", "21.02.2027"},
        {"17022027", "21022027"},
    };
    // Every case saves, so this count is the expected number of file rows.
    std::size_t stays = 0;
    for (const auto& c : cases) {
        FillStay("F-1", "Fe", "2");
        PressKey(Edit(kPersons), Qt::Key_Tab);
        TypeText(Picker(kArrival), c.arrival);
        PressKey(Picker(kArrival), Qt::Key_Tab);
        TypeText(Picker(kDeparture), c.departure);

        EXPECT_TRUE(HasFocus(Picker(kDeparture))) << c.arrival;
        EXPECT_EQ(Picker(kArrival)->text(), "17/02/2027") << c.arrival;
        EXPECT_EQ(Picker(kDeparture)->text(), "21/02/2027") << c.departure;
        EXPECT_EQ(Edit(kReference)->text(), "F-1") << c.arrival;
        EXPECT_EQ(Edit(kName)->text(), "Fe") << c.arrival;
        EXPECT_EQ(Edit(kPersons)->text(), "2") << c.arrival;

        PressKey(Picker(kDeparture), Qt::Key_Return);
        EXPECT_EQ(Label("nightsLabel")->text(), "4 dias") << c.arrival;
        PressKey(Picker(kDeparture), Qt::Key_Return);
        ++stays;
        EXPECT_TRUE(ops_.Boxes().empty()) << c.arrival;
        const std::vector<Row> rows = FileRows();
        ASSERT_EQ(rows.size(), stays) << c.arrival;
        EXPECT_EQ(rows.back().at(3), "2027-02-17") << c.arrival;
        EXPECT_EQ(rows.back().at(4), "2027-02-21") << c.arrival;
    }
}

// "Tarifas" ticked in Ajustes: the label shows today's rate of the law, "calcular" charges every
// night under its own period and "guardar" stores the arrival night's rate. What is stored is
// never recomputed.
TEST_F(StayFormTest, TheRatesOfTheLawFollowTheSettingAfterAceptar) {
    // Today is set before any check, so the rate label and the stays refer to 2026.
    SetToday(MakeDate(2026, 7, 10));
    // The check box is clicked only when its state differs, so the call sets the state rather than
    // toggling it; the dialog is closed with Aceptar.
    const auto setRatesBox = [this](bool ticked) {
        ops_.QueueModalScript([ticked](QDialog& settings) {
            QCheckBox* rates = ControlById<QCheckBox>(&settings, 1043);
            if (rates->isChecked() != ticked) {
                Click(rates);
            }
            ClickOk(settings);
        });
        Click(ControlById<QAbstractButton>(window_.get(), 32779));
    };
    // Dates are typed before FillStay. The figures are read before Guardar because a save clears
    // them.
    const auto saveStay = [this](const QString& ref, const QString& arrival,
                                 const QString& departure) {
        TypeDate(kArrival, arrival);
        TypeDate(kDeparture, departure);
        FillStay(ref, "Ana", "2");
        Calcular();
        const QStringList figures = Figures();
        Guardar();
        return figures;
    };
    EXPECT_EQ(Label("rateLabel")->text(), "2,00 €");
    EXPECT_EQ(saveStay("A", "10072026", "17072026"), QStringList({"28,00", "2,80", "30,80"}));

    setRatesBox(true);
    EXPECT_EQ(StoredSettings().at("Tarifas").toInt(), 1);
    EXPECT_EQ(Label("rateLabel")->text(), "4,00 €");
    // 4.00 × 7 nights × 2 persons = 56.00, with 5.60 tax, for 61.60 in total.
    EXPECT_EQ(saveStay("B", "10072026", "17072026"), QStringList({"56,00", "5,60", "61,60"}));
    // A stay of 2017 is charged, and stored, at the rates of 2017.
    EXPECT_EQ(saveStay("C", "10072017", "17072017"), QStringList({"28,00", "2,80", "30,80"}));

    setRatesBox(false);
    EXPECT_EQ(Label("rateLabel")->text(), "2,00 €");
    EXPECT_EQ(saveStay("D", "10072026", "17072026"), QStringList({"28,00", "2,80", "30,80"}));

    // Each row keeps the rate in force when it was saved: A and D at 2.0, B at 4.0, and C at the
    // 2017 rate of 2.0.
    EXPECT_EQ(FileRows(),
              std::vector<Row>({
                  {"1", "A", "Ana", "2026-07-10", "2026-07-17", "2", "2.0", "28.0", "2.8", "30.8"},
                  {"2", "B", "Ana", "2026-07-10", "2026-07-17", "2", "4.0", "56.0", "5.6", "61.6"},
                  {"3", "C", "Ana", "2017-07-10", "2017-07-17", "2", "2.0", "28.0", "2.8", "30.8"},
                  {"4", "D", "Ana", "2026-07-10", "2026-07-17", "2", "2.0", "28.0", "2.8", "30.8"},
              }));
}

TEST_F(StayFormTest, TabGoesThroughTheFormInOrderAndOnToTheList) {
    FillStay("A-1", "Ana", "2");
    Calcular();
    // The walk starts in the reference and must wrap back to it after the arrivals list.
    Edit(kReference)->setFocus();
    const char* const order[]{kReference,      kName,          kPersons,
                              kArrival,        kDeparture,     "calcularButton",
                              "guardarButton", "arrivalsList", kReference};
    for (const char* id : order) {
        QWidget* control = FindControlByName(window_.get(), id);
        EXPECT_TRUE(HasFocus(control)) << id;
        // In a date picker Tab first walks through day, month and year.
        for (int presses = 0; presses < 3 && HasFocus(control); ++presses) {
            // Tab goes to whatever holds the focus, which inside a picker is its inner part rather
            // than the picker itself.
            PressKey(QApplication::focusWidget(), Qt::Key_Tab);
        }
    }
}

} // namespace
