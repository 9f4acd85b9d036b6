// The register file failing under the clerk's hands: another program holding it, a full disk, a
// file-size limit, a read-only file system, a file that is no database. Every failed statement
// shows SQLite's own text, nothing is half done, and no stored stay is lost or changed.
#include "tests/reliability/RegisterFaults.h"
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/register/file/ShortLockWait.h"
#include "tests/reliability/ExternalLock.h"
#include "tests/reliability/ReliabilityFixture.h"
#include "tests/support/ControlById.h"
#include "tests/support/UserInput.h"
#include "ui/records/RecordListActions.h"
#include "ui/summary/CReportDlg.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <functional>
#include <memory>
#include <optional>

namespace {

using Rows = std::vector<std::vector<std::string>>;

class RegisterFaultTest : public StaysWindowTest,
                          public ::testing::WithParamInterface<RegisterFaultCase> {
  protected:
    // A lock held on purpose makes statements fail after a moment, not after five seconds.
    const ShortLockWait shortLockWait_;

    void SetUp() override {
        StoreEstablishment();
        StoreTodaysStays({"Ana", "Bea"});
        fault_ = GetParam().make();
        if (const auto reason = fault_->Prepare(dir_.path())) {
            GTEST_SKIP() << *reason;
        }
        Start();
        stored_ = FileRows();
        ASSERT_EQ(stored_.size(), 2u);
    }

    void TearDown() override {
        window_.reset();
        fault_.reset();
    }

    // The failure box of one statement of the window's own.
    void ExpectFailureBox(const ScriptedDialogOps::Box& box, const QWidget* owner) {
        EXPECT_EQ(box.text, fault_->Message());
        EXPECT_EQ(box.caption, "");
        EXPECT_EQ(box.style, BoxStyle::Warning);
        EXPECT_EQ(box.owner, owner);
    }

    // The file is sound and holds what it held at the start, or that changed as given.
    void ExpectFileHolds(const Rows& rows) {
        EXPECT_EQ(IntegrityCheck(), "ok");
        EXPECT_EQ(FileRows(), rows);
    }

    std::unique_ptr<RegisterFault> fault_;
    Rows stored_;
};

TEST_P(RegisterFaultTest, AFailedSaveKeepsTheFormAndARetrySavesTheStayOnce) {
    FillStay("N-1", "Nuevo", "2");
    Calcular();
    const QStringList figures = Figures();

    fault_->Engage();
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    Guardar();
    fault_->Release();

    ASSERT_EQ(ops_.Boxes().size(), 1u);
    ExpectFailureBox(ops_.Boxes()[0], &Window());
    EXPECT_EQ(Edit("referenceEdit")->text(), "N-1");
    EXPECT_EQ(Edit("nameEdit")->text(), "Nuevo");
    EXPECT_EQ(Figures(), figures);
    EXPECT_TRUE(Button("guardarButton")->isEnabled());
    EXPECT_EQ(ListRows().size(), 2u);
    ExpectFileHolds(stored_);

    if (!fault_->RetrySucceeds()) {
        ops_.QueueBoxAnswer(BoxAnswer::Ok);
        Guardar();
        ASSERT_EQ(ops_.Boxes().size(), 2u);
        ExpectFailureBox(ops_.Boxes()[1], &Window());
        ExpectFileHolds(stored_);
        return;
    }
    Guardar();
    EXPECT_EQ(ops_.Boxes().size(), 1u);
    Rows expected = stored_;
    expected.push_back(
        {"3", "N-1", "Nuevo", "2016-07-05", "2016-07-12", "2", "2.0", "28.0", "2.8", "30.8"});
    ExpectFileHolds(expected);
    EXPECT_EQ(ListRows().size(), 3u);
    EXPECT_EQ(Edit("referenceEdit")->text(), "");
}

TEST_P(RegisterFaultTest, AFailedDeleteTakesTheRowOffTheListButTheStayStaysInTheFile) {
    SelectRow(0);
    fault_->Engage();
    ops_.QueueBoxAnswer(BoxAnswer::Yes);
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    PressKey(List(), Qt::Key_Delete);
    fault_->Release();

    ASSERT_EQ(ops_.Boxes().size(), 2u);
    EXPECT_EQ(ops_.Boxes()[0].text, "¿Borrar 1 registro?");
    ExpectFailureBox(ops_.Boxes()[1], &Window());
    ASSERT_EQ(ListRows().size(), 1u);
    EXPECT_EQ(ListRows()[0].value(1), "R-2");
    ExpectFileHolds(stored_);

    // The next refill shows it again.
    Window().RefreshTodaysArrivals();
    ASSERT_EQ(ListRows().size(), 2u);
    EXPECT_EQ(ListRows()[0].value(1), "R-1");

    SelectRow(0);
    ops_.QueueBoxAnswer(BoxAnswer::Yes);
    if (!fault_->RetrySucceeds()) {
        ops_.QueueBoxAnswer(BoxAnswer::Ok);
    }
    PressKey(List(), Qt::Key_Delete);
    ExpectFileHolds(fault_->RetrySucceeds() ? Rows{stored_[1]} : stored_);
    EXPECT_EQ(ops_.Boxes().size(), fault_->RetrySucceeds() ? 3u : 4u);
}

TEST_P(RegisterFaultTest, AFailedCorrectionKeepsTheEditorChangedAndARetrySavesIt) {
    SelectRow(1);
    ops_.QueueMenuChoice(kMenuModificar);
    ops_.QueueModalScript([&](QDialog& editor) {
        auto* name = ControlById<QLineEdit>(&editor, 1026);
        auto* guardar = ControlById<QPushButton>(&editor, 1024);
        name->setFocus();
        ClearText(name);
        TypeText(name, "Beatriz");

        fault_->Engage();
        ops_.QueueBoxAnswer(BoxAnswer::Ok);
        Click(guardar);
        fault_->Release();

        ASSERT_EQ(ops_.Boxes().size(), 1u);
        ExpectFailureBox(ops_.Boxes()[0], &editor);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_TRUE(guardar->isEnabled()) << "still changed";
        EXPECT_EQ(name->text(), "Beatriz");
        ExpectFileHolds(stored_);

        if (!fault_->RetrySucceeds()) {
            ops_.QueueBoxAnswer(BoxAnswer::Ok);
            Click(guardar);
            EXPECT_TRUE(guardar->isEnabled());
            // Closing now asks, as after any unsaved change.
            ops_.QueueBoxAnswer(BoxAnswer::Yes);
        } else {
            Click(guardar);
            EXPECT_FALSE(guardar->isEnabled());
        }
        Click(ControlById<QPushButton>(&editor, kCancelButtonId));
        EXPECT_FALSE(editor.isVisible());
    });
    RightClickRow(1);

    ASSERT_EQ(ops_.Modals().size(), 2u);
    Rows expected = stored_;
    if (fault_->RetrySucceeds()) {
        expected[1][2] = "Beatriz";
        EXPECT_EQ(ops_.Boxes().size(), 1u);
    } else {
        EXPECT_EQ(ops_.Boxes().size(), 3u);
    }
    ExpectFileHolds(expected);
    ASSERT_EQ(ListRows().size(), 2u);
    EXPECT_EQ(ListRows()[1].value(2), QString::fromStdString(expected[1][2]));
}

TEST_P(RegisterFaultTest, FilteringInTheSummaryShowsWhatFailedAndARetryFilters) {
    RunSummary([&](QDialog& summary) {
        const QStringList wholeRegister = SummaryTotals(summary);
        auto* filtrar = ControlNamed<QPushButton>(&summary, "filtrarButton");
        fault_->Engage();
        if (fault_->BlocksReading()) {
            ops_.QueueBoxAnswer(BoxAnswer::Ok);
            ops_.QueueBoxAnswer(BoxAnswer::Ok);
        }
        FilterByName(summary, "Bea");
        fault_->Release();

        const QStringList filtered{"1", "2", "12,50 €", "1,25 €", "13,75 €"};
        if (!fault_->BlocksReading()) {
            EXPECT_TRUE(ops_.Boxes().empty());
            EXPECT_EQ(SummaryRefs(summary), QStringList({"R-2"}));
            EXPECT_EQ(SummaryTotals(summary), filtered);
            return;
        }
        // The totals, then the list: each its box. The list is left empty, the totals as
        // they were; "Filtrar" is done with until the filter changes.
        ASSERT_EQ(ops_.Boxes().size(), 2u);
        for (const auto& box : ops_.Boxes()) {
            ExpectFailureBox(box, &summary);
        }
        EXPECT_TRUE(SummaryRefs(summary).isEmpty());
        EXPECT_EQ(SummaryTotals(summary), wholeRegister);
        EXPECT_FALSE(filtrar->isEnabled());

        FilterByName(summary, "Be");
        FilterByName(summary, "Bea");
        EXPECT_EQ(ops_.Boxes().size(), 2u);
        EXPECT_EQ(SummaryRefs(summary), QStringList({"R-2"}));
        EXPECT_EQ(SummaryTotals(summary), filtered);
    });
    ExpectFileHolds(stored_);
}

INSTANTIATE_TEST_SUITE_P(Faults, RegisterFaultTest, ::testing::ValuesIn(RegisterFaultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that is some other document: every statement says so in its own box, the window
// stays usable, and the document is never written to.
TEST_F(StaysWindowTest, AFileThatIsNoDatabaseIsNeverWrittenTo) {
    StoreEstablishment();
    const QByteArray document = QByteArray("Lista de huéspedes\r\n").repeated(500);
    QFile file(CTasvelDlg::kRegisterFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(document);
    file.close();
    ops_.AnswerUnexpectedBoxesWith(BoxAnswer::Ok);
    Start();
    ASSERT_EQ(ops_.Boxes().size(), 2u) << "creating the table and filling the list";

    FillStay("N-1", "Nuevo", "2");
    Calcular();
    Guardar();
    ASSERT_EQ(ops_.Boxes().size(), 3u);
    for (const auto& box : ops_.Boxes()) {
        EXPECT_EQ(box.text, "file is not a database");
        EXPECT_EQ(box.style, BoxStyle::Warning);
    }
    EXPECT_EQ(Edit("nameEdit")->text(), "Nuevo");
    EXPECT_TRUE(Button("guardarButton")->isEnabled());

    // The window still calculates, and closes without touching the file.
    Retype("personsEdit", "3");
    Calcular();
    EXPECT_EQ(Figures(), QStringList({"42,00", "4,20", "46,20"}));
    window_.reset();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), document);
    EXPECT_FALSE(QFile::exists("datos.nxd-journal"));
}

// Another program holds the file while the window starts: the table's creation and today's list
// each show SQLite's text, and once the file is free everything works.
TEST_F(StaysWindowTest, AFileHeldByAnotherProgramAtStartUpIsShownAndThenUsed) {
    if (const auto reason = ExternalLock::Unavailable()) {
        GTEST_SKIP() << *reason;
    }
    StoreEstablishment();
    StoreTodaysStays({"Ana", "Bea"});
    const ShortLockWait shortLockWait;
    auto lock =
        std::make_unique<ExternalLock>(CTasvelDlg::kRegisterFile, ExternalLock::Kind::Exclusive);
    ASSERT_TRUE(lock->Held()) << lock->Output().toStdString();
    ops_.AnswerUnexpectedBoxesWith(BoxAnswer::Ok);
    Start();
    lock.reset();

    ASSERT_EQ(ops_.Boxes().size(), 2u);
    EXPECT_EQ(ops_.Boxes()[0].owner, nullptr);
    EXPECT_EQ(ops_.Boxes()[1].owner, &Window());
    for (const auto& box : ops_.Boxes()) {
        EXPECT_EQ(box.text, "database is locked");
        EXPECT_EQ(box.style, BoxStyle::Warning);
    }
    EXPECT_TRUE(ListRows().empty());
    EXPECT_EQ(Label("rateLabel")->text(), "2,00 €");

    FillStay("N-1", "Nuevo", "2");
    Calcular();
    Guardar();
    EXPECT_EQ(ops_.Boxes().size(), 2u);
    EXPECT_EQ(ListRows().size(), 3u) << "saving a stay of today refills the list";
    EXPECT_EQ(FileRows().size(), 3u);
}

} // namespace
