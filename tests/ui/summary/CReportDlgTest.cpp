#include "ui/summary/CReportDlg.h"

#include "core/Clock.h"
#include "printing/StayReceipt.h"
#include "register/file/ArrivalIndex.h"
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/support/ControlById.h"
#include "tests/support/ControlKey.h"
#include "tests/support/DialogUnitsInPixels.h"
#include "tests/support/FakePrintPage.h"
#include "tests/support/ShownText.h"
#include "tests/support/UserInput.h"
#include "tests/ui/support/PrintedReceipt.h"
#include "tests/ui/support/StoredStays.h"
#include "tests/ui/support/WatchedRegister.h"
#include "ui/platform/DatePicker.h"
#include "ui/records/CModificarDlg.h"
#include "ui/records/RecordListActions.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString kDeleteCaption = QStringLiteral("Confirmar Borrado");
const CalendarDate kAugust1 = MakeDate(2016, 8, 1);
const CalendarDate kAugust31 = MakeDate(2016, 8, 31);

// The register every test of the summary starts from, in id order. The August filter lists
// María, Zid, O'Brien and CARLOS (arriving on the 1st and the 31st), not Ana (31 July).
struct FixtureStay {
    const char* ref;
    const char* nombre;
    CalendarDate llegada;
    CalendarDate salida;
    int pax;
    double bruto;
    double iva;
    double total;
};
const FixtureStay kStays[] = {
    {"R-1", "Rosa", MakeDate(2016, 7, 1), MakeDate(2016, 7, 8), 2, 28.0, 2.8, 30.8},
    {"A-2", "Ana Ruiz", MakeDate(2016, 7, 31), MakeDate(2016, 8, 3), 1, 4.4, 0.44, 4.84},
    {"M-3", "María Peña", kAugust1, MakeDate(2016, 8, 5), 3, 1000.5, 100.05, 1100.55},
    {"Z-4", "Zid Vedo", MakeDate(2016, 8, 15), MakeDate(2016, 8, 18), 2, 12.0, 1.2, 13.2},
    {"O-5", "O'Brien", MakeDate(2016, 8, 20), MakeDate(2016, 8, 22), 4, 20.0, 2.0, 22.0},
    {"C-6", "CARLOS Gil", kAugust31, MakeDate(2016, 9, 2), 1, 6.5, 0.65, 7.15},
    {"P-7", "Pau", MakeDate(2016, 9, 1), MakeDate(2016, 9, 4), 2, 10.0, 1.0, 11.0},
    {"S-8", "Sara", MakeDate(2017, 3, 25), MakeDate(2017, 3, 27), 5, 25.0, 2.5, 27.5},
};

const QStringList kWholeRegisterTotals{"8", "20", "1.106,40 €", "110,64 €", "1.217,04 €"};
const QStringList kAugustTotals{"4", "10", "1.039,00 €", "103,90 €", "1.142,90 €"};
const QStringList kNoTotals{"0", "", "0,00 €", "0,00 €", "0,00 €"};

QStringList Ids(std::initializer_list<int> ids) {
    QStringList texts;
    for (const int id : ids) {
        texts << QString::number(id);
    }
    return texts;
}

// The summary opened on the test's register, and what the clerk does in it.
class CReportDlgTest : public StoredStaysTest {
  protected:
    void SetUp() override {
        StoredStaysTest::SetUp();
        PrepareArrivalIndex(db_);
    }

    void StoreFixture() {
        for (const FixtureStay& s : kStays) {
            Store(Stay(s.ref, QString::fromUtf8(s.nombre), s.llegada, s.salida, s.pax, s.bruto,
                       s.iva, s.total));
        }
    }

    void Open() {
        dialog_ = std::make_unique<CReportDlg>([this]() -> StayRegister& { return register_; });
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    }

    template <typename T> T* Control(const ControlKey& key) const {
        T* control = FindControl<T>(dialog_.get(), key);
        EXPECT_NE(control, nullptr) << "no control " << key;
        return control;
    }
    QTableView* List() const { return Control<QTableView>("stayList"); }
    DatePicker* From() const { return Control<DatePicker>("fromPicker"); }
    DatePicker* To() const { return Control<DatePicker>("toPicker"); }
    QLineEdit* Name() const { return Control<QLineEdit>("nameEdit"); }
    QPushButton* Filtrar() const { return Control<QPushButton>("filtrarButton"); }
    QPushButton* Listado() const { return Control<QPushButton>("listadoButton"); }

    // The cells of one row, as the list shows them.
    QStringList Row(int row) const {
        QStringList cells;
        for (int column = 0; column < 10; ++column) {
            cells << CellText(*List()->model(), row, column);
        }
        return cells;
    }
    QStringList ListIds() const {
        QStringList ids;
        for (int row = 0; row < List()->model()->rowCount(); ++row) {
            ids << CellText(*List()->model(), row, 0);
        }
        return ids;
    }
    QStringList Totals() const {
        QStringList texts;
        for (const int id : {1027, 1006, 1035, 1008, 1009}) {
            texts << Control<QLineEdit>(id)->text();
        }
        return texts;
    }
    // "Filtrar" and "Imprimir Listado" enabled.
    std::pair<bool, bool> Buttons() const {
        return {Filtrar()->isEnabled(), Listado()->isEnabled()};
    }

