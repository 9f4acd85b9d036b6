/*
 * Drives the summary dialog, CReportDlg, as a clerk would over six stored stays: it types a date
 * range and a name filter, then exports the listed rows to CSV and PDF, opens the by-period
 * figures, prints them, and saves files into awkward places. Save dialogs, message boxes and modal
 * dialogs go through ops_, which hands out queued answers in order and records what was shown, so
 * each answer is queued before the click that asks for it. Written files are compared byte for
 * byte with what the command-line tool prints for the same filter, and PDFs are read back with
 * pdftotext when it is installed.
 */
#include "ui/summary/CReportDlg.h"

#include "register/file/ArrivalIndex.h"
#include "tests/cli/CliProcess.h"
#include "tests/printing/PdfText.h"
#include "tests/support/ControlById.h"
#include "tests/support/ControlKey.h"
#include "tests/support/FakePrintPage.h"
#include "tests/support/ShownText.h"
#include "tests/support/UserInput.h"
#include "tests/ui/support/StoredStays.h"
#include "ui/platform/DatePicker.h"
#include "ui/summary/CPeriodosDlg.h"

#ifndef _WIN32
#include "tests/support/FileModes.h"

#include <sys/stat.h>
#endif

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <memory>
#include <string_view>

namespace {

// The offscreen platform on Windows measures text with fonts of its own: widths of texts are
// checked elsewhere.
bool OffscreenOnWindows() {
#ifdef Q_OS_WIN
    return QGuiApplication::platformName() == QLatin1String("offscreen");
#else
    return false;
#endif
}

const CalendarDate kAugust1 = MakeDate(2016, 8, 1);
const CalendarDate kAugust31 = MakeDate(2016, 8, 31);

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing export fails the comparison rather
    // than this helper.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The summary on a register whose August holds texts a CSV must quote or guard, and what the
// clerk does with its files.
class SummaryFilesTest : public StoredStaysTest {
  protected:
    void SetUp() override {
        StoredStaysTest::SetUp();
        PrepareArrivalIndex(db_);
        // Stored in this order the stays take ids 1 to 6; August holds ids 2 to 5, and the name
        // filter r keeps 2, 4 and 5: CARLOS matches despite its capitals, Zid Vedo has no r.
        Store(Stay("R-1", "Rosa", MakeDate(2016, 7, 1), MakeDate(2016, 7, 8), 2, 28.0, 2.8, 30.8));
        Store(Stay("M;3", "María \"Mar\" Peña", kAugust1, MakeDate(2016, 8, 13), 3, 1000.5, 100.05,
                   1100.55));
        Store(Stay("=1+2", "Zid Vedo", MakeDate(2016, 8, 15), MakeDate(2016, 8, 18), 2, 12.0, 1.2,
                   13.2));
        Store(Stay("O-5", "O'Brien", MakeDate(2016, 8, 20), MakeDate(2016, 8, 22), 4, 20.0, 2.0,
                   22.0));
        Store(Stay("C-6", "CARLOS Gil", kAugust31, MakeDate(2016, 9, 2), 1, 6.5, 0.65, 7.15));
        Store(
            Stay("S-8", "Sara", MakeDate(2016, 10, 30), MakeDate(2016, 11, 3), 5, 25.0, 2.5, 27.5));
        // The dialog gets a callable returning the fixture's register_ rather than a register of
        // its own; it is shown and made active before any control is given focus.
        dialog_ = std::make_unique<CReportDlg>([this]() -> StayRegister& { return register_; });
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    }

    template <typename T> T* Control(const ControlKey& key) const {
        T* control = FindControl<T>(dialog_.get(), key);
        // A missing control is reported with its key without stopping the test, and null is
        // returned.
        EXPECT_NE(control, nullptr) << "no control " << key;
        return control;
    }
    QPushButton* Button(const ControlKey& key) const { return Control<QPushButton>(key); }

    void PickDate(const ControlKey& pickerId, CalendarDate date) {
        auto* picker = Control<DatePicker>(pickerId);
        picker->setFocus();
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        // Keys go to the day section as the display form without slashes, for 01/08/2016 the
        // digits 01082016, and the picker must then read back the same date.
        TypeText(picker, QString::fromStdString(FormatDisplayDate(date)).remove(u'/'));
        ASSERT_EQ(picker->Date(), date);
    }
    // August, guests whose name holds "r", filtered.
    void FilterAugust() {
        PickDate("fromPicker", kAugust1);
        PickDate("toPicker", kAugust31);
        auto* name = Control<QLineEdit>("nameEdit");
        name->setFocus();
        TypeText(name, "r");
        // Only this click applies the typed range and name; until then the exports stay disabled.
        Click(Button("filtrarButton"));
    }
    static QStringList AugustOptions() {
        // The same August filter for the command line, with dates in ISO form.
        return {"--from", "2016-08-01", "--to", "2016-08-31", "--name", "r"};
    }

