// Whatever the clerk types or pastes into the form: each input gives the form's own message, or
// is stored and read back exactly (in the file, in today's arrivals, in the record editor).
#include "tests/reliability/ReliabilityFixture.h"
#include "tests/support/ControlById.h"
#include "tests/support/QStringPrint.h"
#include "tests/support/UserInput.h"
#include "ui/platform/DatePicker.h"
#include "ui/records/RecordListActions.h"
#include "ui/summary/CReportDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringView>
#include <QTest>

#include <algorithm>

namespace {

using namespace Qt::Literals::StringLiterals;

// Typed input goes through key events one character at a time, so the field filters each
// character. Pasted input arrives as one whole text that the field takes or refuses as a unit.
enum class Entry { Typed, Pasted };

// Compared after QString::fromUtf8, so these must be byte-for-byte the form's messages.
const char* kPersonsMissing = "Ingresar número de personas. No puede estar en blanco.";
const char* kPersonsTooMany = "Número de personas máximo 999.";

// One key event per character, carrying the character as its text, as a keyboard or an input
// method sends it; control characters included.
void TypeCharacters(QWidget* widget, const QString& text) {
    for (qsizetype at = 0; at < text.size();) {
        // A high surrogate followed by another unit is sent together with it, so an emoji arrives
        // as one event. A high surrogate at the very end of the text is sent alone.
        const qsizetype length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(at, length);
        // Qt::Key_unknown leaves the event's text as the only thing the field can act on.
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, character, Qt::NoModifier);
        at += length;
    }
}