    // Picks a date as the clerk does: the day, month and year typed into the picker, from its
    // day on.
    void PickDate(DatePicker* picker, CalendarDate date) {
        picker->setFocus();
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        TypeText(picker, QString::fromStdString(FormatDisplayDate(date)).remove(u'/'));
        ASSERT_EQ(picker->Date(), date);
    }
    void TypeName(const QString& name) {
        Name()->setFocus();
        ClearText(Name());
        TypeText(Name(), name);
    }
    // The dates picked, the name typed and "Filtrar" clicked, or Enter pressed in the name.
    enum class Press { Filtrar, Enter };
    void ApplyFilter(CalendarDate from, CalendarDate to, const QString& name,
                     Press press = Press::Filtrar) {
        PickDate(From(), from);
        PickDate(To(), to);
        TypeName(name);
        EXPECT_EQ(Buttons(), std::pair(true, false));
        if (press == Press::Filtrar) {
            Click(Filtrar());
        } else {
            PressKey(Name(), Qt::Key_Return);
        }
        EXPECT_EQ(Buttons(), std::pair(false, true));
    }

    // Selects exactly these rows with the mouse: a click, then Ctrl+clicks.
    void SelectRows(const std::vector<int>& rows) {
        List()->setFocus();
        List()->clearSelection();
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        for (const int row : rows) {
            QTest::mouseClick(List()->viewport(), Qt::LeftButton, modifiers, RowCentre(row));
            modifiers = Qt::ControlModifier;
        }
    }
    QPoint RowCentre(int row) const {
        return List()->visualRect(List()->model()->index(row, 2)).center();
    }
    // Chooses an item of the list's context menu on the selection.
    void ChooseFromMenu(int item) {
        ops_.QueueMenuChoice(item);
        const QPoint at = RowCentre(FirstSelectedRow(*List()));
        QTest::mouseClick(dialog_->windowHandle(), Qt::RightButton, Qt::NoModifier,
                          List()->viewport()->mapTo(dialog_.get(), at));
    }

    std::unique_ptr<CReportDlg> dialog_;
};

TEST_F(CReportDlgTest, TheTemplatesControlsInItsOrderAndPlaces) {
    Open();
    EXPECT_EQ(dialog_->windowTitle(), "Resumen");
    EXPECT_EQ(dialog_->size(), DialogUnitsToPixels(543, 314));
    // "Registros:" and "Personas:" are wider than the template's, for the seven-digit counts of
    // a register of a million stays.
    const struct {
        int id;
        QRect units;
    } controls[]{
        {1004, {7, 12, 70, 15}},   {1005, {85, 12, 70, 15}},  {1026, {7, 43, 149, 14}},
        {1010, {168, 12, 50, 14}}, {1042, {228, 12, 66, 14}}, {2, {486, 12, 50, 14}},
        {1043, {301, 12, 58, 14}}, {1044, {363, 12, 56, 14}}, {1045, {423, 12, 56, 14}},
        {1027, {252, 45, 40, 14}}, {1006, {298, 45, 40, 14}}, {1035, {344, 45, 60, 14}},
        {1008, {410, 45, 60, 14}}, {1009, {476, 45, 60, 14}}, {1031, {0, 60, 540, 252}},
    };
    for (const auto& c : controls) {
        const QRect& u = c.units;
        EXPECT_EQ(Control<QWidget>(c.id)->geometry(),
                  DialogUnitsToPixels(u.x(), u.y(), u.width(), u.height()))
            << c.id;
    }
    QStringList labels;
    for (const QLabel* label : dialog_->findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_EQ(labels, QStringList({"Desde:", "Hasta:", "Registros:", "Bruto:", "IVA:", "Total:",
                                   "Personas:", "Nombre:"}));
    EXPECT_EQ(Control<QPushButton>(2)->text(), "Cerrar");
    for (const int id : {1027, 1006, 1035, 1008, 1009}) {
        EXPECT_TRUE(Control<QLineEdit>(id)->isReadOnly()) << id;
        EXPECT_EQ(Control<QLineEdit>(id)->focusPolicy() & Qt::TabFocus, 0) << id;
    }
    // Tab goes through the pickers, the name, the enabled buttons in the row's order, the list,
    // and "Cerrar" last.
    EXPECT_EQ(QApplication::focusWidget(), From());
    std::vector<const QWidget*> chain;
    for (QWidget* w = From(); chain.size() < 10; w = w->nextInFocusChain()) {
        if (w->window() == dialog_.get() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->focusProxy() == nullptr &&
            w->parentWidget() == dialog_.get()) {
            chain.push_back(w);
        }
    }
    EXPECT_EQ(chain, (std::vector<const QWidget*>{
                         From(), To(), Name(), Listado(), Control<QPushButton>("csvButton"),
                         Control<QPushButton>("pdfButton"), Control<QPushButton>("periodsButton"),
                         List(), Control<QPushButton>(kCancelButtonId), From()}));
}

// The buttons along the top, left to right: "Filtrar", "Imprimir Listado", the group of the
// files and periods, and "Cerrar" last, ending where the fields below end, the dialog's margin
// from its edge. The group keeps that margin from its neighbours and 4 dialog units inside;
// every text fits its button.
TEST_F(CReportDlgTest, TheButtonsRowEndsWithCerrarAndGroupsTheFileButtonsBeforeIt) {
#ifdef Q_OS_WIN
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        GTEST_SKIP() << "the offscreen platform on Windows measures text with fonts of its own";
    }
#endif
    Open();
    const std::vector<QPushButton*> row{
        Filtrar(),
        Listado(),
        Control<QPushButton>("csvButton"),
        Control<QPushButton>("pdfButton"),
        Control<QPushButton>("periodsButton"),
        Control<QPushButton>(kCancelButtonId),
    };
    const int margin = DialogUnitsToPixelsX(7);
    const int inGroup = DialogUnitsToPixelsX(4);
    const std::vector<int> gapsBefore{0, 0, margin, inGroup, inGroup, margin};
    for (std::size_t i = 0; i < row.size(); ++i) {
        QPushButton* button = row[i];
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_EQ(button->y(), Filtrar()->y());
        EXPECT_EQ(button->height(), Filtrar()->height());
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), contents.width());
        if (i >= 2) {
            EXPECT_NEAR(button->x() - (row[i - 1]->geometry().right() + 1), gapsBefore[i], 1);
        }
    }
    EXPECT_EQ(row.back()->text(), "Cerrar");
    EXPECT_EQ(row.back()->geometry().right(), Control<QLineEdit>("totalEdit")->geometry().right());
    EXPECT_EQ(dialog_->width() - (row.back()->geometry().right() + 1), margin);
}

