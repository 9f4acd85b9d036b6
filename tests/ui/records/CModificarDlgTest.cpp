/*
 * Tests the record editor by running it modally on one stored stay, with each test's user actions
 * queued as a script on the scripted dialog layer. The fixture stores a stay before each test, and
 * the tests read back what was shown, saved, boxed or left in the register. Other connections to
 * the same database file take exclusive locks to make reads or saves fail. Tables are dropped and
 * rows deleted or nulled to reach the editor's empty and failing paths. A watched register records
 * each wait on it, which lets the last test check the status bar and cursor.
 */
#include "ui/records/CModificarDlg.h"

#include "core/Clock.h"
#include "register/file/RegisterStatements.h"
#include "tests/register/file/ShortLockWait.h"
#include "tests/support/ControlById.h"
#include "tests/support/ControlKey.h"
#include "tests/support/UserInput.h"
#include "tests/ui/support/StoredStays.h"
#include "tests/ui/support/WatchedRegister.h"
#include "ui/platform/DatePicker.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace {

// The close question and caption are matched character for character against the recorded box.
const QString kCloseQuestion = QStringLiteral("No se han guardado los cambios. "
                                              "¿Salir sin guardar cambios?");
const QString kCloseCaption = QStringLiteral("¿Guardar cambios?");

QLineEdit* Edit(QDialog& d, const ControlKey& control) {
    return FindControl<QLineEdit>(&d, control);
}
QLineEdit* Reference(QDialog& d) {
    return Edit(d, "referenceEdit");
}
QLineEdit* Name(QDialog& d) {
    return Edit(d, "nameEdit");
}
DatePicker* Picker(QDialog& d, const ControlKey& control) {
    return FindControl<DatePicker>(&d, control);
}
QPushButton* Guardar(QDialog& d) {
    return ControlNamed<QPushButton>(&d, "saveButton");
}
QPushButton* Cerrar(QDialog& d) {
    // Cerrar is found by the dialog's cancel id rather than by an object name.
    return ControlById<QPushButton>(&d, kCancelButtonId);
}

// The texts of the fields that show the stay, in the template's order of the values.
QStringList ShownTexts(QDialog& d) {
    QStringList texts;
    for (const int id : {1027, 1025, 1026, 1006, 1007, 1008, 1009}) {
        texts << Edit(d, id)->text();
    }
    return texts;
}

// Types at the end of the focused edit's text.
void TypeAtEnd(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    PressKey(edit, Qt::Key_End);
    TypeText(edit, text);
}

class CModificarDlgTest : public StoredStaysTest {
  protected:
    // The tests that hold the register's lock on purpose see statements fail after a moment.
    const ShortLockWait shortLockWait_;

    void SetUp() override {
        StoredStaysTest::SetUp();
        // The amounts use a dot for thousands and a comma for decimals, so 1234.5 shows as
        // "1.234,50" and 1234567.25 shows as "1.234.567,25".
        id_ = Store(Stay("A-17", "Peña", MakeDate(2017, 3, 25), MakeDate(2017, 3, 28), 3, 1234.5,
                         16.0, 1234567.25));
    }

    // Runs the editor on the id text with the user's actions.
    void RunEditor(const QString& id, ScriptedDialogOps::ModalScript script) {
        // The script runs once DoModal below has opened the editor.
        ops_.QueueModalScript(std::move(script));
        CModificarDlg editor;
        editor.SetRecordId(id);
        editor.SetRegister(register_);
        // Every way of closing the editor ends as Cancel, including after a save, so DoModal never
        // gives Ok here.
        EXPECT_EQ(editor.DoModal(), DialogResult::Cancel);
    }
    void RunEditor(ScriptedDialogOps::ModalScript script) {
        RunEditor(QString::number(id_), std::move(script));
    }

    RecordId id_ = 0;
};