    CliResult Cli(const QStringList& arguments) {
        // The CLI runs with its settings in cli-settings under the current directory, and a
        // non-zero exit shows its stderr.
        const CliResult result = RunCli(arguments, InDir("cli-settings"));
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return result;
    }

    QString InDir(const QString& name) const { return QDir::current().filePath(name); }

    std::unique_ptr<CReportDlg> dialog_;
};

TEST_F(SummaryFilesTest, CsvHoldsTheListedRowsAsTheCommandLineWritesThem) {
    // A filter typed but not applied disables the files, as it does the listing.
    PickDate("fromPicker", kAugust1);
    for (const char* id : {"csvButton", "pdfButton", "periodsButton"}) {
        EXPECT_FALSE(Button(id)->isEnabled()) << id;
    }
    FilterAugust();
    for (const char* id : {"csvButton", "pdfButton", "periodsButton"}) {
        EXPECT_TRUE(Button(id)->isEnabled()) << id;
    }
    const QString path = InDir("agosto.csv");
    // The queued path answers the save dialog the click opens; no box afterwards means the export
    // raised no message.
    ops_.QueueSaveFile(path);
    Click(Button("csvButton"));

    ASSERT_EQ(ops_.SaveFiles().size(), 1u);
    const auto& shown = ops_.SaveFiles()[0];
    EXPECT_EQ(shown.owner, dialog_.get());
    EXPECT_EQ(shown.caption, "Exportar CSV");
    // The suggested name carries the filtered range's first and last day.
    EXPECT_EQ(shown.suggestedPath, InDir("registro_2016-08-01_2016-08-31.csv"));
    EXPECT_EQ(shown.filter, "Archivos CSV (*.csv)");
    EXPECT_TRUE(ops_.Boxes().empty());

    const QByteArray written = FileBytes(path);
    // M;3 holds the separator and the name holds quotes, so both fields are quoted and the inner
    // quotes doubled.
    EXPECT_TRUE(written.contains("\"M;3\";\"María \"\"Mar\"\" Peña\"")) << written.toStdString();
    EXPECT_FALSE(written.contains("Zid")); // no "r" in the name
    // Equal bytes with the CLI's csv list for the same filter: same rows, quoting and line ends.
    EXPECT_EQ(written, Cli(QStringList{"list", "--format", "csv"} + AugustOptions()).outBytes);

    // Cancelling the dialog writes nothing.
    ops_.QueueSaveFile({});
    Click(Button("csvButton"));
    // An empty queued answer is a cancel; the folder still holds only the first export.
    EXPECT_EQ(QDir::current().entryList({"*.csv"}), QStringList({"agosto.csv"}));
}

TEST_F(SummaryFilesTest, PdfIsTheListingOfEveryRowShown) {
    if (!HavePdfToText()) {
        // The PDF can only be read back as text through pdftotext.
        GTEST_SKIP() << "pdftotext is not installed";
    }
    FilterAugust();
    const QString path = InDir("listado.pdf");
    ops_.QueueSaveFile(path);
    Click(Button("pdfButton"));
    ASSERT_EQ(ops_.SaveFiles().size(), 1u);
    EXPECT_EQ(ops_.SaveFiles()[0].caption, "Guardar PDF");
    EXPECT_EQ(ops_.SaveFiles()[0].suggestedPath, InDir("listado_2016-08-01_2016-08-31.pdf"));
    EXPECT_TRUE(ops_.Boxes().empty());

    const std::optional<QString> text = PdfToText(path);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains("Llegadas entre 01/08/2016 y 31/08/2016"));
    // Three records, ids 2, 4 and 5 in arrival order, with amounts in the comma-decimal form of
    // the list.
    EXPECT_TRUE(text->contains("Registros: 3"));
    const QStringList rows{
        "2 | M;3 | María \"Mar\" Peña | 01/08/2016 | 13/08/2016 | 3 | 2,50 | 1000,50 | 100,05 | "
        "1100,55",
        "4 | O-5 | O'Brien | 20/08/2016 | 22/08/2016 | 4 | 2,50 | 20,00 | 2,00 | 22,00",
        "5 | C-6 | CARLOS Gil | 31/08/2016 | 02/09/2016 | 1 | 2,50 | 6,50 | 0,65 | 7,15",
    };
    for (const QString& row : rows) {
        EXPECT_TRUE(text->contains(row)) << row.toStdString() << "\n" << text->toStdString();
    }
    EXPECT_FALSE(text->contains("Zid"));
}