// From the keyboard: a date typed into "Hasta", Tab on to "Filtrar" (past the name), Enter
// filters, and Tab goes on along the buttons to the list, out of it to "Cerrar", and back to
// "Desde".
TEST_F(CReportDlgTest, TabFromHastaReachesFiltrarAndGoesOnAlongTheRowToTheListAndOut) {
    StoreFixture();
    Open();
    const auto tab = [] { PressKey(QApplication::focusWidget(), Qt::Key_Tab); };
    To()->setFocus(Qt::TabFocusReason);
    To()->setSelectedSection(QDateTimeEdit::DaySection);
    TypeText(To(), "31082016");
    tab();
    EXPECT_EQ(QApplication::focusWidget(), Name());
    tab();
    ASSERT_EQ(QApplication::focusWidget(), Filtrar());
    PressKey(Filtrar(), Qt::Key_Return);
    EXPECT_EQ(Buttons(), std::pair(false, true));
    EXPECT_EQ(ListIds(), Ids({1, 2, 3, 4, 5, 6}));

    Listado()->setFocus(Qt::TabFocusReason);
    const std::vector<QWidget*> onwards{
        Control<QPushButton>("csvButton"),     Control<QPushButton>("pdfButton"),
        Control<QPushButton>("periodsButton"), List(),
        Control<QPushButton>(kCancelButtonId), From(),
    };
    for (QWidget* next : onwards) {
        tab();
        EXPECT_TRUE(QApplication::focusWidget() == next ||
                    next->isAncestorOf(QApplication::focusWidget()))
            << next->objectName().toStdString();
    }
}

