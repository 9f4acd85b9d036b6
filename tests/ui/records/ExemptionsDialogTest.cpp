// The exempt persons' dialog on its own, and the record editor showing and correcting a stored
// stay's exempt persons.
#include "register/StayRegister.h"
#include "tests/support/ControlKey.h"
#include "tests/support/UserInput.h"
#include "tests/ui/support/StoredStays.h"
#include "ui/records/CExentosDlg.h"
#include "ui/records/CModificarDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sends the key to whichever widget holds the focus at the moment of the press, so a script can
// follow the focus as each Tab moves it.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
}

// A key pressed in a dialog, on the control that has its focus: a dialog opened from another
// dialog's key press gets the keyboard before the platform tells it is active.
void PressIn(QDialog& dialog, int key) {
    QTest::keyClick(dialog.focusWidget(), static_cast<Qt::Key>(key));
}

using ExemptionsDialogTest = StoredStaysTest;

// Seven Tabs walk the dialog's controls from the first spin box to Cancel. An Alt+letter shortcut
// jumps to one field, and typing past the top of the range is cut short. Return then accepts the
// dialog with the changed count.
TEST_F(ExemptionsDialogTest, TheFieldsAreReachedInOrderAndNumbersStayWithin0To99) {
    ops_.QueueModalScript([](QDialog& d) {
        QStringList visited;
        // The focused control's name is recorded before each Tab, so the seven entries are the
        // seven stops in order, starting from where the dialog puts the focus when it opens.
        for (int i = 0; i < 7; ++i) {
            visited << QApplication::focusWidget()->objectName();
            Press(Qt::Key_Tab);
        }
        EXPECT_EQ(visited,
                  (QStringList{"under16Spin", "healthSpin", "programmeSpin", "forceMajeureSpin",
                               "noteEdit", "acceptButton", "cancelButton"}));
        // Alt and the underlined letter jump to a field; a typed 150 stops at 99.
        Press(Qt::Key_F, Qt::AltModifier);
        // Alt+F lands on the force majeure count, the field whose label carries the underlined F.
        EXPECT_EQ(QApplication::focusWidget(), ControlNamed<QSpinBox>(&d, "forceMajeureSpin"));
        // The digits arrive one by one: 1 and 15 fit in 0..99, but 150 does not, so the field
        // keeps 15.
        TypeText(QApplication::focusWidget(), "150");
        // Return accepts the dialog, so DoModal below returns Ok with the typed count.
        Press(Qt::Key_Return);
    });
    CExentosDlg dialog;
    // The note is set here and never touched by the script, so the expected result shows that the
    // note comes back unchanged next to the new count.
    dialog.SetExemptions({{0, 0, 0, 0}, u"C-1"_s});
    ASSERT_EQ(dialog.DoModal(), DialogResult::Ok);
    EXPECT_EQ(dialog.Exemptions(), (StayExemptions{{0, 0, 0, 15}, u"C-1"_s}));
}

TEST_F(ExemptionsDialogTest, ANoteThatCannotBeStoredKeepsTheDialogOpenWithItsReason) {
    const struct {
        QString note;
        QString message;
    } cases[]{
        {u"uno\tdos"_s, u"El texto de los exentos no puede llevar saltos de línea, tabuladores "
                        u"ni otros caracteres de control."_s},
        {u"sin nadie exento"_s, u"El justificante acompaña a personas exentas: indique cuántas "
                                u"son o borre el texto."_s},
    };
    // For each case, one refused Accept must raise a box with the case's reason and leave the
    // dialog open. Cancel then closes it.
    for (const auto& c : cases) {
        // The Ok answer is queued before the script runs, so the box raised by the Accept click
        // inside the script finds an answer waiting.
        ops_.QueueBoxAnswer(BoxAnswer::Ok);
        ops_.QueueModalScript([&](QDialog& d) {
            ControlNamed<QLineEdit>(&d, "noteEdit")->setText(c.note);
            Click(ControlNamed<QPushButton>(&d, "acceptButton"));
            // A dialog still visible after Accept shows that the note was refused rather than
            // stored.
            EXPECT_TRUE(d.isVisible());
            Click(ControlNamed<QPushButton>(&d, "cancelButton"));
        });
        CExentosDlg dialog;
        // The result is Cancel because the script ends with the Cancel button, not because of the
        // refused note.
        EXPECT_EQ(dialog.DoModal(), DialogResult::Cancel);
        // Each iteration adds exactly one box, so back() is the box raised by this case's Accept.
        EXPECT_EQ(ops_.Boxes().back().text, c.message);
    }
}