// Replaces the field's text by the clipboard's, with Ctrl+A and Ctrl+V.
void Paste(QWidget* widget, const QString& text) {
    // This is the application's shared clipboard, so each paste overwrites what was there before.
    QApplication::clipboard()->setText(text);
    // Ctrl+A selects everything first, so Ctrl+V replaces the text instead of inserting into it.
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

class BadInputTest : public StaysWindowTest {
  protected:
    void SetUp() override {
        // The establishment is stored before Start, so the window reads it at start-up.
        StoreEstablishment();
        Start();
    }

    // Empties the field, then types or pastes into it; the field's text afterwards.
    QString Enter(const char* field, Entry entry, const QString& text) {
        QLineEdit* edit = Edit(field);
        edit->setFocus(Qt::TabFocusReason);
        // Clearing first keeps the previous case's text from mixing into this one.
        ClearText(edit);
        if (entry == Entry::Typed) {
            TypeCharacters(edit, text);
        } else {
            Paste(edit, text);
        }
        // Returns the text after the field's own filtering: typing "-5" leaves "5".
        return edit->text();
    }

    // The reference and name the record editor shows for a row of today's arrivals.
    QStringList EditorTexts(int row) {
        QStringList texts;
        SelectRow(row);
        // The menu choice and the editor script are queued before the right-click that triggers
        // them, because the editor opens modally inside RightClickRow.
        ops_.QueueMenuChoice(kMenuModificar);
        ops_.QueueModalScript([&](QDialog& editor) {
            texts << ControlById<QLineEdit>(&editor, 1025)->text()
                  << ControlById<QLineEdit>(&editor, 1026)->text();
            // Cancel closes the editor without changing the row, so the next case starts from the
            // same data.
            Click(ControlById<QPushButton>(&editor, kCancelButtonId));
        });
        RightClickRow(row);
        // `texts` is filled by the script while RightClickRow runs.
        return texts;
    }
};

// Each accepted count adds 14,00 to bruto here: 2 gives 28,00, 5 gives 70,00, 42 gives 588,00, and
// 999 gives 13986,00.
TEST_F(BadInputTest, PersonsTypedOrPastedGiveTheFieldsDigitsAndCalcularsAnswer) {
    struct Case {
        Entry entry;
        QString input;
        QString field;     // what the field holds afterwards
        const char* error; // the refusal; none: the quote's bruto
        const char* bruto;
    };
    // Pasted whole, these 10,000 digits stay in the field, but they do not fit 32 bits and read as
    // no number.
    const QString tenThousandNines(10000, u'9');
    const Case cases[]{
        {Entry::Typed, "abc", "", kPersonsMissing, nullptr},
        {Entry::Typed, "-5", "5", nullptr, "70,00"},
        {Entry::Pasted, "-5", "", kPersonsMissing, nullptr},
        {Entry::Pasted, "12abc", "", kPersonsMissing, nullptr},
        {Entry::Pasted, " 7 ", "", kPersonsMissing, nullptr},
        {Entry::Pasted, "42", "42", nullptr, "588,00"},
        {Entry::Typed, "0", "0", kPersonsMissing, nullptr},
        {Entry::Typed, "0002", "0002", nullptr, "28,00"},
        {Entry::Typed, "999", "999", nullptr, "13986,00"},
        {Entry::Typed, "1000", "1000", kPersonsTooMany, nullptr},
        {Entry::Typed, "2147483647", "2147483647", kPersonsTooMany, nullptr},
        // 2^31 and 2^40 do not fit 32 bits: they read as no number at all.
        {Entry::Typed, "2147483648", "2147483648", kPersonsMissing, nullptr},
        {Entry::Typed, "1099511627776", "1099511627776", kPersonsMissing, nullptr},
        {Entry::Pasted, tenThousandNines, tenThousandNines, kPersonsMissing, nullptr},
        // Digits of other scripts are no digits here.
        {Entry::Typed, u"٣٤"_s, "", kPersonsMissing, nullptr},
        {Entry::Pasted, u"２"_s, "", kPersonsMissing, nullptr},
    };
    // Persons is left empty; each case enters it anew.
    FillStay("A-1", "Ana", "");
    for (const Case& c : cases) {
        // Only the first 20 characters go into failure messages, to keep the long input readable.
        const std::string shown = c.input.left(20).toStdString();
        EXPECT_EQ(Enter("personsEdit", c.entry, c.input), c.field) << shown;
        const std::size_t boxes = ops_.Boxes().size();
        if (c.error != nullptr) {
            // The box is modal, so its answer has to be queued before Calcular opens it.
            ops_.QueueBoxAnswer(BoxAnswer::Ok);
        }
        Calcular();
        if (c.error == nullptr) {
            EXPECT_EQ(ops_.Boxes().size(), boxes) << shown;
            EXPECT_EQ(Figures().value(0), c.bruto) << shown;
            continue;
        }
        ASSERT_EQ(ops_.Boxes().size(), boxes + 1) << shown;
        EXPECT_EQ(ops_.Boxes().back().text, QString::fromUtf8(c.error)) << shown;
        // After a refusal, all three figures show "-".
        EXPECT_EQ(Figures(), QStringList({"-", "-", "-"})) << shown;
    }
    // Calcular only quotes a price; none of these cases saves anything.
    EXPECT_TRUE(FileRows().empty());
}

TEST_F(BadInputTest, ReferencesAndNamesAreStoredAndReadBackExactly) {
    struct Case {
        const char* what;
        Entry entry;
        QString input;
        QByteArray stored;  // the bytes in the file
        QString field{};    // what the field holds once entered; null: the input
        QString readBack{}; // what the list and the editor show; null: the field's text
    };
    const auto latin1 = [](const QString& text) { return text.toLatin1(); };
    const auto utf8 = [](const QString& text) { return text.toUtf8(); };
    // "Ñandú " has 6 characters; 1667 copies give 10,002, and left() cuts that to exactly 10,000.
    const QString longLatin = u"Ñandú "_s.repeated(1667).left(10000);
    // Each copy has 8 UTF-16 units, since the emoji takes 2, so 1250 copies make 10,000 units.
    const QString longBeyond = u"Łódź 👍 "_s.repeated(1250);
    const QString nul = QString::fromUtf16(u"A\0B", 3);
    // U+202E forces right-to-left and U+202C ends it, mixed here with Hebrew and digits.
    const QString mixed = u"Ana \u202Eabc\u202C שרה 12"_s;
    // Zero-width joiners join three emoji into one family glyph. They must be stored as they are.
    const QString family = u"👩\u200D👩\u200D👧 familia"_s;
    // clang-format off
    const std::vector<Case> cases{
        {"10,000 characters of Windows-1252", Entry::Pasted, longLatin, latin1(longLatin)},
        {"10,000 characters beyond it", Entry::Pasted, longBeyond, utf8(longBeyond)},
        {"control characters pasted", Entry::Pasted, "A\x01" "B\tC\x7f", "A\x01" "B\tC\x7f"},
        {"control characters typed are not taken", Entry::Typed, "A\x01" "B\tC\nD", "ABCD",
         "ABCD"},
        {"line breaks pasted", Entry::Pasted, "Ana\r\nBea\n", "Ana\r\nBea\n"},
        {"a NUL pasted", Entry::Pasted, nul, QByteArray("A\0B", 3)},
        {"SQL", Entry::Typed, "x'); DROP TABLE base;--", "x'); DROP TABLE base;--"},
        {"LIKE and escape characters", Entry::Typed, R"(100% _real_ \ "O'Brien")",
         R"(100% _real_ \ "O'Brien")"},
        {"Arabic typed", Entry::Typed, u"محمد بن علي"_s, utf8(u"محمد بن علي"_s)},
        {"Hebrew pasted", Entry::Pasted, u"שרה כהן"_s, utf8(u"שרה כהן"_s)},
        {"directions mixed and overridden", Entry::Pasted, mixed, utf8(mixed)},
        {"combining marks stay apart", Entry::Typed, u"Jose\u0301 Nun\u0303ez"_s,
         "Jose\xcc\x81 Nun\xcc\x83" "ez"},
        {"emoji typed", Entry::Typed, u"👍🏽 Ana"_s, utf8(u"👍🏽 Ana"_s)},
        {"emoji joined, pasted", Entry::Pasted, family, utf8(family)},
        {"invisible characters", Entry::Pasted, u"\uFEFFAna\u200B"_s,
         "\xef\xbb\xbf" "Ana\xe2\x80\x8b"},
        {"Windows-1252's own letters", Entry::Typed, u"€ Š ß Ÿ"_s, "\x80 \x8a \xdf \x9f"},
        // Windows-1252 leaves byte 81 unassigned; Windows reads it as this control.
        {"a control on an unassigned byte", Entry::Pasted, u"\u0081x"_s, "\x81x"},
        {"only spaces", Entry::Typed, "   ", "   "},
        {"Windows-1252 that looks like UTF-8", Entry::Typed, u"Ã±"_s, "\xc3\x83\xc2\xb1"},
        // Half a character: no encoding can keep it, so it becomes U+FFFD.
        {"a lone surrogate pasted", Entry::Pasted, QString::fromUtf16(u"A\xD800" u"B", 3),
         "A\xef\xbf\xbd" "B", {}, u"A\uFFFDB"_s},
    };
    // clang-format on
    StoreSettings({{"imprimir", 1}});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // A null `field` means the field keeps the input unchanged.
        const QString field = c.field.isNull() ? c.input : c.field;
        EXPECT_EQ(Enter("referenceEdit", c.entry, c.input), field) << c.what;
        EXPECT_EQ(Enter("nameEdit", c.entry, c.input), field) << c.what;
        // Persons is entered again each round, because a save empties the form.
        Retype("personsEdit", "2");
        Calcular();
        Guardar();
        // gtest evaluates the streamed message only when the assertion fails, so Boxes()[0] is
        // read only when a box exists.
        ASSERT_TRUE(ops_.Boxes().empty()) << c.what << ": " << ops_.Boxes()[0].text.toStdString();
        // The "imprimir" setting makes every save print, so there is one printout per case.
        ASSERT_EQ(printer_.Printouts().size(), i + 1) << c.what;
        const auto& draws = printer_.Printouts().back()->draws;
        EXPECT_TRUE(std::any_of(draws.begin(), draws.end(), [&](const FakeDraw& draw) {
            // The printed name must be the field's text itself, with no re-encoding.
            return draw.text.contains("Nombre: " + field);
        })) << c.what;

        const auto rows = FileRows();
        ASSERT_EQ(rows.size(), i + 1) << c.what;
        // RawRows keeps bytes after a NUL, and QByteArray::toStdString copies the full size, so
        // the NUL case compares correctly.
        const std::string stored = c.stored.toStdString();
        EXPECT_EQ(rows.back().at(1), stored) << c.what;
        EXPECT_EQ(rows.back().at(2), stored) << c.what;
        const QString readBack = c.readBack.isNull() ? field : c.readBack;
        ASSERT_EQ(ListRows().size(), i + 1) << c.what;
        // Columns 1 and 2 of a listed row are the reference and the name.
        EXPECT_EQ(ListRows().back().mid(1, 2), QStringList({readBack, readBack})) << c.what;
        // Each case adds one arrival at the end, so the newest case is row i.
        EXPECT_EQ(EditorTexts(static_cast<int>(i)), QStringList({readBack, readBack})) << c.what;
    }
    EXPECT_EQ(IntegrityCheck(), "ok");
}

TEST_F(BadInputTest, TheSummarysNameFilterKeepsLikesWildcardsAndNothingElse) {
    // These become R-1 to R-10, in this order, as the expected refs below assume.
    StoreTodaysStays({"100% real", "a_b", "O'Brien", R"(back\slash)", "Ana", "ANA", u"Peña"_s,
                      u"محمد"_s, u"👍🏽 Ana"_s, "x'); DROP TABLE base;--"});
    const auto refs = [](std::initializer_list<int> numbers) {
        QStringList list;
        for (const int number : numbers) {
            list << QStringLiteral("R-%1").arg(number);
        }
        return list;
    };
    const QStringList every = refs({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    struct Case {
        Entry entry;
        QString filter;
        QStringList refs;
    };
    // The filter matches anywhere in the name: "ana" finds "👍🏽 Ana". In "👍_ Ana", the "_" matches
    // the skin-tone modifier, which is one character.
    const std::vector<Case> cases{
        {Entry::Typed, "", every},
        // "%" is any run of characters, "_" exactly one.
        {Entry::Typed, "%", every},
        {Entry::Typed, "%%", every},
        {Entry::Typed, "_", every},
        {Entry::Typed, "100%", refs({1})},
        {Entry::Typed, "a_b", refs({2})},
        {Entry::Typed, u"👍_ Ana"_s, refs({9})},
        // Everything else is itself: quotes, backslash, brackets, SQL.
        {Entry::Typed, "'", refs({3, 10})},
        {Entry::Typed, "\\", refs({4})},
        {Entry::Typed, "\"", {}},
        {Entry::Typed, "[a]", {}},
        {Entry::Typed, "'); DROP TABLE base;--", refs({10})},
        // ASCII letters match either case, other letters only their own.
        {Entry::Typed, "ana", refs({5, 6, 9})},
        {Entry::Typed, u"pEña"_s, refs({7})},
        {Entry::Typed, u"PEÑA"_s, {}},
        {Entry::Typed, u"محمد"_s, refs({8})},
        {Entry::Pasted, "\x01", {}},
        {Entry::Pasted, QString(10000, u'a'), {}},
    };
    // The script runs inside the summary dialog while it is open.
    RunSummary([&](QDialog& summary) {
        auto* name = ControlNamed<QLineEdit>(&summary, "nameEdit");
        for (const Case& c : cases) {
            const std::string shown = c.filter.left(20).toStdString();
            name->setFocus();
            ClearText(name);
            if (c.entry == Entry::Typed) {
                TypeCharacters(name, c.filter);
            } else {
                Paste(name, c.filter);
            }
            // The name field takes every input unchanged, including a pasted control character and
            // 10,000 letters.
            ASSERT_EQ(name->text(), c.filter) << shown;
            Click(ControlNamed<QPushButton>(&summary, "filtrarButton"));
            EXPECT_EQ(SummaryRefs(summary), c.refs) << shown;
            // The first total is the number of stays listed.
            EXPECT_EQ(SummaryTotals(summary).value(0), QString::number(c.refs.size())) << shown;
        }
    });
    EXPECT_TRUE(ops_.Boxes().empty());
    // The "DROP TABLE" filter leaves all ten rows in place.
    EXPECT_EQ(FileRows().size(), 10u);
    EXPECT_EQ(IntegrityCheck(), "ok");
}

TEST_F(BadInputTest, DatesAtThePickersLimitsGiveTheirMessagesOrAreSaved) {
    struct Case {
        // The cases use the ends of the picker's range.
        const char* arrival; // DDMMYYYY typed over the picker
        const char* departure;
        const char* error; // none: saved
    };
    const Case cases[]{
        {"14091752", "15091752", "Fecha llegada tiene que ser mínimo 01/07/2016. "},
        {"14091752", "31129999", "Error en las fechas. El rango no puede ser mayor de 180 días."},
        {"31129999", "31129999", "Error en las fechas. Por favor seleccionar fechas correctas."},
        {"31129999", "14091752", "Error en las fechas. Por favor seleccionar fechas correctas."},
        {"30129999", "31129999", nullptr},
    };
    for (const Case& c : cases) {
        // The form is filled again each round; a refusal leaves it as it was, and the save at the
        // end empties it.
        FillStay("L-1", "Límite", "2");
        TypeDate("arrivalPicker", c.arrival);
        TypeDate("departurePicker", c.departure);
        const std::size_t boxes = ops_.Boxes().size();
        if (c.error != nullptr) {
            ops_.QueueBoxAnswer(BoxAnswer::Ok);
            Calcular();
            ASSERT_EQ(ops_.Boxes().size(), boxes + 1) << c.arrival << " " << c.departure;
            EXPECT_EQ(ops_.Boxes().back().text, QString::fromUtf8(c.error));
            continue;
        }
        // On the calendar's second last day the stay arrives today; December is low season.
        SetToday(MakeDate(9999, 12, 30));
        Calcular();
        EXPECT_EQ(Label("nightsLabel")->text(), "1 dias");
        // One night for 2 persons gives 2,00; iva 0,20 makes 2,20.
        EXPECT_EQ(Figures(), QStringList({"2,00", "0,20", "2,20"}));
        Guardar();
        EXPECT_EQ(ops_.Boxes().size(), boxes);
        ASSERT_EQ(FileRows().size(), 1u);
        // The file holds ISO dates, while the list below shows DD/MM/YYYY.
        EXPECT_EQ(FileRows()[0].at(3), "9999-12-30");
        EXPECT_EQ(FileRows()[0].at(4), "9999-12-31");
        ASSERT_EQ(ListRows().size(), 1u);
        EXPECT_EQ(ListRows()[0].mid(3, 2), QStringList({"30/12/9999", "31/12/9999"}));
    }
}

TEST_F(StaysWindowTest, AWindowStartedOnTheCalendarsLastDaysProposesItsLastDayAsDeparture) {
    StoreEstablishment();
    SetToday(MakeDate(9999, 12, 30));
    Start();
    // Today plus seven days lies beyond the picker: it shows its last day.
    EXPECT_EQ(Picker("arrivalPicker")->text(), "30/12/9999");
    EXPECT_EQ(Picker("departurePicker")->text(), "31/12/9999");
    FillStay("Z-1", "Zoe", "3");
    Calcular();
    Guardar();
    EXPECT_TRUE(ops_.Boxes().empty());
    ASSERT_EQ(ListRows().size(), 1u);
    // One night for 3 persons: 3,00 plus 0,30 iva gives 3,30.
    EXPECT_EQ(ListRows()[0].value(6), "3,30");
}

} // namespace