TEST_F(CReportDlgTest, OpeningShowsEveryStayThePickersRangeAndTheWholeRegistersTotals) {
    StoreFixture();
    // A rate stored with more decimals than the program writes.
    Sql("UPDATE base SET precio = '0.125' WHERE id = 2");
    Open();
    EXPECT_EQ(ListIds(), Ids({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Row(1), QStringList({"2", "A-2", "Ana Ruiz", "31/07/2016", "03/08/2016", "1", "0,125",
                                   "4,40", "0,44", "4,84"}));
    EXPECT_EQ(Row(2), QStringList({"3", "M-3", "María Peña", "01/08/2016", "05/08/2016", "3",
                                   "2,50", "1000,50", "100,05", "1100,55"}));
    EXPECT_EQ(From()->text(), "01/07/2016");
    EXPECT_EQ(To()->text(), "27/03/2017");
    EXPECT_EQ(Totals(), kWholeRegisterTotals);
    EXPECT_EQ(Name()->text(), "");
    EXPECT_EQ(Buttons(), std::pair(false, true));
    EXPECT_TRUE(ops_.Boxes().empty());

    // Ten columns of u, 2u, 4u, 2u, 2u, u, u, 2u, u and 2u, u the list's width / 18.5, and
    // "Exentos" in the room left, the name giving up what its heading needs beyond that.
    QStringList headings;
    std::vector<int> widths;
    for (int column = 0; column < 11; ++column) {
        headings << List()->model()->headerData(column, Qt::Horizontal).toString();
        widths.push_back(List()->horizontalHeader()->sectionSize(column));
    }
    EXPECT_EQ(headings, QStringList({"id", "ref", "nombre", "llegada", "salida", "pax", "precio",
                                     "bruto", "iva", "total", "Exentos"}));
    const int u = static_cast<int>(List()->viewport()->width() / 18.5);
    const int exentos = std::max(List()->viewport()->width() - 18 * u,
                                 List()->horizontalHeader()->sectionSizeHint(10));
    EXPECT_EQ(widths[10], exentos);
    EXPECT_EQ(widths[2], 4 * u - std::max(0, 18 * u + exentos - List()->viewport()->width()));
    widths[2] = 4 * u;
    widths.pop_back();
    EXPECT_EQ(widths, (std::vector<int>{u, 2 * u, 4 * u, 2 * u, 2 * u, u, u, 2 * u, u, 2 * u}));
    EXPECT_GT(u, 30);
    EXPECT_EQ(List()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_FALSE(List()->isSortingEnabled());
    // The selection shows only while the list has the focus.
    const QPalette& palette = List()->palette();
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight),
              palette.color(QPalette::Inactive, QPalette::Base));
}

TEST_F(CReportDlgTest, AnEmptyRegisterShowsTodayAndZeroTotals) {
    SetClockForTesting([] { return LocalDateTime{MakeDate(2017, 3, 25), 10, 0, 0}; });
    Open();
    SetClockForTesting({});
    EXPECT_EQ(List()->model()->rowCount(), 0);
    EXPECT_EQ(From()->Date(), MakeDate(2017, 3, 25));
    EXPECT_EQ(To()->Date(), MakeDate(2017, 3, 25));
    EXPECT_EQ(Totals(), kNoTotals);
    EXPECT_EQ(Buttons(), std::pair(false, true));
    EXPECT_TRUE(ops_.Boxes().empty());
}

TEST_F(CReportDlgTest, TotalsAreGroupedWithTheEuroSign) {
    Sql("INSERT INTO base (ref,nombre,llegada,salida,pax,precio,bruto,iva,total) VALUES "
        "('R','N','2016-07-01','2016-07-02','2','1.00','1234.5','1234567','999.99')");
    Open();
    EXPECT_EQ(Totals(), QStringList({"1", "2", "1.234,50 €", "1.234.567,00 €", "999,99 €"}));
}

TEST_F(CReportDlgTest, ThePickersShowTheStoredDatesTheyCanRead) {
    SetClockForTesting([] { return LocalDateTime{MakeDate(2017, 3, 25), 10, 0, 0}; });
    const struct {
        const char* stored;
        const char* shown;
    } cases[]{
        {"'2016-08-01'", "01/08/2016"},
        {"'2016-7-15'", "05/07/2016"}, // the day is read from the ninth character on
        {"'2016-08-01 extra'", "01/08/2016"},
        {"'2016-02-30'", "25/03/2017"}, // no such day: the picker keeps today
        {"'2016-08'", "25/03/2017"},
        {"'mañana'", "25/03/2017"},
        {"''", "25/03/2017"},
        {"NULL", "25/03/2017"},
        {"20160801", "25/03/2017"}, // a number, read as the year 20160801
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Sql("DELETE FROM base");
        Sql(std::string("INSERT INTO base (llegada,salida) VALUES (") + c.stored + "," + c.stored +
            ")");
        Open();
        EXPECT_EQ(From()->text(), c.shown);
        EXPECT_EQ(To()->text(), c.shown);
        EXPECT_EQ(Buttons(), std::pair(false, true));
    }
    SetClockForTesting({});
}

TEST_F(CReportDlgTest, FailedStatementsAreShownAndTheOpeningGoesOn) {
    SetClockForTesting([] { return LocalDateTime{MakeDate(2017, 3, 25), 10, 0, 0}; });
    Sql("ALTER TABLE base RENAME TO kept");
    ops_.AnswerUnexpectedBoxesWith(BoxAnswer::Ok);
    Open();
    SetClockForTesting({});
    ASSERT_EQ(ops_.Boxes().size(), 4u); // stays, first arrival, last departure, totals
    for (const auto& box : ops_.Boxes()) {
        EXPECT_EQ(box.text, "no such table: base");
        EXPECT_EQ(box.caption, "");
        EXPECT_EQ(box.style, BoxStyle::Warning);
        EXPECT_EQ(box.owner, dialog_.get());
    }
    EXPECT_EQ(List()->model()->rowCount(), 0);
    EXPECT_EQ(From()->text(), "25/03/2017");
    EXPECT_EQ(Totals(), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(Buttons(), std::pair(false, true));
}

// The file register, with the totals of a register far larger than any real one.
class HugeTotalsRegister : public FileStayRegister {
  public:
    explicit HugeTotalsRegister(SummaryTotals totals) : totals_(std::move(totals)) {}

    StaySummary Summary(const StayFilter& filter, const FailureReporter& report) override {
        StaySummary summary = FileStayRegister::Summary(filter, report);
        summary.totals = totals_;
        return summary;
    }

  private:
    SummaryTotals totals_;
};

// Seven-digit counts of a register of a million stays, and the amounts that go with them, fit
// their fields whole; a text longer than its field shows its start.
TEST_F(CReportDlgTest, TheTotalsFieldsFitSevenDigitCountsAndTheirAmounts) {
#ifdef Q_OS_WIN
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        GTEST_SKIP() << "the offscreen platform on Windows measures text with fonts of its own";
    }
#endif
    Open();
    const struct {
        const char* id;
        const char* widest;
    } fields[]{
        {"recordsEdit", "9999999"},       {"personsEdit", "9999999"},
        {"brutoEdit", "99.999.999,99 €"}, {"ivaEdit", "9.999.999,99 €"},
        {"totalEdit", "99.999.999,99 €"},
    };
    for (const auto& field : fields) {
        EXPECT_TRUE(FitsWhole(Control<QLineEdit>(field.id), QString::fromUtf8(field.widest)))
            << field.id;
    }

    SummaryTotals huge;
    db_.Execute({"SELECT 123456789012345, 987654321098765, 123456789012.5, 12345678901.25, "
                 "135802467913.75",
                 {}},
                SummaryTotalsFiller(huge));
    HugeTotalsRegister stays(huge);
    ASSERT_TRUE(stays.Open(QStringLiteral("datos.nxd")));
    dialog_ = std::make_unique<CReportDlg>([&stays]() -> StayRegister& { return stays; });
    dialog_->show();
    for (const auto& field : fields) {
        QLineEdit* shown = Control<QLineEdit>(field.id);
        EXPECT_TRUE(ShowsStartOfText(shown)) << field.id;
        EXPECT_FALSE(FitsWhole(shown, shown->text())) << field.id << " is no longer than its field";
    }
    dialog_.reset();
}

// Every column's heading, "Exentos" last, shows whole in the list's width, with a register's
// stays in it or none.
TEST_F(CReportDlgTest, EveryHeadingOfTheListShowsWhole) {
#ifdef Q_OS_WIN
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        GTEST_SKIP() << "the offscreen platform on Windows measures text with fonts of its own";
    }
#endif
    Open();
    EXPECT_EQ(CutHeadings(*List()), QStringList());
    dialog_.reset();
    StoreFixture();
    Open();
    ASSERT_EQ(List()->model()->headerData(10, Qt::Horizontal).toString(), "Exentos");
    EXPECT_EQ(CutHeadings(*List()), QStringList());
}

