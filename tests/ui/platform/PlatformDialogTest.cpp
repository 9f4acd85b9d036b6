/*
 * Tests PlatformDialog through SampleDialog. OnInitDialog runs once, on the first show, and its
 * return decides whether the base focuses the first tab stop or leaves the focus where
 * OnInitDialog moved it; in both cases the focused edit's text is selected. Further tests cover
 * Enter pressing the current default button, Esc going through reject unless it is swallowed,
 * DoModal running through the dialog operations in force (here a ScriptedDialogOps), and QLineEdit
 * announcing every text change.
 */
#include "ui/platform/PlatformDialog.h"

#include "tests/support/ScriptedDialogOps.h"
#include "tests/support/UserInput.h"
#include "ui/platform/DialogControls.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A small dialog: a label, a disabled edit, two edits, a combo box, and three push buttons of
// which "first" is the template's default.
class SampleDialog : public PlatformDialog {
  public:
    // The label and the disabled edit are created before the other controls, so the focus test
    // shows that neither counts as the first tab stop.
    SampleDialog() {
        label = new QLabel("Etiqueta:", this);
        disabled = new QLineEdit(this);
        disabled->setEnabled(false);
        edit = new QLineEdit("texto inicial", this);
        other = new QLineEdit("otro texto", this);
        combo = new QComboBox(this);
        combo->setEditable(true);
        combo->addItem("Hotel 5*");
        first = new QPushButton("Primero", this);
        second = new QPushButton("Segundo", this);
        third = new QPushButton("Tercero", this);
        first->setDefault(true);
    }

    // Returns true by default, which leaves the focusing to the base; tests replace it before
    // showing the dialog.
    std::function<bool(SampleDialog&)> init = [](SampleDialog&) { return true; };
    // Counts calls to reject, whether they come from Esc or from the close box.
    int rejects = 0;

    QLabel* label;
    QLineEdit* disabled;
    QLineEdit* edit;
    QLineEdit* other;
    QComboBox* combo;
    QPushButton* first;
    QPushButton* second;
    QPushButton* third;

    using PlatformDialog::SwallowEscapeKey;

  protected:
    bool OnInitDialog() override { return init(*this); }
    // Counts the call, then passes it to the base so the dialog still closes.
    void reject() override {
        ++rejects;
        PlatformDialog::reject();
    }
};

void ShowAndActivate(QDialog& dialog) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

TEST(PlatformDialogTest, InitialisationTrueFocusesTheFirstTabStopWithItsTextSelected) {
    SampleDialog dialog;
    int initialisations = 0;
    dialog.init = [&](SampleDialog&) {
        ++initialisations;
        return true;
    };
    ShowAndActivate(dialog);
    EXPECT_EQ(QApplication::focusWidget(), dialog.edit);
    EXPECT_EQ(dialog.edit->selectedText(), "texto inicial");
    // Hiding and showing the dialog again must not rerun initialisation, so the count stays at 1.
    dialog.hide();
    ShowAndActivate(dialog);
    EXPECT_EQ(initialisations, 1);
}

TEST(PlatformDialogTest, InitialisationFalseKeepsTheFocusWhereTheDialogMovedIt) {
    for (const bool toCombo : {false, true}) {
        SampleDialog dialog;
        dialog.init = [toCombo](SampleDialog& d) {
            // The cast gives both branches of ?: one type, since the combo box and the edit are
            // different classes.
            MoveFocusTo(toCombo ? static_cast<QWidget*>(d.combo) : d.other);
            return false;
        };
        ShowAndActivate(dialog);
        if (toCombo) {
            EXPECT_EQ(QApplication::focusWidget(), dialog.combo);
            // For an editable combo box the selected text is held in its line edit.
            EXPECT_EQ(dialog.combo->lineEdit()->selectedText(), "Hotel 5*");
        } else {
            EXPECT_EQ(QApplication::focusWidget(), dialog.other);
            EXPECT_EQ(dialog.other->selectedText(), "otro texto");
        }
    }
}

TEST(PlatformDialogTest, MovingTheFocusInAShownDialogSelectsTheEditsText) {
    SampleDialog dialog;
    ShowAndActivate(dialog);
    MoveFocusTo(dialog.other);
    EXPECT_EQ(QApplication::focusWidget(), dialog.other);
    EXPECT_EQ(dialog.other->selectedText(), "otro texto");
}