// Two of María's party are children under 16: the list says so, and the quarter's figures
// show them beside those who pay, on screen and on paper.
TEST_F(SummaryFilesTest, ExemptPersonsInTheListAndBesideThePayingOnesByPeriod) {
    // Exemptions are set on stay 2, María's, before filtering, so the list the filter builds
    // already shows them.
    ASSERT_TRUE(register_.SetExemptions(2, {{2, 0, 0, 0}, QStringLiteral("Libro 8")}, {}));
    FilterAugust();
    auto* list = Control<QTableView>("stayList");
    ASSERT_NE(list, nullptr);
    // Exentos is the last column, and María's row is row 0 as she arrives first in August.
    const int exentos = list->model()->columnCount() - 1;
    EXPECT_EQ(list->model()->headerData(exentos, Qt::Horizontal).toString(), "Exentos");
    EXPECT_EQ(list->model()->index(0, exentos).data().toString(), "2");

    QStringList headings;
    QStringList total;
    QStringList printed;
    // The script runs while the periods dialog is open modally, so reading the table and printing
    // happen inside it before Cerrar closes it.
    ops_.QueueModalScript([&](QDialog& shown) {
        auto* table = shown.findChild<QTableView*>("tablePeriodos");
        ASSERT_NE(table, nullptr);
        // The last row is the total row.
        const int last = table->model()->rowCount() - 1;
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            // The header puts each word of a heading on a line of its own.
            headings << table->model()
                            ->headerData(column, Qt::Horizontal)
                            .toString()
                            .replace(u'\n', u' ');
            total << table->model()->index(last, column).data().toString();
        }
        // On a screen 1280 pixels wide every column shows whole, without sideways scrolling.
        qobject_cast<CPeriodosDlg*>(&shown)->SetScreenRoom(QRect(0, 0, 1280, 770));
        EXPECT_LE(shown.frameGeometry().width(), 1280);
        if (!OffscreenOnWindows()) {
            EXPECT_EQ(CutHeadings(*table), QStringList());
            EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
        }
        // While printer lives, printouts are recorded, and the drawn texts of the first one are
        // gathered.
        FakePrinter printer;
        Click(shown.findChild<QPushButton*>("buttonImprimir"));
        ASSERT_EQ(printer.Printouts().size(), 1u);
        for (const FakeDraw& draw : printer.Printouts()[0]->draws) {
            printed << draw.text;
        }
        Click(shown.findChild<QPushButton*>("buttonCerrar"));
    });
    Click(Button("periodsButton"));
    // Headings 11 and 12 are the first two of eight exempt columns, 11 to 18.
    ASSERT_EQ(headings.size(), 19);
    EXPECT_EQ(headings.mid(11, 2), QStringList({"exentos menores", "exentos-noche menores"}));
    // María's 12 nights for two children; those who pay as before.
    EXPECT_EQ(total.mid(0, 4), QStringList({"total", "3", "8", "46"}));
    // Exempt: 2 children and 2 × 12 = 24 nights, with 0 in the six other exempt columns.
    EXPECT_EQ(total.mid(11), QStringList({"2", "24", "0", "0", "0", "0", "0", "0"}));
    EXPECT_TRUE(printed.contains("Exentos menores de 16 años: 2 personas, 24 personas-noche"))
        << printed.join(" | ").toStdString();
}

