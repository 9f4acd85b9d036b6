/*
 * Tests the settings dialog by running it modally through ScriptedDialogOps: each test queues a
 * script that acts on the live QDialog with keys, clicks and typed text, then reads back what the
 * dialog stored with StoredSettings. Every Run builds a new CAjustesDlg, so several Runs in one
 * test each open on what the run before them stored. Controls are found by numeric id or by object
 * name. The register subclass adds the register field and "Probar", and checks the message boxes
 * ops_ recorded, in the order they were shown.
 */
#include "ui/settings_dialog/CAjustesDlg.h"

#include "core/Categories.h"
#include "tests/server/TestServer.h"
#include "tests/support/ControlById.h"
#include "tests/support/QStringPrint.h"
#include "tests/support/RawSettings.h"
#include "tests/support/ScriptedDialogOps.h"
#include "tests/support/ShownText.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserInput.h"
#include "ui/platform/DialogControls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

// Reads a stored value as text so it can be compared with a string literal.
QString Text(const QVariant& value) {
    return value.toString();
}

class CAjustesDlgTest : public ::testing::Test {
  protected:
    // Runs the dialog through the scripted modal run with the user's actions.
    DialogResult Run(ScriptedDialogOps::ModalScript script) {
        // The script is queued before the dialog is built and run, so DoModal finds it. The dialog
        // is a local, so each call opens a fresh one on the settings as they stand.
        ops_.QueueModalScript(std::move(script));
        CAjustesDlg dialog;
        return dialog.DoModal();
    }

    // The category list, the register field and the rates box are reached by object name; the
    // older edits and switches are reached by id.
    static QComboBox* Category(QDialog& d) { return ControlNamed<QComboBox>(&d, "categoryList"); }
    static QLineEdit* Edit(QDialog& d, int id) { return ControlById<QLineEdit>(&d, id); }
    static QCheckBox* Box(QDialog& d, int id) { return ControlById<QCheckBox>(&d, id); }
    static QLineEdit* Edit(QDialog& d, const char* name) {
        return ControlNamed<QLineEdit>(&d, name);
    }
    static QCheckBox* Box(QDialog& d, const char* name) {
        return ControlNamed<QCheckBox>(&d, name);
    }
    // "Aceptar" and "Cancelar" are found by the ids kOkButtonId and kCancelButtonId.
    static QPushButton* Aceptar(QDialog& d) { return ControlById<QPushButton>(&d, kOkButtonId); }
    static QPushButton* Cancelar(QDialog& d) {
        return ControlById<QPushButton>(&d, kCancelButtonId);
    }

    // Declared before ops_, so it is constructed first and destroyed last.
    ScopedTestDirectory dir_;
    ScriptedDialogOps ops_;
};

TEST_F(CAjustesDlgTest, FirstUseProposesHotel5AndStoresItAtOnceEvenWhenCancelled) {
    // Opening with nothing stored writes these two values at once, which is why they are still
    // there after "Cancelar".
    const SettingsValues storedAtOpening{{"Tipo Hotel", 1}, {"req_referencia", 1}};
    const DialogResult result = Run([&](QDialog& d) {
        QComboBox* category = Category(d);
        // Nineteen entries, each compared with CategoryText of the same index from 0 to 18.
        ASSERT_EQ(category->count(), 19);
        for (int i = 0; i < category->count(); ++i) {
            EXPECT_EQ(category->itemText(i), QString::fromUtf8(CategoryText(i)));
        }
        // Index 1, "Hotel 5*", is what a first use proposes, and it arrives focused and fully
        // selected, ready to be typed over.
        EXPECT_EQ(category->currentIndex(), 1);
        EXPECT_EQ(category->currentText(), "Hotel 5*");
        EXPECT_TRUE(category->hasFocus());
        EXPECT_EQ(category->lineEdit()->selectedText(), "Hotel 5*");
        // The name (1027), address (1039) and city (1041) edits, as the later tests confirm, plus
        // 1040, all empty when nothing is stored.
        for (const int id : {1027, 1039, 1041, 1040}) {
            EXPECT_EQ(Edit(d, id)->text(), "") << id;
        }
        // The three switches, 1025 for "req_referencia", 1026 for "req_nombre" and 1042 for
        // "imprimir", start ticked when never stored.
        for (const int id : {1025, 1026, 1042}) {
            EXPECT_TRUE(Box(d, id)->isChecked()) << id;
        }
        // Before any button: only the two values whose readers found nothing to go on.
        EXPECT_EQ(StoredSettings(), storedAtOpening);
        Click(Cancelar(d));
    });

    EXPECT_EQ(result, DialogResult::Cancel);
    EXPECT_EQ(StoredSettings(), storedAtOpening);
    ASSERT_EQ(ops_.Modals().size(), 1u);
    EXPECT_EQ(ops_.Modals()[0].caption, "Ajustes - Pernoxa");
}

