/*
 * Builds stay records and gives tests direct SQL access to a fresh register file. SetUp opens
 * "datos.nxd" and creates table base. Store, Stored, StoredCount and Sql then work over that same
 * connection, so what they see matches what the register reads.
 */
#include "tests/ui/support/StoredStays.h"

#include "register/file/RegisterStatements.h"
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/support/MoneyValues.h"

StayRecord Stay(const QString& ref, const QString& nombre, CalendarDate llegada,
                CalendarDate salida, std::int32_t pax, double bruto, double iva, double total) {
    StayRecord stay;
    stay.ref = ref;
    stay.nombre = nombre;
    stay.llegada = llegada;
    stay.salida = salida;
    stay.pax = pax;
    // Every stay built here has this price, whatever the other arguments.
    stay.precio = 2.5f;
    stay.bruto = Euros(bruto);
    stay.iva = Euros(iva);
    stay.total = Euros(total);
    return stay;
}

void StoredStaysTest::SetUp() {
    ASSERT_TRUE(db_.Open("datos.nxd")) << db_.LastOpenError().toStdString();
    Sql(CreateBaseTable().sql);
}

void StoredStaysTest::Sql(const std::string& sql) {
    EXPECT_TRUE(db_.Execute({sql, {}}, {}, [&](const QString& message) {
        ADD_FAILURE() << sql << ": " << message.toStdString();
    }));
}

RecordId StoredStaysTest::Store(const StayRecord& stay) {
    EXPECT_TRUE(db_.Execute(InsertStay(stay)));
    QString id;
    // The new id is read as max(id); if the query leaves id empty, toLongLong gives 0.
    db_.Execute({"SELECT max(id) FROM base", {}}, SingleValueReader(id));
    return id.toLongLong();
}

QStringList StoredStaysTest::Stored(RecordId id, const std::string& columns) {
    const std::vector<QStringList> rows =
        RowsAsText(db_, {"SELECT " + columns + " FROM base WHERE id=" + std::to_string(id), {}});
    // No matching row gives an empty list.
    return rows.empty() ? QStringList() : rows.front();
}

int StoredStaysTest::StoredCount() {
    QString count;
    db_.Execute({"SELECT count(*) FROM base", {}}, SingleValueReader(count));
    return count.toInt();
}