TEST_F(SummaryFilesTest, PeriodFiguresOfTheListedRowsOnScreenAndInCsv) {
    FilterAugust();
    QStringList monthLines;
    QString suggested;
    // Queued before the click that opens the periods dialog, this answer is taken by its CSV
    // export inside the script, the first save dialog shown.
    ops_.QueueSaveFile(InDir("meses.csv"));
    ops_.QueueModalScript([&](QDialog& shown) {
        auto* periods = qobject_cast<CPeriodosDlg*>(&shown);
        ASSERT_NE(periods, nullptr);
        auto* kind = periods->findChild<QComboBox*>("comboPeriodo");
        auto* table = periods->findChild<QTableView*>("tablePeriodos");
        ASSERT_NE(kind, nullptr);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(kind->currentText(), "Trimestre");
        EXPECT_EQ(table->model()->rowCount(), 2); // 2016-3T and the total
        // Month: the clerk picks it from the box with the keyboard.
        kind->setFocus();
        // Key_Up moves to the entry above Trimestre, which is Mes, and the table regroups by
        // month.
        PressKey(kind, Qt::Key_Up);
        EXPECT_EQ(kind->currentText(), "Mes");
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->model()->columnCount(); ++column) {
                cells << table->model()->index(row, column).data().toString();
            }
            monthLines << cells.join(" | ");
        }
        Click(periods->findChild<QPushButton*>("buttonExportarCsv"));
        suggested = ops_.SaveFiles().back().suggestedPath;

        ops_.QueueSaveFile(InDir("meses.pdf"));
        Click(periods->findChild<QPushButton*>("buttonGuardarPdf"));
        // The PDF's suggested name, like the CSV's, uses the filtered range.
        EXPECT_EQ(ops_.SaveFiles().back().suggestedPath,
                  InDir("periodos_2016-08-01_2016-08-31.pdf"));

        // "Imprimir" prints the same lines; without a printer it says so.
        FakePrinter printer;
        Click(periods->findChild<QPushButton*>("buttonImprimir"));
        ASSERT_EQ(printer.Printouts().size(), 1u);
        EXPECT_EQ(printer.Printouts()[0]->documentName, "Periodos");
        QStringList printed;
        for (const FakeDraw& draw : printer.Printouts()[0]->draws) {
            printed << draw.text;
        }
        // The printout ends with the same cells, joined in the same order as the table's rows.
        EXPECT_TRUE(printed.join(" | ").endsWith(monthLines.join(" | ")))
            << printed.join(" | ").toStdString();
        printer.SetNoDefaultPrinter();
        // The Ok answer closes the box saying there is no default printer.
        ops_.QueueBoxAnswer(BoxAnswer::Ok);
        Click(periods->findChild<QPushButton*>("buttonImprimir"));
        EXPECT_TRUE(ops_.Boxes().back().text.startsWith("No hay impresora predeterminada"));

        Click(periods->findChild<QPushButton*>("buttonCerrar"));
        EXPECT_FALSE(periods->isVisible());
    });
    Click(Button("periodsButton"));
    ASSERT_EQ(ops_.Modals().size(), 1u);
    EXPECT_EQ(ops_.Modals()[0].caption, "Por periodos");

    // María's 12 nights: 8 + 4; O'Brien 2 nights of 4; Carlos 2 nights counted in August.
    EXPECT_EQ(monthLines,
              QStringList({"2016-08 | 3 | 8 | 46 | 1.027,00 € | 102,70 € | 1.129,70 € | 46 | 0 "
                           "| 34 | 12",
                           "total | 3 | 8 | 46 | 1.027,00 € | 102,70 € | 1.129,70 € | 46 | 0 | "
                           "34 | 12"}));
    EXPECT_EQ(suggested, InDir("periodos_2016-08-01_2016-08-31.csv"));
    // Without pdftotext the PDF is left unread, but the CSV is still compared.
    if (HavePdfToText()) {
        const std::optional<QString> text = PdfToText(InDir("meses.pdf"));
        ASSERT_TRUE(text.has_value());
        EXPECT_TRUE(text->contains("Llegadas entre 01/08/2016 y 31/08/2016"));
        // Grouping is by arrival date, which is why there is a single month row although Carlos
        // leaves in September.
        EXPECT_TRUE(text->contains("Estancias agrupadas por su fecha de llegada."));
        for (const QString label : {"2016-08", "total", "1.129,70 €"}) {
            EXPECT_TRUE(text->contains(label)) << label.toStdString();
        }
    }
    EXPECT_EQ(
        FileBytes(InDir("meses.csv")),
        Cli(QStringList{"totals", "--by", "month", "--format", "csv"} + AugustOptions()).outBytes);
}

#ifndef _WIN32
// The files hold guests' names: a new one is readable by its owner only, whatever the umask lets
// others read; a file written over keeps the mode its owner gave it.
TEST_F(SummaryFilesTest, ANewFileIsReadableByItsOwnerOnly) {
    // With umask 022 a plain new file would come out 0644; the exports must still be 0600.
    const ScopedUmask umask(022);
    QFile shared(InDir("compartido.csv"));
    ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
    shared.close();
    // compartido.csv exists beforehand with mode 0644, which the third case expects to survive
    // being written over.
    ASSERT_TRUE(shared.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ReadOther));
    FilterAugust();
    const struct {
        QString path;
        const char* button;
        unsigned mode;
    } cases[]{
        {InDir("agosto.csv"), "csvButton", 0600u},
        {InDir("listado.pdf"), "pdfButton", 0600u},
        {InDir("compartido.csv"), "csvButton", 0644u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ops_.QueueSaveFile(c.path);
        Click(Button(c.button));
        EXPECT_TRUE(ops_.Boxes().empty());
        EXPECT_GT(QFileInfo(c.path).size(), 0);
        EXPECT_EQ(PermissionBits(c.path), c.mode);
    }
}

