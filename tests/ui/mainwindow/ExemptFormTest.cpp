// Exempt persons on the entry form: "Exentos…" beside "Personas", a dialog used from the
// keyboard alone, its summary on the form saying who pays and who is exempt, the figures
// withdrawn, the stay saved with them and its receipt saying so.
#include "printing/StayReceipt.h"
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/support/PlatformSkips.h"
#include "tests/support/RawSettings.h"
#include "tests/support/UserInput.h"
#include "tests/ui/support/MainWindowFixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The same in a dialog, on the control that has its focus.
void PressIn(QDialog& dialog, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(dialog.focusWidget(), static_cast<Qt::Key>(key), modifiers);
}

void TypeIn(QDialog& dialog, const QString& text) {
    TypeText(dialog.focusWidget(), text);
}

class ExemptFormTest : public MainWindowTest {
  protected:
    void SetUp() override {
        StoreEstablishment();
        QSettings raw = RawSettings();
        raw.setValue("Settings/imprimir", 1);
        raw.sync();
        Start();
    }

    QLabel* Summary() { return Label("exemptSummary"); }
    bool FocusOn(const ControlKey& control) {
        return window_->focusWidget() == FindControl<QWidget>(window_.get(), control);
    }
    // A key pressed on the window's control that has the focus, as the clerk presses it.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window_->focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }
};

TEST_F(ExemptFormTest, TwoPayTwoChildrenAreExemptAndTheReceiptSaysSoAllFromTheKeyboard) {
    // Under Wine the offscreen platform measures the form's line with other fonts, so the
    // reasons are written by their short names, and gives the keyboard back to the window late.
    SKIP_ON_WINDOWS("the line's width and the keyboard's return depend on Wine's offscreen fonts");
    Type("referenceEdit", "F-1");
    Type("nameEdit", "Familia");
    Type("personsEdit", "2");
    Press(Qt::Key_Return);
    ASSERT_EQ(Figures(), QStringList({"28,00", "2,80", "30,80"}));

    // Alt+X opens "Exentos…" from any field of the form; Tab goes from field to field as it
    // did before the button.
    ASSERT_TRUE(FocusOn("personsEdit"));
    ops_.QueueModalScript([](QDialog& d) {
        PressIn(d, Qt::Key_A, Qt::ControlModifier);
        TypeIn(d, "2");
        for (int field = 0; field < 4; ++field) {
            PressIn(d, Qt::Key_Tab);
        }
        TypeIn(d, "Libro de familia 4455");
        PressIn(d, Qt::Key_Return);
    });
    Press(Qt::Key_X, Qt::AltModifier);
    // The About box at the start, then this; a mnemonic presses its button a moment later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ops_.Modals().size() == 2u; }));
    EXPECT_EQ(ops_.Modals().back().caption, "Exentos");
    EXPECT_EQ(ops_.Modals().back().result, DialogResult::Ok);
    EXPECT_EQ(Summary()->text(), "pagan 2, exentos 2 menores de 16 años");
    // A change withdraws the figures, as a change of persons does.
    EXPECT_EQ(Figures(), QStringList({"-", "-", "-"}));

    // Esc leaves them as they were.
    ops_.QueueModalScript([](QDialog& d) {
        PressIn(d, Qt::Key_Up);
        PressIn(d, Qt::Key_Escape);
    });
    ASSERT_TRUE(FocusOn("personsEdit")) << "back beside the persons";
    Press(Qt::Key_X, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ops_.Modals().size() == 3u; }));
    EXPECT_EQ(ops_.Modals().back().result, DialogResult::Cancel);
    EXPECT_EQ(Summary()->text(), "pagan 2, exentos 2 menores de 16 años");

    ASSERT_TRUE(FocusOn("personsEdit"));
    Press(Qt::Key_Return);
    EXPECT_EQ(Figures(), QStringList({"28,00", "2,80", "30,80"})) << "the exempt do not pay";
    Press(Qt::Key_Return);
    EXPECT_TRUE(ops_.Boxes().empty());
    EXPECT_EQ(RawRows("datos.nxd", "SELECT id,menores,salud,programa,fuerza_mayor,nota FROM "
                                   "exentos"),
              (Rows{{"1", "2", "0", "0", "0", "Libro de familia 4455"}}));
    EXPECT_EQ(RawRows("datos.nxd", "SELECT pax,bruto FROM base"), (Rows{{"2", "28.0"}}));

    ReceiptFields fields{"F-1", "Familia", "05/07/2016", "12/07/2016", "7",
                         "2",   "28,00",   "2,80",       "30,80",      {}};
    fields.exemptLines = {"Exentos: 2 menores de 16 años", "Justificante: Libro de familia 4455"};
    ASSERT_FALSE(printer_.Printouts().empty());
    QStringList printed;
    for (const FakeDraw& draw : printer_.Printouts().back()->draws) {
        printed << draw.text;
    }
    EXPECT_TRUE(printed.contains(BuildReceiptTexts(fields).body))
        << printed.join('|').toStdString();

    // The next guest starts without them.
    EXPECT_EQ(Summary()->text(), "");
}

