#include "reports/StayListText.h"
#include "register/file/RegisterStatements.h"
#include "tests/register/file/RegisterTestSupport.h"

#include <memory>

namespace {

// The list written cell by cell from the texts the summary list shows, each through the
// writer's QString path: what the table and the CSV must hold, byte for byte.
std::string FromCellTexts(const std::vector<const StayList*>& parts,
                          TableTextWriter::Format format) {
    TableTextWriter writer(format);
    AppendStayListHeading(writer);
    const int columns = format == TableTextWriter::Format::Csv ? StayList::kShownColumnCount
                                                               : StayList::kColumnCount;
    for (const StayList* stays : parts) {
        for (std::size_t row = 0; row < stays->RowCount(); ++row) {
            for (int column = 0; column < columns; ++column) {
                const bool clerkTyped = column == StayList::Ref || column == StayList::Nombre;
                writer.AppendCell(stays->CellText(row, column), clerkTyped);
            }
            writer.EndRow();
        }
    }
    return std::move(writer.Text());
}

std::string Written(const std::vector<const StayList*>& parts, TableTextWriter::Format format) {
    TableTextWriter writer(format);
    AppendStayListHeading(writer);
    for (const StayList* stays : parts) {
        AppendStayListRows(writer, *stays);
    }
    return std::move(writer.Text());
}

class StayListTextTest : public RegisterSqlTest {
  protected:
    StayList Read(const std::string& where = "1") {
        StayList stays;
        RegisterDatabase db;
        EXPECT_TRUE(db.Open("datos.nxd"));
        EXPECT_TRUE(db.Execute({"SELECT id,ref,nombre,llegada,salida,pax,precio,bruto,iva,total "
                                "FROM base WHERE " +
                                    where + " ORDER BY id",
                                {}},
                               stays.Filler()));
        return stays;
    }

    static void ExpectAsCellTexts(const std::vector<const StayList*>& parts) {
        for (const auto format : {TableTextWriter::Format::Csv, TableTextWriter::Format::Table}) {
            SCOPED_TRACE(format == TableTextWriter::Format::Csv ? "csv" : "table");
            const std::string expected = FromCellTexts(parts, format);
            const std::string written = Written(parts, format);
            EXPECT_EQ(QByteArray::fromStdString(written), QByteArray::fromStdString(expected));
        }
    }
};

TEST_F(StayListTextTest, EveryCellIsWrittenAsTheListShowsIt) {
    // Names in Windows-1252 (as registers keep them) and in UTF-8, with the separator, quotes,
    // line breaks, a leading formula character, a byte-order mark, an embedded NUL and the
    // code page's unassigned bytes.
    const char* names[] = {
        "NULL",
        "''",
        "'Ana'",
        "X'5065F161'",
        "CAST(X'4DFC6C6C65723B2271220A' AS TEXT)",
        "'Łukasz 王芳 👍🏽'",
        "'línea\r\nnueva'",
        "'Ann \"Nan\" Lee'",
        "'a;b'",
        "'=1+2'",
        "'+34'",
        "'-'",
        "'@SUMA(A1)'",
        "X'3D80'",
        "CAST(X'09546162' AS TEXT)",
        "CAST(X'0D6372' AS TEXT)",
        "CAST(X'EFBBBF41' AS TEXT)",
        "CAST(X'410042' AS TEXT)",
        "X'818D8F909D'",
        "X'C3B1'",
        "X'C3'",
        "X'EDA080'",
        "12",
        "1.5",
    };
    for (const char* name : names) {
        InsertRow(std::string(name) + "," + name +
                  ",'2016-07-01','2016-07-05',2,2.0,16.0,1.6,17.6");
    }
    // Amounts at the edges of those kept in cents and of no exact cents, and of other types.
    const char* amounts[] = {
        "0.0",         "-0.0",         "0.05",      "-0.05",       "0.1",
        "12.5",        "-3.0",         "0.125",     "21474836.47", "-21474836.47",
        "21474836.48", "-21474836.48", "0.1 + 0.2", "2.675",       "1e15",
        "1e-5",        "1e300",        "7",         "-7",          "9223372036854775807",
        "NULL",        "'12.5'",       "''",        "X'00'",       "99999.99",
    };
    for (const char* amount : amounts) {
        const std::string a(amount);
        InsertRow("'r','n','2016-07-01','2016-07-02',1," + a + "," + a + "," + a + "," + a);
    }
    // Dates and persons of no usual form; the dates also of characters beyond the first
    // 65,536, which the date's parts can cut in half.
    const char* dates[] = {
        "NULL",         "'2016-7-1'",   "20160705",
        "2016.5",       "''",           "'9999-99-99'",
        "'0000-00-00'", "'2016/07/01'", "X'323031362D30372D3031'",
        "'abc𝟘'",       "'𝟘a'",         "'2016𝟘-01'",
        "'ab𝟘𝟘'",
    };
    const char* persons[] = {"NULL",        "0",          "-5",    "2147483647",
                             "-2147483648", "2147483648", "'dos'", "2.5"};
    for (std::size_t i = 0; i < std::size(dates); ++i) {
        const std::string date(dates[i]);
        const std::string pax(persons[i % std::size(persons)]);
        InsertRow("'r','n'," + date + "," + date + "," + pax + ",1.0,1.0,0.1,1.1");
        InsertRow("'','n'," + date + ",'2016-07-01',NULL,'',NULL,0.1,1.1");
    }
    Sql("INSERT INTO base VALUES (-9223372036854775807,'r','n','2016-07-01','2016-07-02',1,1.0,"
        "1.0,0.1,1.1)");
    Sql("INSERT INTO base VALUES (9223372036854775807,'r','n','2016-07-01','2016-07-02',1,1.0,"
        "1.0,0.1,1.1)");

    StayList stays = Read();
    auto exemptions = std::make_shared<ExemptionsById>();
    (*exemptions)[1].SetCount(ExemptReason::Under16, 2);
    (*exemptions)[2].SetCount(ExemptReason::Health, 99);
    (*exemptions)[2].SetCount(ExemptReason::ForceMajeure, 99);
    (*exemptions)[3].note = QStringLiteral("certificado");
    (*exemptions)[9223372036854775807].SetCount(ExemptReason::Programme, 1);
    stays.SetExemptions(exemptions);
    ExpectAsCellTexts({&stays});

    // One writer over the parts of a read, as a long list goes out.
    StayList first = Read("id < 69");
    StayList second = Read("id >= 69");
    ExpectAsCellTexts({&first, &second});
}

TEST_F(StayListTextTest, AnIdThatIsNoIntegerIsWrittenAsStored) {
    Sql("DROP TABLE base");
    Sql("CREATE TABLE base (id TEXT,ref,nombre,llegada,salida,pax,precio,bruto,iva,total)");
    Sql("INSERT INTO base VALUES ('A7','r','n','2016-07-01','2016-07-02',1,2.0,2,0.2,'2.2')");
    Sql("INSERT INTO base VALUES (NULL,1.5,2,'2016-07-01','2016-07-02',1.0,2,2,0.2,2.25)");
    Sql("INSERT INTO base VALUES (3,'r','n','2016-07-01','2016-07-02',1,2.0,2,0.2,2.25)");
    const StayList stays = Read();
    ExpectAsCellTexts({&stays});
}

} // namespace