TEST_F(CModificarDlgTest, ShowsTheStoredStayAndClosesAtOnceWhenNothingWasTyped) {
    RunEditor([&](QDialog& d) {
        EXPECT_EQ(ShownTexts(d), QStringList({QString::number(id_), "A-17", "Peña", "3", "1.234,50",
                                              "16,00", "1.234.567,25"}));
        EXPECT_EQ(Picker(d, "arrivalPicker")->text(), "25/03/2017");
        EXPECT_EQ(Picker(d, "departurePicker")->text(), "28/03/2017");
        EXPECT_FALSE(Guardar(d)->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), Reference(d));
        // The reference starts out focused and fully selected, so text typed into it in later
        // tests replaces "A-17".
        EXPECT_EQ(Reference(d)->selectedText(), "A-17");
        // Only the reference and the name take the clerk's input.
        for (const int id : {1006, 1004, 1005, 1027}) {
            EXPECT_FALSE(FindControlById(&d, id)->isEnabled()) << id;
        }
        for (const int id : {1007, 1008, 1009}) {
            EXPECT_TRUE(Edit(d, id)->isReadOnly()) << id;
        }
        Click(Cerrar(d));
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(ops_.Boxes().empty());
    ASSERT_EQ(ops_.Modals().size(), 1u);
    EXPECT_EQ(ops_.Modals()[0].caption, "Modificar registro");
}

TEST_F(CModificarDlgTest, ClosingAfterTypingAsksAndOnlyYesClosesWithoutSaving) {
    const struct {
        const char* way;
        std::function<void(QDialog&)> close;
    } ways[]{
        {"Cerrar", [](QDialog& d) { Click(Cerrar(d)); }},
        {"close box", [](QDialog& d) { d.close(); }},
    };
    // Box counts are taken relative to the start of each way, because the same ops_ keeps
    // recording across both runs.
    for (const auto& way : ways) {
        const std::size_t before = ops_.Boxes().size();
        RunEditor([&](QDialog& d) {
            TypeText(Reference(d), "X");
            EXPECT_TRUE(Guardar(d)->isEnabled());

            // Answering No must leave the editor open, with the typed text and Guardar still
            // enabled.
            ops_.QueueBoxAnswer(BoxAnswer::No);
            way.close(d);
            ASSERT_EQ(ops_.Boxes().size(), before + 1) << way.way;
            const auto& box = ops_.Boxes().back();
            EXPECT_EQ(box.owner, &d);
            EXPECT_EQ(box.text, kCloseQuestion);
            EXPECT_EQ(box.caption, kCloseCaption);
            EXPECT_EQ(box.style, BoxStyle::YesNo);
            EXPECT_TRUE(d.isVisible()) << way.way;
            EXPECT_EQ(Reference(d)->text(), "X");
            EXPECT_TRUE(Guardar(d)->isEnabled());

            ops_.QueueBoxAnswer(BoxAnswer::Yes);
            way.close(d);
            EXPECT_FALSE(d.isVisible()) << way.way;
        });
        EXPECT_EQ(ops_.Boxes().size(), before + 2);
        // Answering Yes closed the editor without saving, so the stored reference and name are the
        // fixture's.
        EXPECT_EQ(Stored(id_), QStringList({"A-17", "Peña"})) << way.way;
    }
}

TEST_F(CModificarDlgTest, EscNeverClosesNorAsks) {
    RunEditor([&](QDialog& d) {
        // Escape is pressed both with and without a change, and neither time closes the editor or
        // shows a box.
        PressKey(Reference(d), Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        TypeText(Reference(d), "X");
        PressKey(Reference(d), Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Reference(d)->text(), "X");
        // Only Cerrar asks, which accounts for the single box counted after the run.
        ops_.QueueBoxAnswer(BoxAnswer::Yes);
        Click(Cerrar(d));
    });
    EXPECT_EQ(ops_.Boxes().size(), 1u);
}

TEST_F(CModificarDlgTest, SavingStoresBothTextsAndLeavesTheFocusOnCerrar) {
    const struct {
        const char* way;
        std::function<void(QDialog&)> save;
    } ways[]{
        {"Guardar", [](QDialog& d) { Click(Guardar(d)); }},
        {"Enter in the name", [](QDialog& d) { PressKey(Name(d), Qt::Key_Return); }},
    };
    for (const auto& way : ways) {
        RunEditor([&](QDialog& d) {
            TypeText(Reference(d), way.way);
            TypeAtEnd(Name(d), " Ruiz");
            // A save keeps the editor open, disables Guardar again and moves the focus to Cerrar.
            way.save(d);
            EXPECT_TRUE(d.isVisible());
            EXPECT_FALSE(Guardar(d)->isEnabled());
            EXPECT_EQ(QApplication::focusWidget(), Cerrar(d));
            EXPECT_EQ(Stored(id_), QStringList({way.way, "Peña Ruiz"}));
            Click(Cerrar(d));
            EXPECT_FALSE(d.isVisible());
        });
        // The name is put back so the next way appends " Ruiz" to "Peña" again; the reference
        // needs no reset because typing replaces it.
        Sql("UPDATE base SET nombre='Peña'");
    }
    EXPECT_TRUE(ops_.Boxes().empty());
}

TEST_F(CModificarDlgTest, TypingBackToTheSavedTextStillCountsAsAChange) {
    RunEditor([&](QDialog& d) {
        TypeAtEnd(Name(d), "z");
        // The change flag is not cleared by the text matching the saved one again, so closing
        // still asks.
        PressKey(Name(d), Qt::Key_Backspace);
        EXPECT_EQ(Name(d)->text(), "Peña");
        EXPECT_TRUE(Guardar(d)->isEnabled());
        ops_.QueueBoxAnswer(BoxAnswer::Yes);
        Click(Cerrar(d));
    });
    EXPECT_EQ(ops_.Boxes().size(), 1u);
}

TEST_F(CModificarDlgTest, EmptiedTextsAreSavedAsEmptyTexts) {
    RunEditor([&](QDialog& d) {
        ClearText(Reference(d));
        Name(d)->setFocus();
        ClearText(Name(d));
        Click(Guardar(d));
    });
    EXPECT_TRUE(ops_.Boxes().empty());
    // typeof shows that emptied fields are stored as empty text, not as NULL.
    EXPECT_EQ(Stored(id_, "ref,nombre,typeof(ref),typeof(nombre)"),
              QStringList({"", "", "text", "text"}));
}

TEST_F(CModificarDlgTest, NamesWithApostrophesOrBeyondWindows1252ReadBackUnchanged) {
    // Names with quotes, letters outside Windows-1252 and SQL text must be stored and shown back
    // exactly as typed.
    const QString names[]{"O'Brien", "Łukasz Wąż 王", "'; DROP TABLE base; --"};
    for (const QString& name : names) {
        RunEditor([&](QDialog& d) {
            TypeText(Reference(d), "l'1");
            Name(d)->setFocus();
            ClearText(Name(d));
            TypeText(Name(d), name);
            Click(Guardar(d));
            EXPECT_FALSE(Guardar(d)->isEnabled()) << name.toStdString();
        });
        EXPECT_EQ(Stored(id_), QStringList({"l'1", name}));
        RunEditor([&](QDialog& d) {
            EXPECT_EQ(Reference(d)->text(), "l'1");
            EXPECT_EQ(Name(d)->text(), name);
        });
    }
    EXPECT_TRUE(ops_.Boxes().empty());
    // A single row remains after all the saves, so none of them added or dropped a row.
    EXPECT_EQ(StoredCount(), 1);
}

TEST_F(CModificarDlgTest, AStayDeletedMeanwhileShowsEmptyFieldsAndItsSaveChangesNothing) {
    // The clock is fixed so that the date the pickers are created with is known: 1 August 2016.
    SetClockForTesting([] { return LocalDateTime{MakeDate(2016, 8, 1), 9, 0, 0}; });
    const RecordId other = Store(Stay("C-3", "Zid", MakeDate(2016, 7, 1), MakeDate(2016, 7, 8)));
    Sql("DELETE FROM base WHERE id=" + std::to_string(other));
    RunEditor(QString::number(other), [&](QDialog& d) {
        EXPECT_EQ(ShownTexts(d), QStringList({"", "", "", "", "", "", ""}));
        // The pickers keep the date they were created with.
        EXPECT_EQ(Picker(d, "arrivalPicker")->text(), "01/08/2016");
        EXPECT_EQ(Picker(d, "departurePicker")->text(), "01/08/2016");
        EXPECT_FALSE(Guardar(d)->isEnabled());
        TypeText(Reference(d), "D-1");
        // Saving a row that no longer exists shows no box and behaves as a normal save would.
        Click(Guardar(d));
        EXPECT_FALSE(Guardar(d)->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), Cerrar(d));
    });
    // The clock is handed back so that later tests read the real time.
    SetClockForTesting({});
    EXPECT_TRUE(ops_.Boxes().empty());
    EXPECT_EQ(StoredCount(), 1);
    // The save did not bring back the deleted row, and the fixture's stay is unchanged.
    EXPECT_EQ(Stored(other), QStringList());
    EXPECT_EQ(Stored(id_), QStringList({"A-17", "Peña"}));
}

TEST_F(CModificarDlgTest, ATextThatIsNoRecordIdRunsNoStatement) {
    // Without the table every statement would fail with a box.
    Sql("DROP TABLE base");
    // None of these texts is taken as a record id, whether it is empty, has letters, has an
    // expression or has a leading space. With the table gone, any statement that ran would show a
    // box, so an empty box list shows that none ran.
    for (const QString& id : QStringList{"", "abc", "1 OR 1=1", " 1"}) {
        RunEditor(id, [&](QDialog& d) {
            EXPECT_EQ(ShownTexts(d), QStringList({"", "", "", "", "", "", ""}));
            TypeText(Reference(d), "X");
            Click(Guardar(d));
            EXPECT_FALSE(Guardar(d)->isEnabled());
        });
    }
    EXPECT_TRUE(ops_.Boxes().empty());
}

TEST_F(CModificarDlgTest, AFailedReadIsShownOwnedByTheEditorAndLeavesItUnchanged) {
    Sql("DROP TABLE base");
    // The read fails while the editor opens, so its warning box needs an answer queued before the
    // run starts.
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    RunEditor([&](QDialog& d) {
        ASSERT_EQ(ops_.Boxes().size(), 1u);
        EXPECT_EQ(ops_.Boxes()[0].owner, &d);
        EXPECT_EQ(ops_.Boxes()[0].text, "no such table: base");
        EXPECT_EQ(ops_.Boxes()[0].caption, "");
        EXPECT_EQ(ops_.Boxes()[0].style, BoxStyle::Warning);
        EXPECT_EQ(ShownTexts(d), QStringList({"", "", "", "", "", "", ""}));
        EXPECT_FALSE(Guardar(d)->isEnabled());
        Click(Cerrar(d));
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(ops_.Boxes().size(), 1u);
}

TEST_F(CModificarDlgTest, AStayThatCouldNotBeReadCannotBeBlankedBySaving) {
    // A second connection holds an exclusive lock, and the fixture's short lock wait makes the
    // editor's read fail with "database is locked".
    RegisterDatabase otherProgram;
    ASSERT_TRUE(otherProgram.Open("datos.nxd"));
    ASSERT_TRUE(otherProgram.Execute({"BEGIN EXCLUSIVE", {}}));
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    RunEditor([&](QDialog& d) {
        ASSERT_EQ(ops_.Boxes().size(), 1u);
        EXPECT_EQ(ops_.Boxes()[0].text, "database is locked");
        // After the lock is released, typing is still ignored, so a stay that was never read
        // cannot be saved over with blanks.
        ASSERT_TRUE(otherProgram.Execute({"COMMIT", {}}));
        TypeText(Reference(d), "B-9");
        EXPECT_EQ(Reference(d)->text(), "");
        EXPECT_FALSE(Guardar(d)->isEnabled());
        Click(Cerrar(d));
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(Stored(id_), QStringList({"A-17", "Peña"}));
}

TEST_F(CModificarDlgTest, AFailedSaveIsShownAndTheEditorStaysChanged) {
    RegisterDatabase otherProgram;
    ASSERT_TRUE(otherProgram.Open("datos.nxd"));
    RunEditor([&](QDialog& d) {
        // The lock is taken after the editor has read the stay, so only the save fails.
        ASSERT_TRUE(otherProgram.Execute({"BEGIN EXCLUSIVE", {}}));
        TypeText(Reference(d), "B-9");
        ops_.QueueBoxAnswer(BoxAnswer::Ok);
        Click(Guardar(d));
        ASSERT_EQ(ops_.Boxes().size(), 1u);
        EXPECT_EQ(ops_.Boxes()[0].owner, &d);
        EXPECT_EQ(ops_.Boxes()[0].text, "database is locked");
        EXPECT_EQ(ops_.Boxes()[0].caption, "");
        EXPECT_EQ(ops_.Boxes()[0].style, BoxStyle::Warning);
        // After a failed save, Guardar stays enabled and the typed text stays, so closing still
        // asks about unsaved changes.
        EXPECT_TRUE(Guardar(d)->isEnabled());
        EXPECT_EQ(Reference(d)->text(), "B-9");

        ops_.QueueBoxAnswer(BoxAnswer::Yes);
        Click(Cerrar(d));
        EXPECT_EQ(ops_.Boxes().back().text, kCloseQuestion);
    });
    // Rolling back frees the lock and leaves the stored stay as the fixture wrote it.
    ASSERT_TRUE(otherProgram.Execute({"ROLLBACK", {}}));
    EXPECT_EQ(Stored(id_), QStringList({"A-17", "Peña"}));
}

TEST_F(CModificarDlgTest, DatesAreReadFieldByFieldAndUnreadableOnesShowBlank) {
    const struct {
        const char* stored; // SQL value
        const char* shown;
    } cases[]{
        {"'2016-07-01'", "01/07/2016"},
        {"'2016-07-01 10:30'", "01/07/2016"},
        {"'2016-7-1'", ""},
        {"NULL", ""},
        {"''", ""},
        {"'2016-07'", ""},
        {"'2016-13-01'", ""},
        {"'2017-02-29'", ""},
        {"'abcd-ef-gh'", ""},
    };
    for (const auto& c : cases) {
        // Arrival and departure both get the same stored value for each case.
        Sql(std::string("UPDATE base SET llegada=") + c.stored + ",salida=" + c.stored);
        RunEditor([&](QDialog& d) {
            for (const char* id : {"arrivalPicker", "departurePicker"}) {
                // The displayed dates are trimmed before comparing, so a blank date is compared as
                // the empty text.
                EXPECT_EQ(Picker(d, id)->text().trimmed(), c.shown) << c.stored;
            }
            // The reference is still shown, so an unreadable date does not stop the other fields
            // from being read.
            EXPECT_EQ(Reference(d)->text(), "A-17");
        });
    }
}

TEST_F(CModificarDlgTest, NullValuesShowAsEmptyFields) {
    // The id is left as it is, so only that field still shows text.
    Sql("UPDATE base SET ref=NULL,nombre=NULL,pax=NULL,bruto=NULL,iva=NULL,total=NULL");
    RunEditor([&](QDialog& d) {
        EXPECT_EQ(ShownTexts(d), QStringList({QString::number(id_), "", "", "", "", "", ""}));
        EXPECT_FALSE(Guardar(d)->isEnabled());
    });
}

} // namespace

namespace {

// The editor waits for the register with the wait cursor and a word on the status bar of the
// program's window, which then says again what it said; a failure meanwhile comes in a box
// with the usual cursor.
TEST_F(CModificarDlgTest, TheRegisterIsWaitedForWithTheWaitCursorAndAWordOnTheStatusBar) {
    QWidget window;
    auto* bar = new QStatusBar(&window);
    window.show();
    const QString before = QStringLiteral("No hay impresora predeterminada");
    bar->showMessage(before);
    // The editor gets this watched register below, and each wait on it is recorded in seen, with
    // the label that was on the status bar.
    WatchedRegister stays(*bar);
    ASSERT_TRUE(stays.Open(QStringLiteral("datos.nxd")));
    RegisterDatabase otherProgram;
    ASSERT_TRUE(otherProgram.Open("datos.nxd"));
    // Holds the cursor shape seen while the failure box was up, with the arrow standing for no
    // override cursor.
    std::optional<Qt::CursorShape> boxCursor;
    ops_.QueueModalScript([&](QDialog& d) {
        EXPECT_EQ(bar->currentMessage(), before);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        TypeText(Reference(d), "B-9");
        Click(Guardar(d));
        // The lock is taken after the first save has succeeded, so only the second save fails.
        ASSERT_TRUE(otherProgram.Execute({"BEGIN EXCLUSIVE", {}}));
        TypeText(Reference(d), "0");
        // This handler answers the failure box and notes the cursor at that moment.
        ops_.QueueBoxHandler([&](const ScriptedDialogOps::Box&) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            boxCursor = cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
            return BoxAnswer::Ok;
        });
        Click(Guardar(d));
        ASSERT_TRUE(otherProgram.Execute({"ROLLBACK", {}}));
        // After the failure, the status bar shows its earlier message again and no override cursor
        // is left.
        EXPECT_EQ(bar->currentMessage(), before);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        ops_.QueueBoxAnswer(BoxAnswer::Yes);
        Click(Cerrar(d));
    });
    CModificarDlg editor;
    editor.SetRecordId(QString::number(id_));
    editor.SetRegister(stays);
    EXPECT_EQ(editor.DoModal(), DialogResult::Cancel);

    const QString waiting = QStringLiteral(": Esperando al registro… (espera)");
    // The four waits are the read on opening, Exemptions, and one UpdateNames for each of the two
    // saves.
    EXPECT_EQ(stays.seen, QStringList({"Read" + waiting, "Exemptions" + waiting,
                                       "UpdateNames" + waiting, "UpdateNames" + waiting}));
    EXPECT_EQ(boxCursor, Qt::ArrowCursor);
    EXPECT_EQ(bar->currentMessage(), before);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The first save's "B-9" stays stored, and the failed second one changed nothing.
    EXPECT_EQ(Stored(id_), QStringList({"B-9", "Peña"}));
}

} // namespace