TEST_F(CAjustesDlgTest, ACategoryOutsideTheListShowsNoSelectionAndAceptarStoresMinusOne) {
    // 25 lies outside the indexes 0 to 18, so the list shows no entry.
    StoreSettings({{"Tipo Hotel", 25}, {"req_referencia", 0}});

    Run([](QDialog& d) {
        EXPECT_EQ(Category(d)->currentIndex(), -1);
        EXPECT_EQ(Category(d)->currentText(), "");
        Click(Cancelar(d));
    });
    // "Cancelar" leaves the unknown 25 as it was.
    EXPECT_EQ(StoredSettings()["Tipo Hotel"].toInt(), 25);

    // "Aceptar" stores the current index as it stands, and with no entry shown that is -1.
    Run([](QDialog& d) { Click(Aceptar(d)); });
    EXPECT_EQ(StoredSettings()["Tipo Hotel"].toInt(), -1);

    // The next opening takes -1 for "never chosen" and proposes Hotel 5* again.
    Run([](QDialog& d) {
        EXPECT_EQ(Category(d)->currentIndex(), 1);
        Click(Cancelar(d));
    });
    // The -1 was rewritten to 1 on opening, so even this cancelled run leaves 1 behind.
    EXPECT_EQ(StoredSettings()["Tipo Hotel"].toInt(), 1);
}

TEST_F(CAjustesDlgTest, AceptarStoresEveryValueExactlyAsEntered) {
    StoreSettings({{"Tipo Hotel", 1},
                   {"Nombre Hotel", "Hotel Viejo"},
                   {"Ciudad", "07001 Palma"},
                   {"NIF", "B07000000"},
                   {"req_referencia", 1},
                   {"req_nombre", 1},
                   {"imprimir", 1}});

    const DialogResult result = Run([](QDialog& d) {
        // From the stored index 1, fifteen Down presses (steps 1 to 15) reach index 16.
        for (int step = 1; step < 16; ++step) {
            PressKey(Category(d), Qt::Key_Down);
        }
        QLineEdit* name = Edit(d, 1027);
        name->setFocus();
        // Cleared first so the typed name replaces "Hotel Viejo" rather than adding to it.
        ClearText(name);
        TypeText(name, "  Hotel Sol  ");
        Edit(d, 1039)->setFocus();
        // No address was stored, so the edit is empty and typing alone is enough.
        TypeText(Edit(d, 1039), "Carrer de Sóller, 5");
        Edit(d, 1041)->setFocus();
        ClearText(Edit(d, 1041));
        Click(Box(d, 1026));
        Click(Box(d, 1042));
        Click(Aceptar(d));
    });

    EXPECT_EQ(result, DialogResult::Ok);
    const SettingsValues stored = StoredSettings();
    EXPECT_EQ(stored.at("Tipo Hotel").toInt(), 16);
    // The spaces are kept: the name is stored with no trimming.
    EXPECT_EQ(Text(stored.at("Nombre Hotel")), "  Hotel Sol  ");
    EXPECT_EQ(Text(stored.at("Direccion")), "Carrer de Sóller, 5");
    EXPECT_EQ(Text(stored.at("Ciudad")), "") << "an emptied edit stores an empty text";
    // The NIF edit was not touched, so its stored text comes back unchanged.
    EXPECT_EQ(Text(stored.at("NIF")), "B07000000");
    // 1025 was not clicked and keeps its stored 1; 1026 and 1042 were clicked and go from 1 to 0.
    EXPECT_EQ(stored.at("req_referencia").toInt(), 1);
    EXPECT_EQ(stored.at("req_nombre").toInt(), 0);
    EXPECT_EQ(stored.at("imprimir").toInt(), 0);
}