// A symbolic link planted under the chosen name is replaced, never written through; a folder
// others may write to is refused, as they could swap the file before it takes its name.
TEST_F(SummaryFilesTest, NothingIsWrittenThroughALinkNorInAFolderOthersMayWriteTo) {
    const ScopedUmask umask(022);
    ASSERT_TRUE(QDir::current().mkdir("ajena"));
    ASSERT_TRUE(QDir::current().mkdir("compartida"));
    // chmod is not masked by the umask, so compartida really is writable by everyone.
    ASSERT_EQ(chmod("compartida", 0777), 0);
    FilterAugust();
    for (const char* button : {"csvButton", "pdfButton"}) {
        SCOPED_TRACE(button);
        const QString name = button == std::string_view("csvButton") ? "enlace.csv" : "enlace.pdf";
        // The link points at a missing file in ajena; writing through it would create that file
        // there.
        ASSERT_TRUE(QFile::link(InDir("ajena/" + name), InDir(name)));
        ops_.QueueSaveFile(InDir(name));
        const std::size_t before = ops_.Boxes().size();
        Click(Button(button));
        EXPECT_EQ(ops_.Boxes().size(), before) << "saved without a word";
        EXPECT_FALSE(QFileInfo(InDir(name)).isSymLink());
        EXPECT_GT(QFileInfo(InDir(name)).size(), 0);
        // The link is replaced by a regular, non-empty file with mode 0600, and no box is shown.
        EXPECT_EQ(PermissionBits(InDir(name)), 0600u);

        ops_.QueueSaveFile(InDir("compartida/" + name));
        // The refusal comes as a box; Ok is queued to close it.
        ops_.QueueBoxAnswer(BoxAnswer::Ok);
        const std::size_t boxes = ops_.Boxes().size();
        Click(Button(button));
        ASSERT_EQ(ops_.Boxes().size(), boxes + 1);
        EXPECT_TRUE(
            ops_.Boxes().back().text.contains("Otros usuarios pueden escribir en la carpeta"))
            << ops_.Boxes().back().text.toStdString();
    }
    // Neither folder got a file: nothing through the link into ajena, nothing into compartida.
    EXPECT_TRUE(
        QDir(InDir("ajena")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_TRUE(
        QDir(InDir("compartida")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}
#endif

TEST_F(SummaryFilesTest, AFileThatCannotBeWrittenIsSaidAndLeavesNothing) {
    QFile notAFolder(InDir("fichero"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    // carpeta.csv is a folder sitting where a file is to be written, and fichero a file where a
    // folder is expected.
    ASSERT_TRUE(QDir::current().mkdir("carpeta.csv"));
    const struct {
        const char* what;
        QString path;
        const char* button;
    } cases[]{
        {"a folder gone", InDir("no-existe/agosto.csv"), "csvButton"},
        {"a file in place of the folder", InDir("fichero/agosto.csv"), "csvButton"},
        {"a folder in place of the file", InDir("carpeta.csv"), "csvButton"},
        {"a folder gone, for the PDF", InDir("no-existe/listado.pdf"), "pdfButton"},
    };
    // The listing taken before the cases, hidden entries included, catches any partial or
    // temporary file left behind.
    const QStringList before = QDir::current().entryList(QDir::AllEntries | QDir::Hidden);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t boxes = ops_.Boxes().size();
        ops_.QueueSaveFile(c.path);
        ops_.QueueBoxAnswer(BoxAnswer::Ok);
        Click(Button(c.button));
        ASSERT_EQ(ops_.Boxes().size(), boxes + 1);
        const auto& box = ops_.Boxes().back();
        EXPECT_EQ(box.owner, dialog_.get());
        EXPECT_EQ(box.style, BoxStyle::Warning);
        // The message names the path in the platform's separators, ends that line with a period,
        // and gives a reason after it.
        EXPECT_TRUE(box.text.startsWith("No se pudo guardar el archivo " +
                                        QDir::toNativeSeparators(c.path) + ".\n"))
            << box.text.toStdString();
        EXPECT_GT(box.text.size(), box.text.indexOf('\n') + 1) << "no reason given";
        EXPECT_EQ(QDir::current().entryList(QDir::AllEntries | QDir::Hidden), before);
        // The folder at carpeta.csv was not written into.
        EXPECT_TRUE(QDir(InDir("carpeta.csv")).isEmpty());
    }
}

} // namespace