TEST_F(ExemptFormTest, NobodyPaysOnlyWhenSomebodyIsExempt) {
    // Under Wine the offscreen platform measures the form's line with other fonts, so the
    // reasons are written by their short names, and gives the keyboard back to the window late.
    SKIP_ON_WINDOWS("the line's width and the keyboard's return depend on Wine's offscreen fonts");
    FillStay("H-1", "Hospital", "0");
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    Click(Button("calcularButton"));
    ASSERT_EQ(ops_.Boxes().size(), 1u) << "nobody pays and nobody is exempt: refused as ever";

    ops_.QueueModalScript([](QDialog& d) {
        PressIn(d, Qt::Key_Tab);
        PressIn(d, Qt::Key_A, Qt::ControlModifier);
        TypeIn(d, "1");
        PressIn(d, Qt::Key_Return);
    });
    ASSERT_TRUE(FocusOn("personsEdit")) << "the refusal put the focus on the persons";
    Press(Qt::Key_X, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ops_.Modals().size() == 2u; }));
    EXPECT_EQ(Summary()->text(), "pagan 0, exentos 1 por motivos de salud");
    Click(Button("calcularButton"));
    EXPECT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_EQ(Figures(), QStringList({"0,00", "0,00", "0,00"}));
    Click(Button("guardarButton"));
    EXPECT_EQ(RawRows("datos.nxd", "SELECT pax,total FROM base"), (Rows{{"0", "0.0"}}));
    EXPECT_EQ(RawRows("datos.nxd", "SELECT salud FROM exentos"), (Rows{{"1"}}));
}

// A family of four with two children under 16: "Personas" counts those who pay, and the form
// and the dialog say so as soon as anybody is exempt, following "Personas" as it is typed.
TEST_F(ExemptFormTest, TheFormAndTheDialogSayHowManyPayAndHowManyAreExempt) {
    FillStay("F-4", "Familia", "4");
    EXPECT_EQ(Summary()->text(), "") << "nothing to say while nobody is exempt";
    QStringList paying;
    ops_.QueueModalScript([&](QDialog& d) {
        auto* line = d.findChild<QLabel*>("payingLabel");
        ASSERT_NE(line, nullptr);
        paying << line->text();
        d.findChild<QSpinBox*>("under16Spin")->setValue(2);
        paying << line->text();
        Click(d.findChild<QPushButton*>("acceptButton"));
    });
    Click(Button("exemptButton"));
    ASSERT_EQ(ops_.Modals().size(), 2u);
    EXPECT_EQ(paying, QStringList({"pagan 4", "pagan 4, exentos 2 menores de 16 años"}));
    EXPECT_EQ(Summary()->text(), "pagan 4, exentos 2 menores de 16 años");

    // The clerk sees the children were counted twice and corrects "Personas".
    Retype("personsEdit", "2");
    EXPECT_EQ(Summary()->text(), "pagan 2, exentos 2 menores de 16 años");
    Retype("personsEdit", "1");
    EXPECT_EQ(Summary()->text(), "paga 1, exentos 2 menores de 16 años");
    Retype("personsEdit", "");
    EXPECT_EQ(Summary()->text(),
              "«Personas» cuenta solo las que pagan; exentos 2 menores de 16 años");
}

// Every reason, with the largest counts, is shown whole beside "Personas": none is dropped or
// cut off at the edge of the form.
TEST_F(ExemptFormTest, EveryReasonIsShownWhole) {
#ifdef Q_OS_WIN
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        GTEST_SKIP() << "the offscreen platform on Windows measures text with fonts of its own";
    }
#endif
    FillStay("G-1", "Grupo", "999");
    ops_.QueueModalScript([&](QDialog& d) {
        for (const char* count :
             {"under16Spin", "healthSpin", "programmeSpin", "forceMajeureSpin"}) {
            d.findChild<QSpinBox*>(count)->setValue(99);
        }
        Click(d.findChild<QPushButton*>("acceptButton"));
    });
    Click(Button("exemptButton"));
    QLabel* summary = Summary();
    EXPECT_EQ(summary->text(), "pagan 999, exentos 99 menores de 16 años, 99 por motivos de "
                               "salud, 99 de un programa social, 99 por fuerza mayor");
    EXPECT_TRUE(summary->wordWrap());
    EXPECT_LE(summary->heightForWidth(summary->width()), summary->height())
        << "the lines need " << summary->heightForWidth(summary->width()) << " pixels";
    // Nothing else of the form lies under it.
    for (QWidget* other : summary->parentWidget()->findChildren<QWidget*>()) {
        if (other != summary && other->isVisible() &&
            other->parentWidget() == summary->parentWidget()) {
            EXPECT_FALSE(other->geometry().intersects(summary->geometry()))
                << other->objectName().toStdString();
        }
    }
}

} // namespace
