/*
 * Checks that the texts a clerk can enter survive storage. They are written with InsertStay,
 * corrected with UpdateStayNames, and must read back unchanged through SelectAllStays and
 * SelectStay. A second test writes Windows-1252 bytes straight into the file. It checks that they
 * decode to the expected text, and that saving that text through the program stores the same bytes
 * again.
 */
#include "register/file/RegisterStatements.h"
#include "tests/register/file/RegisterTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every stay here arrives on this one day; only ref and nombre vary between cases.
const CalendarDate kJuly1 = MakeDate(2016, 7, 1);

// Texts a clerk can type into the reference and name fields.
QStringList ClerkTexts() {
    // The 22 texts cover empty and blank text, quotes, backslashes, SQL, LIKE wildcards, accented
    // and non-Latin letters, surrogate pairs, control characters, an embedded NUL and
    // 1000-character runs.
    return {
        u""_s,
        u" "_s,
        u"O'Brien"_s,
        u"D'Alessandro"_s,
        u"''"_s,
        u"\"Pepe\""_s,
        u"C:\\ruta\\"_s,
        u"x'); DROP TABLE base;--"_s,
        u"%_"_s,
        u"Peña Núñez, Ángel"_s,
        u"€ Œ Š ™"_s,
        u"Ã±"_s,
        u"Łukasz"_s,
        u"Łódź"_s,
        u"王芳"_s,
        u"Ελένη"_s,
        u"👍🏽 Ana"_s,
        u"tab\there"_s,
        u"línea\r\nnueva"_s,
        QStringView(u"a\0b", 3).toString(),
        QString(1000, u'ñ'),
        QString(1000, u'W') + u"Ł"_s,
    };
}

TEST_F(RegisterFileTest, EveryClerkTextReadsBackIdentical) {
    const QStringList texts = ClerkTexts();
    for (const QString& text : texts) {
        // Rows are inserted in list order, and the loop below addresses them by id i + 1.
        Insert(text, text, kJuly1);
    }
    const auto rows = Rows(SelectAllStays());
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(texts.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Column 1 is ref and column 2 is nombre; both were given the same text.
        EXPECT_EQ(rows[i].at(1), texts.at(static_cast<qsizetype>(i)));
        EXPECT_EQ(rows[i].at(2), texts.at(static_cast<qsizetype>(i)));
    }
    // Corrected through the record editor's statement, in the other order.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row i gets text 21 − i. With 22 distinct texts, no row gets back the text it already
        // held, so every update really changes the row.
        const QString& text = texts.at(texts.size() - 1 - static_cast<qsizetype>(i));
        Run(UpdateStayNames(text, text, static_cast<RecordId>(i + 1)));
        const auto row = Rows(SelectStay(static_cast<RecordId>(i + 1)));
        ASSERT_EQ(row.size(), 1u);
        EXPECT_EQ(row[0].at(1), text);
        EXPECT_EQ(row[0].at(2), text);
    }
    // An empty text is stored as text, not as NULL.
    EXPECT_EQ(RawRows("datos.nxd", "SELECT count(*) FROM base WHERE ref IS NULL OR nombre IS NULL"),
              (std::vector<std::vector<std::string>>{{"0"}}));
}

// A register written by earlier installations holds names as Windows-1252 bytes.
TEST_F(RegisterFileTest, Windows1252BytesReadBackAndAreWrittenAlike) {
    // Each name goes with the hex of the bytes an earlier installation stored for it.
    const struct {
        QString text;
        const char* hex;
    } names[] = {
        {u"Peña"_s, "5065F161"},
        {u"Müller"_s, "4DFC6C6C6572"},
        {u"Núñez"_s, "4EFAF1657A"},
        {u"Œuvre €"_s, "8C75767265208"
                       "0"},
        {u"Ça va"_s, "C761207661"},
    };
    for (const auto& name : names) {
        // CAST of a blob literal to TEXT stores the bytes as they are, bypassing the program's
        // encoding.
        RawExecute("datos.nxd", std::string("INSERT INTO base (ref,nombre,llegada) VALUES "
                                            "('F',CAST(X'") +
                                    name.hex + "' AS TEXT),'2016-07-01')");
    }
    const auto rows = Rows(SelectAllStays());
    ASSERT_EQ(rows.size(), std::size(names));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows come back in insert order, so row i belongs to names[i].
        EXPECT_EQ(rows[i].at(2), names[i].text);
    }

    Run(Statement{"DELETE FROM base", {}});
    for (const auto& name : names) {
        Insert(u"N"_s, name.text, kJuly1);
    }
    // SQLite's hex() gives uppercase digits, the same form as the table above, so the strings
    // compare directly.
    const auto stored = RawRows("datos.nxd", "SELECT hex(nombre) FROM base");
    ASSERT_EQ(stored.size(), std::size(names));
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].at(0), names[i].hex);
    }
}

} // namespace