// Dates typed as written on paper into "Desde" and then, after Tab, "Hasta": the pickers take
// them, nothing lands in the name, and Enter filters their range at once.
TEST_F(CReportDlgTest, DatesTypedAsWrittenOnPaperAreTheRangeFiltered) {
    StoreFixture();
    const struct {
        const char* from;
        const char* to;
    } cases[]{
        {"01/08/2016", "31/08/2016"}, {"01-08-2016", "31-08-2016"}, {"01.08.2016", "31.08.2016"},
        {"01082016", "31082016"},     {"1/8/2016", "31/8/2016"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        Open();
        ASSERT_EQ(QApplication::focusWidget(), From());
        TypeText(From(), c.from);
        PressKey(From(), Qt::Key_Tab);
        TypeText(To(), c.to);
        EXPECT_EQ(QApplication::focusWidget(), To());
        EXPECT_EQ(From()->Date(), kAugust1);
        EXPECT_EQ(To()->Date(), kAugust31);
        EXPECT_EQ(Name()->text(), "");
        EXPECT_EQ(Buttons(), std::pair(true, false));

        PressKey(To(), Qt::Key_Return);
        EXPECT_EQ(ListIds(), Ids({3, 4, 5, 6}));
        EXPECT_EQ(Totals(), kAugustTotals);
        EXPECT_EQ(Buttons(), std::pair(false, true));
    }
}

// Enter in "Desde" or "Hasta" with the date as it was changes nothing: "Filtrar" stays
// disabled and the list as it is.
TEST_F(CReportDlgTest, EnterInAPickerWithoutAChangeFiltersNothing) {
    StoreFixture();
    Open();
    for (DatePicker* picker : {From(), To()}) {
        picker->setFocus(Qt::TabFocusReason);
        PressKey(picker, Qt::Key_Return);
        PressKey(picker, Qt::Key_Enter);
        EXPECT_EQ(Buttons(), std::pair(false, true));
    }
    PressKey(To(), Qt::Key_Tab);
    EXPECT_EQ(Buttons(), std::pair(false, true));
    EXPECT_EQ(ListIds().size(), 8);
    EXPECT_EQ(Totals(), kWholeRegisterTotals);
}

TEST_F(CReportDlgTest, FiltrarListsTheArrivalsOnBothBoundsAndNoneBefore) {
    StoreFixture();
    Open();
    PickDate(From(), kAugust1);
    EXPECT_EQ(Buttons(), std::pair(true, false));
    // Nothing changes before "Filtrar".
    EXPECT_EQ(ListIds().size(), 8);
    EXPECT_EQ(Totals(), kWholeRegisterTotals);
    PickDate(To(), kAugust31);
    Click(Filtrar());
    EXPECT_EQ(ListIds(), Ids({3, 4, 5, 6}));
    EXPECT_EQ(Totals(), kAugustTotals);
    EXPECT_EQ(Buttons(), std::pair(false, true));
    EXPECT_TRUE(ops_.Boxes().empty());
}

TEST_F(CReportDlgTest, ANameNarrowsTheRangeToNamesContainingIt) {
    StoreFixture();
    Open();
    const struct {
        QString name;
        QStringList ids;
        QStringList totals;
    } cases[]{
        {"ar", Ids({3, 6}), {"2", "4", "1.007,00 €", "100,70 €", "1.107,70 €"}},
        {"O'B", Ids({5}), {"1", "4", "20,00 €", "2,00 €", "22,00 €"}},
        {"'); DROP TABLE base;--", {}, kNoTotals},
        {"peña", Ids({3}), {"1", "3", "1.000,50 €", "100,05 €", "1.100,55 €"}},
        {" ", Ids({2, 3, 4, 6}), {"4", "7", "1.023,40 €", "102,34 €", "1.125,74 €"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ApplyFilter(MakeDate(2016, 7, 2), kAugust31, c.name, Press::Enter);
        EXPECT_EQ(ListIds(), c.ids);
        EXPECT_EQ(Totals(), c.totals);
    }
    EXPECT_EQ(StoredCount(), 8);
    EXPECT_TRUE(ops_.Boxes().empty());
}

// The list of every stay read at the opening serves "Filtrar" only while the register holds
// just those stays: what another desk saved or deleted meanwhile is listed and totalled.
TEST_F(CReportDlgTest, FiltrarShowsWhatAnotherDeskChangedMeanwhile) {
    StoreFixture();
    Open();
    ApplyFilter(kAugust1, kAugust31, "");
    ASSERT_EQ(ListIds(), Ids({3, 4, 5, 6}));
    RawExecute("datos.nxd", "INSERT INTO base (ref,nombre,llegada,salida,pax,precio,bruto,iva,"
                            "total) VALUES ('N-9','Nora','2016-08-10','2016-08-12',2,1.0,4.0,"
                            "0.4,4.4); DELETE FROM base WHERE id = 4");
    ApplyFilter(kAugust1, kAugust31, "r");
    EXPECT_EQ(ListIds(), Ids({3, 5, 6, 9}));
    EXPECT_EQ(Totals(), QStringList({"4", "10", "1.031,00 €", "103,10 €", "1.134,10 €"}));
    ApplyFilter(MakeDate(2016, 7, 1), kAugust31, "ar");
    EXPECT_EQ(ListIds(), Ids({3, 6}));
    EXPECT_TRUE(ops_.Boxes().empty());
}

TEST_F(CReportDlgTest, DesdeAfterHastaSelectsNothing) {
    StoreFixture();
    Open();
    ApplyFilter(MakeDate(2016, 9, 1), kAugust1, "");
    EXPECT_EQ(List()->model()->rowCount(), 0);
    EXPECT_EQ(Totals(), kNoTotals);
}

TEST_F(CReportDlgTest, DeletingTotalsThePickersRangeWithoutTheName) {
    StoreFixture();
    Open();
    ApplyFilter(kAugust1, kAugust31, "o");
    ASSERT_EQ(ListIds(), Ids({4, 5, 6}));
    SelectRows({0, 1, 2});
    ops_.QueueBoxAnswer(BoxAnswer::Yes);
    PressKey(List(), Qt::Key_Delete);
    ASSERT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_EQ(ops_.Boxes()[0].text, "¿Borrar 3 registros?");
    EXPECT_EQ(ops_.Boxes()[0].caption, kDeleteCaption);
    EXPECT_EQ(ops_.Boxes()[0].owner, dialog_.get());
    EXPECT_EQ(ListIds(), QStringList());
    // María arrives in August too, whatever the name typed.
    EXPECT_EQ(Totals(), QStringList({"1", "3", "1.000,50 €", "100,05 €", "1.100,55 €"}));
    EXPECT_EQ(Buttons(), std::pair(false, true));
    EXPECT_EQ(Name()->text(), "o");
    EXPECT_EQ(StoredCount(), 5);
}

TEST_F(CReportDlgTest, DeletingUsesThePickersAlsoBeforeFiltrar) {
    StoreFixture();
    Open();
    PickDate(From(), kAugust1);
    PickDate(To(), kAugust31);
    SelectRows({6}); // Pau, arriving in September
    ops_.QueueBoxAnswer(BoxAnswer::Yes);
    ChooseFromMenu(kMenuBorrar);
    EXPECT_EQ(ListIds(), Ids({1, 2, 3, 4, 5, 6, 8}));
    EXPECT_EQ(Totals(), kAugustTotals);
    EXPECT_EQ(Buttons(), std::pair(true, false));

    // Answering No changes nothing.
    SelectRows({0});
    ops_.QueueBoxAnswer(BoxAnswer::No);
    PressKey(List(), Qt::Key_Delete);
    EXPECT_EQ(ListIds(), Ids({1, 2, 3, 4, 5, 6, 8}));
    EXPECT_EQ(StoredCount(), 7);
}

TEST_F(CReportDlgTest, AfterModificarTheWholeRegisterIsShownAgain) {
    StoreFixture();
    Open();
    ApplyFilter(kAugust1, kAugust31, "ar");
    SelectRows({1});
    ops_.QueueModalScript([&](QDialog& editor) {
        EXPECT_EQ(ControlNamed<QLineEdit>(&editor, "idEdit")->text(), "6");
        auto* name = ControlNamed<QLineEdit>(&editor, "nameEdit");
        name->setFocus();
        ClearText(name);
        TypeText(name, "Carla Gil");
        Click(ControlNamed<QPushButton>(&editor, "saveButton"));
        Click(ControlById<QPushButton>(&editor, kCancelButtonId));
    });
    ChooseFromMenu(kMenuModificar);
    ASSERT_EQ(ops_.Modals().size(), 1u);
    EXPECT_EQ(ListIds(), Ids({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Row(5)[2], "Carla Gil");
    EXPECT_EQ(Totals(), kWholeRegisterTotals);
    EXPECT_EQ(From()->Date(), kAugust1);
    EXPECT_EQ(To()->Date(), kAugust31);
    EXPECT_EQ(Name()->text(), "ar");
    EXPECT_EQ(Buttons(), std::pair(false, true));
}

TEST_F(CReportDlgTest, ImprimirPrintsTheRowsCellsWithoutAStatement) {
    StoreFixture();
    Open();
    Sql("DROP TABLE base"); // nothing is read from the register
    const struct {
        int row;
        bool fromKeyboard; // reached with the arrow keys, the menu opened with the Menu key
        ReceiptFields fields;
    } cases[]{
        {0, false, {"R-1", "Rosa", "01/07/2016", "08/07/2016", "7", "2", "28,00", "2,80", "30,80"}},
        // Across the change to summer time.
        {7, false, {"S-8", "Sara", "25/03/2017", "27/03/2017", "2", "5", "25,00", "2,50", "27,50"}},
        {3,
         true,
         {"Z-4", "Zid Vedo", "15/08/2016", "18/08/2016", "3", "2", "12,00", "1,20", "13,20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        FakePrinter printer;
        if (c.fromKeyboard) {
            List()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(List(), Qt::Key_Home, Qt::ControlModifier);
            for (int row = 0; row < c.row; ++row) {
                PressKey(List(), Qt::Key_Down);
            }
            ops_.QueueMenuChoice(kMenuImprimir);
            PressKey(List(), Qt::Key_Menu);
        } else {
            SelectRows({c.row});
            ChooseFromMenu(kMenuImprimir);
        }
        EXPECT_EQ(PrintedReceipt(printer), BuildReceiptTexts(c.fields));
    }
    EXPECT_TRUE(ops_.Boxes().empty());
    EXPECT_EQ(ListIds().size(), 8);
}

// The texts the listing drew, in order.
QStringList ListingTexts(const FakePrinter& printer) {
    QStringList texts;
    if (printer.Printouts().size() == 1) {
        EXPECT_EQ(printer.Printouts()[0]->documentName, "Listado");
        for (const FakeDraw& draw : printer.Printouts()[0]->draws) {
            texts << draw.text;
        }
    }
    return texts;
}

TEST_F(CReportDlgTest, ImprimirListadoPrintsWhatTheDialogShows) {
    StoreFixture();
    Open();
    ApplyFilter(kAugust1, kAugust31, "ar");
    FakePrinter printer;
    Click(Listado());
    const QStringList texts = ListingTexts(printer);
    ASSERT_EQ(texts.size(), 7);
    EXPECT_EQ(texts[2], "Llegadas entre 01/08/2016 y 31/08/2016");
    EXPECT_EQ(texts[3], "Registros: 2\rPersonas: 4\rBruto: 1.007,00 €\rIVA: 100,70 €\r"
                        "Total: 1.107,70 €");
    EXPECT_EQ(texts[4],
              "id | ref | nombre | llegada | salida | pax | precio | bruto | iva | total");
    EXPECT_EQ(texts[5], "3 | M-3 | María Peña | 01/08/2016 | 05/08/2016 | 3 | 2,50 | 1000,50 | "
                        "100,05 | 1100,55");
    EXPECT_EQ(texts[6], "6 | C-6 | CARLOS Gil | 31/08/2016 | 02/09/2016 | 1 | 2,50 | 6,50 | "
                        "0,65 | 7,15");
    EXPECT_EQ(Buttons(), std::pair(false, true));

    // After a change of the filter only "Filtrar" can be pressed.
    TypeName("x");
    EXPECT_EQ(Buttons(), std::pair(true, false));
}

TEST_F(CReportDlgTest, EscLeavesTheDialogOpenAndCerrarClosesIt) {
    Open();
    for (QWidget* focus : std::initializer_list<QWidget*>{From(), Name(), List()}) {
        focus->setFocus();
        PressKey(focus, Qt::Key_Escape);
        EXPECT_TRUE(dialog_->isVisible());
    }
    Click(Control<QPushButton>(kCancelButtonId));
    EXPECT_FALSE(dialog_->isVisible());
}

// Esc being swallowed, the keyboard closes the dialog with "Cerrar": one Tab from the list, or
// Shift+Tab from "Desde", reaches it, and Space or Enter presses it.
TEST_F(CReportDlgTest, CerrarIsReachedWithTabAndPressedWithSpaceOrEnter) {
    const auto list = [this]() -> QWidget* { return List(); };
    const auto from = [this]() -> QWidget* { return From(); };
    const struct {
        const char* way;
        std::function<QWidget*()> start;
        Qt::Key tab;
        Qt::KeyboardModifiers held;
        Qt::Key press;
    } cases[]{
        {"Tab from the list, Space", list, Qt::Key_Tab, Qt::NoModifier, Qt::Key_Space},
        {"Tab from the list, Enter", list, Qt::Key_Tab, Qt::NoModifier, Qt::Key_Return},
        {"Shift+Tab from Desde, Enter", from, Qt::Key_Backtab, Qt::ShiftModifier, Qt::Key_Return},
    };
    StoreFixture();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        Open();
        c.start()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), c.tab, c.held);
        ASSERT_EQ(QApplication::focusWidget(), Control<QPushButton>(kCancelButtonId));
        PressKey(QApplication::focusWidget(), c.press);
        EXPECT_FALSE(dialog_->isVisible());
        EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    }
}

// The index serves a short range; the list still shows its rows in ascending id.
TEST_F(CReportDlgTest, AShortRangeServedByTheIndexIsListedInIdOrder) {
    for (int day = 31; day >= 1; --day) {
        Store(Stay("R", "N", MakeDate(2016, 7, static_cast<unsigned>(day)), kAugust31));
        Store(Stay("R", "N", MakeDate(2017, 7, static_cast<unsigned>(day)), kAugust31));
    }
    ASSERT_EQ(ChooseRangeAccess(db_, MakeDate(2016, 7, 1), MakeDate(2016, 7, 3)),
              RangeAccess::Planned);
    Open();
    ApplyFilter(MakeDate(2016, 7, 1), MakeDate(2016, 7, 3), "");
    EXPECT_EQ(ListIds(), Ids({57, 59, 61}));
    EXPECT_EQ(Row(0)[3], "03/07/2016");
    EXPECT_EQ(Totals()[0], "3");
}

} // namespace

namespace {

// Resumen waits for the register with the wait cursor and a word on the status bar of the
// window beneath it, which then says again what it said.
TEST_F(CReportDlgTest, TheRegisterIsWaitedForWithTheWaitCursorAndAWordOnTheStatusBar) {
    StoreFixture();
    QWidget window;
    auto* bar = new QStatusBar(&window);
    window.show();
    WatchedRegister stays(*bar);
    ASSERT_TRUE(stays.Open(QStringLiteral("datos.nxd")));
    dialog_ = std::make_unique<CReportDlg>([&stays]() -> StayRegister& { return stays; }, &window);
    dialog_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    ApplyFilter(kAugust1, kAugust31, "o");
    SelectRows({0});
    ops_.QueueBoxAnswer(BoxAnswer::Yes);
    PressKey(List(), Qt::Key_Delete);

    QStringList operations;
    for (const QString& seen : stays.seen) {
        EXPECT_TRUE(seen.endsWith(QStringLiteral(": Esperando al registro… (espera)")))
            << seen.toStdString();
        operations << seen.section(u':', 0, 0);
    }
    operations.removeDuplicates();
    EXPECT_EQ(operations, QStringList({"Summary", "ReadRangeEnd", "CurrentMark", "TotalsOfRead",
                                       "Delete", "Totals"}));
    EXPECT_EQ(bar->currentMessage(), QString());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    dialog_.reset();
}

} // namespace