TEST(PlatformDialogTest, EnterPressesTheDefaultButton) {
    struct Case {
        const char* name;
        std::function<void(SampleDialog&)> prepare;
        // Pointer to the member that holds the button Enter must click, or null when no button
        // should be clicked.
        QPushButton* SampleDialog::*pressed;
    };
    const Case cases[]{
        {"template default", [](SampleDialog&) {}, &SampleDialog::first},
        {"moved default", [](SampleDialog& d) { SetDefaultButton(&d, d.second); },
         &SampleDialog::second},
        {"moved while another button had the focus",
         [](SampleDialog& d) {
             d.third->setFocus();
             SetDefaultButton(&d, d.second);
             d.edit->setFocus();
         },
         &SampleDialog::second},
        {"moved to the focused button, focus then leaves it",
         [](SampleDialog& d) {
             d.second->setFocus();
             SetDefaultButton(&d, d.second);
             d.edit->setFocus();
         },
         &SampleDialog::second},
        {"moved twice",
         [](SampleDialog& d) {
             SetDefaultButton(&d, d.third);
             SetDefaultButton(&d, d.second);
         },
         &SampleDialog::second},
        {"disabled default presses nothing",
         [](SampleDialog& d) {
             SetDefaultButton(&d, d.second);
             // With the moved default now disabled, Enter must click none of the three buttons and
             // must not fall back to first.
             d.second->setEnabled(false);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SampleDialog dialog;
        ShowAndActivate(dialog);
        QSignalSpy first(dialog.first, &QPushButton::clicked);
        QSignalSpy second(dialog.second, &QPushButton::clicked);
        QSignalSpy third(dialog.third, &QPushButton::clicked);
        c.prepare(dialog);
        // Every case must leave the focus on the edit, so Enter is always pressed from the same
        // place and only the default button differs.
        ASSERT_EQ(QApplication::focusWidget(), dialog.edit) << c.name;
        PressKey(dialog.edit, Qt::Key_Return);
        // Only the expected button is clicked, exactly once; in the null case all three counts are
        // 0.
        EXPECT_EQ(first.count(), c.pressed == &SampleDialog::first ? 1 : 0) << c.name;
        EXPECT_EQ(second.count(), c.pressed == &SampleDialog::second ? 1 : 0) << c.name;
        EXPECT_EQ(third.count(), c.pressed == &SampleDialog::third ? 1 : 0) << c.name;
    }
}

TEST(PlatformDialogTest, EscEndsTheDialogThroughItsCancelUnlessSwallowed) {
    SampleDialog plain;
    ShowAndActivate(plain);
    PressKey(plain.edit, Qt::Key_Escape);
    EXPECT_EQ(plain.rejects, 1);
    EXPECT_FALSE(plain.isVisible());

    SampleDialog swallowing;
    // Set before the dialog is shown; afterwards Esc from the edit or from the combo box neither
    // rejects nor hides it.
    swallowing.SwallowEscapeKey();
    ShowAndActivate(swallowing);
    PressKey(swallowing.edit, Qt::Key_Escape);
    PressKey(swallowing.combo, Qt::Key_Escape);
    EXPECT_EQ(swallowing.rejects, 0);
    EXPECT_TRUE(swallowing.isVisible());

    // The close box still takes the dialog's cancel path.
    EXPECT_TRUE(swallowing.close());
    EXPECT_EQ(swallowing.rejects, 1);
    EXPECT_FALSE(swallowing.isVisible());
}

TEST(PlatformDialogTest, DoModalRunsThroughTheCurrentDialogOperations) {
    ScriptedDialogOps ops;
    // Queued before the run; it clicks Segundo inside DoModal, and the connection below turns that
    // click into accept, so the result is Ok.
    ops.QueueModalScript([](QDialog& d) { Click(static_cast<SampleDialog&>(d).second); });
    SampleDialog dialog;
    QObject::connect(dialog.second, &QPushButton::clicked, &dialog, &QDialog::accept);
    EXPECT_EQ(dialog.DoModal(), DialogResult::Ok);
    ASSERT_EQ(ops.Modals().size(), 1u);
    // The single recorded run names this dialog, which shows DoModal went through ops.
    EXPECT_EQ(ops.Modals()[0].dialog, &dialog);
}

TEST(EditNotificationTest, EveryChangeOfTheTextIsNotifiedWhoeverMakesIt) {
    QLineEdit edit;
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    QSignalSpy changes(&edit, &QLineEdit::textChanged);
    edit.setText("3");
    EXPECT_EQ(changes.count(), 1) << "text set by the program";
    edit.selectAll();
    TypeText(&edit, "3");
    // Typing the same 3 over the selection still emits textChanged, although the text ends as it
    // was.
    EXPECT_EQ(changes.count(), 2) << "typed over with the same digit";
    edit.clear();
    EXPECT_EQ(changes.count(), 3);
}

} // namespace