TEST_F(CAjustesDlgTest, TypedCategoryTextSelectsOnlyAnEntryThatReadsTheSame) {
    const struct {
        const char* typed;
        int stored;
    } cases[]{
        {"Hotel 6*", -1}, {"Hotel 5", -1}, {"", -1}, {"hotel 4*", 3}, {"Albergue, refugio.", 17},
    };
    for (const auto& c : cases) {
        Run([&](QDialog& d) {
            ClearText(Category(d));
            TypeText(Category(d), QString::fromUtf8(c.typed));
            // Enter in the edit part presses the default button, "Aceptar".
            PressKey(Category(d), Qt::Key_Return);
        });
        EXPECT_EQ(StoredSettings()["Tipo Hotel"].toInt(), c.stored) << c.typed;
    }
}

// The hostel's category is longer than the box. Opened with the keyboard, the list shows every
// entry whole; the closed box shows the start of the chosen entry whichever way it got there and
// whether or not it has the focus (with the focus, the whole entry stays selected, ready to be
// typed over).
TEST_F(CAjustesDlgTest, LongCategoriesShowWholeInTheListAndFromTheirStartInTheBox) {
    StoreSettings({{"Tipo Hotel", 16}});
    // Index 16 is the long entry under test, and index 17 is the next one down.
    const QString hostel = QString::fromUtf8(CategoryText(16));
    const QString albergue = QString::fromUtf8(CategoryText(17));
    Run([&](QDialog& d) {
        QComboBox* category = Category(d);
        QLineEdit* edit = category->lineEdit();
        // With the focus the cursor stays at the start; a focus that came with Tab selects the
        // whole entry, ready to be typed over.
        const auto showsStart = [&](const char* how, bool wholeSelected = false) {
            SCOPED_TRACE(how);
            if (!category->hasFocus()) {
                EXPECT_TRUE(ShowsStartOfText(edit));
                return;
            }
            EXPECT_EQ(edit->cursorPosition(), 0);
            if (wholeSelected) {
                EXPECT_EQ(edit->selectedText(), edit->text());
            }
        };
        // The test needs an entry that does not fit; if it fitted, showing its start would prove
        // nothing.
        ASSERT_FALSE(FitsWhole(edit, hostel)) << "the box is wider than the entry";
        ClearText(category);
        TypeText(category, hostel);
        EXPECT_EQ(edit->text(), hostel) << "typing goes on as typed";

        MoveFocusTo(category);
        showsStart("focused as the dialog opens", true);
        PressKey(QApplication::focusWidget(), Qt::Key_Tab);
        showsStart("after Tab on to the name");
        // Moving to 0 and back to 16 makes the program set the selection rather than leave it as
        // it was.
        SetComboSelection(category, 0);
        SetComboSelection(category, 16);
        showsStart("set by the program");
        PressKey(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_TRUE(category->hasFocus());
        showsStart("after Shift+Tab back", true);
        // Down to 17 and Up back to 16 round-trips the selection with the arrow keys.
        PressKey(edit, Qt::Key_Down);
        EXPECT_EQ(category->currentText(), albergue);
        PressKey(edit, Qt::Key_Up);
        EXPECT_EQ(category->currentText(), hostel);
        showsStart("chosen with the arrow keys");

        // F4 opens the list.
        PressKey(edit, Qt::Key_F4);
        QAbstractItemView* list = category->view();
        ASSERT_TRUE(list->isVisible());
        for (int row = 0; row < category->count(); ++row) {
            const QModelIndex entry = list->model()->index(row, 0);
            // A row whose shown width reaches its size hint shows its entry whole.
            EXPECT_GE(list->visualRect(entry).width(), list->sizeHintForIndex(entry).width())
                << entry.data().toString().toStdString();
        }
        PressKey(list, Qt::Key_Down);
        PressKey(list, Qt::Key_Up);
        PressKey(list, Qt::Key_Return);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(category->currentText(), hostel);
        showsStart("chosen in the open list");
        // Return in the edit part presses "Aceptar", so 16 is stored.
        PressKey(edit, Qt::Key_Return);
    });
    EXPECT_EQ(StoredSettings()["Tipo Hotel"].toInt(), 16);
}

TEST_F(CAjustesDlgTest, ChangesEndedByCancelarEscOrTheCloseBoxAreNotStored) {
    const SettingsValues before{{"Tipo Hotel", 4},
                                {"Nombre Hotel", "Sol"},
                                {"req_referencia", 1},
                                {"req_nombre", 0},
                                {"imprimir", 1}};
    StoreSettings(before);
    // Changes the category, the name and two switches, so a store of any one of them would show in
    // the final comparison.
    const auto changeEverything = [](QDialog& d) {
        PressKey(Category(d), Qt::Key_Down);
        Edit(d, 1027)->setFocus();
        TypeText(Edit(d, 1027), "Mar");
        Click(Box(d, 1025));
        Click(Box(d, 1026));
    };

    EXPECT_EQ(Run([&](QDialog& d) {
                  changeEverything(d);
                  Click(Cancelar(d));
              }),
              DialogResult::Cancel);
    EXPECT_EQ(Run([&](QDialog& d) {
                  changeEverything(d);
                  PressKey(Edit(d, 1027), Qt::Key_Escape);
                  EXPECT_FALSE(d.isVisible());
              }),
              DialogResult::Cancel);
    EXPECT_EQ(Run([&](QDialog& d) {
                  changeEverything(d);
                  // close() on the dialog plays the close box and reports that the dialog closed.
                  EXPECT_TRUE(d.close());
              }),
              DialogResult::Cancel);
    // All three ways out leave the settings exactly as they were before.
    EXPECT_EQ(StoredSettings(), before);
}

TEST_F(CAjustesDlgTest, SwitchesShowWhatIsStoredAndNeverSetOnesAreStoredAsOn) {
    const struct {
        int stored;
        bool ticked;
        int storedAtOpening;
    } cases[]{{0, false, 0}, {1, true, 1}, {-1, true, 1}, {2, true, 2}};
    for (const auto& c : cases) {
        StoreSettings({{"Tipo Hotel", 0},
                       {"req_referencia", c.stored},
                       {"req_nombre", c.stored},
                       {"imprimir", c.stored}});
        Run([&](QDialog& d) {
            for (const int id : {1025, 1026, 1042}) {
                EXPECT_EQ(Box(d, id)->isChecked(), c.ticked) << c.stored << " in " << id;
            }
            const SettingsValues opened = StoredSettings();
            for (const char* key : {"req_referencia", "req_nombre", "imprimir"}) {
                EXPECT_EQ(opened.at(key).toInt(), c.storedAtOpening) << key;
            }
            Click(Aceptar(d));
        });
        const SettingsValues accepted = StoredSettings();
        for (const char* key : {"req_referencia", "req_nombre", "imprimir"}) {
            EXPECT_EQ(accepted.at(key).toInt(), c.ticked ? 1 : 0) << key;
        }
    }
}

TEST_F(CAjustesDlgTest, TheRatesBoxShowsTarifasAndAceptarStoresIt) {
    const struct {
        const char* what;
        std::optional<int> stored; // none: never written
        bool ticked;
        bool click;
        bool accept;
        // With no value, the "Tarifas" key must be absent after the run.
        std::optional<int> storedAfter;
    } cases[]{
        {"never chosen, cancelled", std::nullopt, false, true, false, std::nullopt},
        {"never chosen, accepted as it is", std::nullopt, false, false, true, 0},
        {"the law chosen", 0, false, true, true, 1},
        {"back to the original table", 1, true, true, true, 0},
        {"the law kept", 1, true, false, true, 1},
        {"an unknown value shows the original table", 2, false, false, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own directory; the cases where "Tarifas" must stay absent depend on
        // no earlier case having written it.
        ScopedTestDirectory fresh;
        SettingsValues settings{{"Tipo Hotel", 1}};
        if (c.stored) {
            settings["Tarifas"] = *c.stored;
        }
        StoreSettings(settings);
        Run([&](QDialog& d) {
            QCheckBox* rates = Box(d, "ratesInForceBox");
            EXPECT_EQ(rates->text(), "Aplicar las tarifas vigentes en cada fecha (ley desde 2018)");
            // Only a stored 1 ticks the box; none, 0 and 2 all show it unticked.
            EXPECT_EQ(rates->isChecked(), c.ticked);
            if (c.click) {
                Click(rates);
            }
            c.accept ? Click(Aceptar(d)) : Click(Cancelar(d));
        });
        const SettingsValues stored = StoredSettings();
        const auto found = stored.find("Tarifas");
        if (c.storedAfter) {
            ASSERT_NE(found, stored.end());
            EXPECT_EQ(found->second.toInt(), *c.storedAfter);
        } else {
            EXPECT_EQ(found, stored.end());
        }
    }
}

// Down the fields and switches as the dialog shows them, then "Aceptar" and "Cancelar" at the
// bottom.
TEST_F(CAjustesDlgTest, TabGoesDownTheDialogAsShown) {
    Run([](QDialog& d) {
        // The category list holds the focus when the dialog opens.
        ASSERT_EQ(QApplication::focusWidget(), Category(d));
        QStringList order;
        // Thirteen Tabs visit the thirteen stops once each, and the thirteenth wraps the focus
        // back to the category list.
        for (int step = 0; step < 13; ++step) {
            order << QApplication::focusWidget()->objectName();
            PressKey(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(order, QStringList({"categoryList", "nameEdit", "addressEdit", "cityEdit",
                                      "taxNumberEdit", "referenceRequiredBox", "nameRequiredBox",
                                      "printOnSaveBox", "ratesInForceBox", "registerEdit",
                                      "testRegisterButton", "okButton", "cancelButton"}));
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "categoryList");
    });
}

} // namespace

namespace {

// Where the register is: typed, tried with "Probar", stored by "Aceptar" but never with a
// password in it.
class CAjustesDlgRegisterTest : public CAjustesDlgTest {
  protected:
    static QPushButton* Probar(QDialog& d) {
        return ControlNamed<QPushButton>(&d, "testRegisterButton");
    }
    // Clears the field before typing, so each case starts from its own text alone.
    static void TypeRegister(QDialog& d, const QString& text) {
        QLineEdit* edit = Edit(d, "registerEdit");
        edit->setFocus();
        ClearText(edit);
        TypeText(edit, text);
    }
};

TEST_F(CAjustesDlgRegisterTest, ProbarReportsTheServersAnswerOrLibpqsMessage) {
    StoreSettings({{"Tipo Hotel", 1}});
    // The case that needs a live server is only added when the environment names one.
    std::optional<TestServer> server = TestServer::FromEnvironment();
    struct Case {
        QString typed;
        QString boxStart;
        QString boxHolds;
    };
    // The socket case expects the connection library's message, which names the path. "datos.nxd"
    // gets a prompt instead; its empty boxHolds is contained in any text, so for that case only
    // the start is checked.
    std::vector<Case> cases{
        {QStringLiteral("host=/nonexistent/socket dbname=registro"),
         QStringLiteral("No se puede conectar:"), QStringLiteral("/nonexistent/socket")},
        {QStringLiteral("datos.nxd"), QStringLiteral("Escriba la conexión del servidor"), {}},
    };
    if (server) {
        cases.push_back({server->Connection(QStringLiteral("postgres")),
                         QStringLiteral("Conexión correcta: PostgreSQL"),
                         QStringLiteral("Aún no hay tabla de estancias")});
    }
    // Every box is answered Ok, so the script carries on past each Probar.
    ops_.AnswerUnexpectedBoxesWith(BoxAnswer::Ok);
    Run([&](QDialog& d) {
        for (const Case& c : cases) {
            TypeRegister(d, c.typed);
            Click(Probar(d));
        }
        Click(Cancelar(d));
    });
    // Each click on "Probar" shows exactly one box.
    ASSERT_EQ(ops_.Boxes().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const QString text = ops_.Boxes()[i].text;
        EXPECT_TRUE(text.startsWith(cases[i].boxStart)) << text.toStdString();
        EXPECT_TRUE(text.contains(cases[i].boxHolds)) << text.toStdString();
        EXPECT_EQ(ops_.Boxes()[i].caption, QStringLiteral("Registro en servidor"));
    }
    EXPECT_EQ(StoredSettings().count("Registro"), 0u) << "Probar stores nothing";
}

TEST_F(CAjustesDlgRegisterTest, AceptarStoresTheConnectionButNeverAPassword) {
    StoreSettings({{"Tipo Hotel", 1}});
    ops_.AnswerUnexpectedBoxesWith(BoxAnswer::Ok);
    const DialogResult result = Run([&](QDialog& d) {
        // A password given as a keyword, inside a URI, and as sslpassword.
        for (const QString& withPassword :
             {QStringLiteral("host=db dbname=registro password=secreta"),
              QStringLiteral("postgresql://recepcion:secreta@db/registro"),
              QStringLiteral("host=db dbname=registro sslpassword=secreta")}) {
            TypeRegister(d, withPassword);
            Click(Aceptar(d));
            // "Aceptar" refuses a text that holds a password, keeps the dialog open and puts the
            // focus back on the register field.
            EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
            EXPECT_TRUE(Edit(d, "registerEdit")->hasFocus());
            // "Probar" does not use it either: no connection is tried with a secret.
            Click(Probar(d));
        }
        TypeRegister(d, QStringLiteral(" service=recepcion "));
        Click(Aceptar(d));
    });
    EXPECT_EQ(result, DialogResult::Ok);
    // Each of the three texts gives two refusals, one for "Aceptar" and one for "Probar", which
    // makes six; the seventh box is the notice that comes after the final "Aceptar".
    ASSERT_EQ(ops_.Boxes().size(), 7u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(ops_.Boxes()[i].text.startsWith(QStringLiteral("La contraseña no se guarda")))
            << i << ops_.Boxes()[i].text.toStdString();
    }
    EXPECT_EQ(ops_.Boxes()[6].text,
              QStringLiteral("El programa usará el registro nuevo cuando vuelva a abrirlo."));
    // The surrounding spaces are trimmed from the register, unlike the hotel name.
    EXPECT_EQ(Text(StoredSettings().at("Registro")), "service=recepcion");
}

} // namespace

namespace {

// The clerk's road without the mouse: Tab to the field, type, Tab to "Probar", Space, then Enter
// stores the register as "Aceptar".
TEST_F(CAjustesDlgRegisterTest, TheRegisterIsTypedTriedAndStoredFromTheKeyboard) {
    StoreSettings({{"Tipo Hotel", 1}});
    ops_.AnswerUnexpectedBoxesWith(BoxAnswer::Ok);
    const QString typed = QStringLiteral("host=/nonexistent/socket dbname=registro");
    const DialogResult result = Run([&](QDialog& d) {
        // Nine Tabs from the category list reach the register field, the tenth stop in the tab
        // order.
        for (int step = 0; step < 9; ++step) {
            PressKey(QApplication::focusWidget(), Qt::Key_Tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), Edit(d, "registerEdit"));
        TypeText(QApplication::focusWidget(), typed);
        PressKey(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), Probar(d));
        // Space on the focused "Probar" tries the connection, and that shows the first box.
        PressKey(Probar(d), Qt::Key_Space);
        ASSERT_EQ(ops_.Boxes().size(), 1u);
        // Shift+Tab returns to the register field, where Return presses the default button,
        // "Aceptar".
        PressKey(Probar(d), Qt::Key_Backtab);
        PressKey(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(result, DialogResult::Ok);
    // The failed connection and the notice that follows the store.
    ASSERT_EQ(ops_.Boxes().size(), 2u);
    EXPECT_TRUE(ops_.Boxes()[0].text.startsWith(QStringLiteral("No se puede conectar:")));
    EXPECT_EQ(ops_.Boxes()[1].text,
              QStringLiteral("El programa usará el registro nuevo cuando vuelva a abrirlo."));
    EXPECT_EQ(Text(StoredSettings().at("Registro")), typed);
}

} // namespace