// A stored stay with two exempt under-16s is opened in the record editor. There its exempt persons
// are changed through the nested dialog and saved. The register is then checked for the new count
// and for an unchanged tax.
TEST_F(ExemptionsDialogTest, TheRecordEditorShowsAndCorrectsTheExemptPersons) {
    StayRecord stay = Stay(u"F-1"_s, u"Familia"_s, MakeDate(2017, 3, 25), MakeDate(2017, 3, 28));
    stay.exemptions = {{2, 0, 0, 0}, u"Libro 1"_s};
    ASSERT_TRUE(register_.Insert(stay, {}));
    const RecordId id = register_.LastInsertedId({}).value_or(0);

    // Save starts disabled because nothing has been changed yet. It becomes enabled only after the
    // inner dialog returns Ok with a new count.
    ops_.QueueModalScript([&](QDialog& d) {
        auto* summary = ControlNamed<QLabel>(&d, "exemptSummary");
        EXPECT_EQ(summary->text(), u"pagan 2, exentos 2 menores de 16 años"_s);
        auto* save = ControlNamed<QPushButton>(&d, "saveButton");
        EXPECT_FALSE(save->isEnabled());
        // From the name, Tab reaches "Exentos…".
        ControlNamed<QLineEdit>(&d, "nameEdit")->setFocus();
        Press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), u"exemptButton"_s);
        // This script is queued inside the outer one, so it is the next script waiting when the
        // Space press below opens the inner dialog.
        ops_.QueueModalScript([](QDialog& exempt) {
            // The dialog says who pays, and follows the counts as they are typed.
            auto* paying = ControlNamed<QLabel>(&exempt, "payingLabel");
            EXPECT_EQ(paying->text(), u"pagan 2, exentos 2 menores de 16 años"_s);
            // One Tab moves from the first field, the under-16 count, to the health count,
            // following the order checked in the first test.
            PressIn(exempt, Qt::Key_Tab);
            // Ctrl+A selects the spin box's current text, so the typed 1 replaces it instead of
            // being appended to it.
            QTest::keyClick(exempt.focusWidget(), Qt::Key_A, Qt::ControlModifier);
            TypeText(exempt.focusWidget(), "1");
            // The label changes while typing, before the dialog is accepted, so it reflects the
            // spin boxes' live values.
            EXPECT_EQ(paying->text(),
                      u"pagan 2, exentos 2 menores de 16 años, 1 por motivos de salud"_s);
            PressIn(exempt, Qt::Key_Return);
        });
        // Space on the focused exempt button opens the inner dialog. Its queued script runs before
        // this press returns.
        Press(Qt::Key_Space);
        // Only the inner dialog has ended by now; the editor itself is still open.
        ASSERT_EQ(ops_.Modals().size(), 1u);
        EXPECT_EQ(ops_.Modals().back().result, DialogResult::Ok);
        EXPECT_EQ(summary->text(),
                  u"pagan 2, exentos 2 menores de 16 años, 1 por motivos de salud"_s);
        // The note is not part of the summary text; it is shown as the label's tool tip.
        EXPECT_EQ(summary->toolTip(), u"Libro 1"_s);
        EXPECT_TRUE(save->isEnabled());
        Click(save);
        // Saving stores the change and disables the button again until the next change.
        EXPECT_FALSE(save->isEnabled());
        Click(ControlNamed<QPushButton>(&d, "closeButton"));
    });
    CModificarDlg editor;
    editor.SetRecordId(id);
    editor.SetRegister(register_);
    editor.DoModal();
    // The health count of 1 is stored, while the under-16 count and the note keep their earlier
    // values.
    EXPECT_EQ(register_.Exemptions(id, {}), (StayExemptions{{2, 1, 0, 0}, u"Libro 1"_s}));
    EXPECT_EQ(Stored(id, "pax,total"), (QStringList{"2", "13.75"}))
        << "the tax is never recomputed";
}

// Every reason, with the largest counts, shows whole in the record editor too.
TEST_F(ExemptionsDialogTest, TheRecordEditorShowsEveryReasonWhole) {
#ifdef Q_OS_WIN
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        GTEST_SKIP() << "the offscreen platform on Windows measures text with fonts of its own";
    }
#endif
    StayRecord stay = Stay(u"G-1"_s, u"Grupo"_s, MakeDate(2017, 3, 25), MakeDate(2017, 3, 28));
    // Every count is 99, the highest a spin box accepts. This gives the longest summary the editor
    // can show.
    stay.exemptions = {{99, 99, 99, 99}, u"Varios"_s};
    ASSERT_TRUE(register_.Insert(stay, {}));
    const RecordId id = register_.LastInsertedId({}).value_or(0);
    ops_.QueueModalScript([&](QDialog& d) {
        auto* summary = ControlNamed<QLabel>(&d, "exemptSummary");
        EXPECT_EQ(summary->text(), u"pagan 2, exentos 99 menores de 16 años, 99 por motivos de "
                                   u"salud, 99 de un programa social, 99 por fuerza mayor"_s);
        // A label whose height for its current width fits within its real height shows its wrapped
        // text whole, with nothing cut off at the bottom.
        EXPECT_LE(summary->heightForWidth(summary->width()), summary->height());
        // Only direct children are compared. No visible one may overlap the summary, or part of
        // its text would lie under another control.
        for (QWidget* other : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != summary && other->isVisible()) {
                EXPECT_FALSE(other->geometry().intersects(summary->geometry()))
                    << other->objectName().toStdString();
            }
        }
        Click(ControlNamed<QPushButton>(&d, "closeButton"));
    });
    CModificarDlg editor;
    editor.SetRecordId(id);
    editor.SetRegister(register_);
    editor.DoModal();
}

} // namespace
