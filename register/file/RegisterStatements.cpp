/*
 * Builds each Statement the register runs on its two tables: base, one row per stay, and exentos,
 * the exempt persons of stays. Dates, amounts, persons and ids are written into the SQL text,
 * while references, names, notes and name filters are bound as encoded bytes in the order of their
 * "?". The statements that read, rename or prune exentos rows share one condition, so a row counts
 * as a stay's only while it still agrees with base. Two statements read last_insert_rowid() and
 * belong right after the stay's insert.
 */
#include "register/file/RegisterStatements.h"

#include "register/NameMatch.h"
#include "register/RegisterText.h"
#include "register/StoredValues.h"

#include <charconv>
#include <initializer_list>
#include <string_view>

namespace {

// SelectStay, SelectAllStays and SelectStaysBetween share this list, so all three yield the same
// ten columns in the same order.
constexpr std::string_view kStayColumns =
    "SELECT id,ref,nombre,llegada,salida,pax,precio,bruto,iva,total";
// total() gives 0.0 on no rows where sum(pax) gives NULL; SelectTotalsOfSums repeats that NULL for
// a count of zero.
constexpr std::string_view kTotalsColumns =
    "SELECT count(id),sum(pax),round(total(bruto),2),round(total(iva),2),round(total(total),2)";

std::string_view RangeSource(RangeAccess access) {
    return access == RangeAccess::TableScan ? " FROM base NOT INDEXED" : " FROM base";
}

std::string Text(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) {
        text += piece;
    }
    return text;
}

std::string IdText(RecordId id) {
    return std::to_string(id);
}

// Both bounds are inclusive, and a range whose start is after its end selects nothing. The name
// filter, when given, is the statement's only bound value.
Statement ByArrivalRange(std::string_view head, CalendarDate from, CalendarDate to,
                         QStringView nameFilter) {
    Statement statement{Text({head, " WHERE llegada >= '", FormatIsoDate(from),
                              "' AND llegada <= '", FormatIsoDate(to), "'"}),
                        {}};
    if (!nameFilter.isEmpty()) {
        statement.sql += " AND nombre LIKE ?";
        statement.parameters.push_back(EncodeRegisterText(NameFilterPattern(nameFilter)));
    }
    return statement;
}

} // namespace

Statement CreateBaseTable() {
    return {"CREATE TABLE if not exists base (id INTEGER PRIMARY KEY,ref TEXT,nombre TEXT,"
            "llegada DATE,salida DATE,pax INT,precio DOUBLE,bruto DOUBLE,iva DOUBLE,total DOUBLE)",
            {}};
}

Statement SelectArrivalsOn(CalendarDate day) {
    return {Text({"SELECT id,ref,nombre,llegada,salida,pax,total FROM base WHERE llegada='",
                  FormatIsoDate(day), "'"}),
            {}};
}

Statement InsertStay(const StayRecord& record) {
    return InsertStayWithId(record, std::nullopt);
}

// Numbers and dates go in as quoted literals, and only ref and nombre are bound. With id 42 the
// text starts "INSERT INTO base (id,ref,...) VALUES (42,?,?,'"; without an id the column is left
// out and SQLite assigns the rowid.
Statement InsertStayWithId(const StayRecord& record, std::optional<RecordId> id) {
    return {Text({"INSERT INTO base (", id ? "id," : "",
                  "ref,nombre,llegada,salida,pax,precio,bruto,iva,total) VALUES (",
                  id ? IdText(*id) + "," : "", "?,?,'", FormatIsoDate(record.llegada), "','", FormatIsoDate(record.salida), "','",
                  std::to_string(record.pax), "','",
                  FormatRegisterAmount(static_cast<double>(record.precio)), "','",
                  FormatRegisterAmount(record.bruto), "','", FormatRegisterAmount(record.iva),
                  "','", FormatRegisterAmount(record.total), "')"}),
            {EncodeRegisterText(record.ref), EncodeRegisterText(record.nombre)}};
}

Statement DeleteStay(RecordId id) {
    return {Text({"DELETE FROM base WHERE id=", IdText(id)}), {}};
}

Statement SelectBruto(RecordId id) {
    return {Text({"SELECT bruto FROM base WHERE id = ", IdText(id)}), {}};
}

Statement SelectIva(RecordId id) {
    return {Text({"SELECT iva FROM base WHERE id = ", IdText(id)}), {}};
}

Statement SelectStay(RecordId id) {
    return {Text({kStayColumns, " FROM base WHERE id=", IdText(id)}), {}};
}

Statement UpdateStayNames(QStringView ref, QStringView nombre, RecordId id) {
    return {Text({"UPDATE base SET ref = ?, nombre = ? where ID = ", IdText(id)}),
            {EncodeRegisterText(ref), EncodeRegisterText(nombre)}};
}

Statement SelectAllStays() {
    return {Text({kStayColumns, " FROM base"}), {}};
}

Statement SelectFirstArrival() {
    return {"SELECT min(llegada) from base", {}};
}

Statement SelectLastDeparture() {
    return {"SELECT max(salida) from base", {}};
}

Statement SelectTotals() {
    return {Text({kTotalsColumns, " from base"}), {}};
}

// No table is read. Count and persons are written into the text, and the three amounts are bound
// as reals to the three "?" and rounded as SelectTotals rounds them.
Statement SelectTotalsOfSums(std::size_t count, std::int64_t persons, double bruto, double iva,
                             double total) {
    return {
        Text({"SELECT ", std::to_string(count), ",", count == 0 ? "NULL" : std::to_string(persons),
              ",round(?,2),round(?,2),round(?,2)"}),
        {},
        {bruto, iva, total}};
}

Statement SelectTotalsBetween(CalendarDate from, CalendarDate to, QStringView nameFilter,
                              RangeAccess access) {
    return ByArrivalRange(Text({kTotalsColumns, RangeSource(access)}), from, to, nameFilter);
}

Statement SelectStaysBetween(CalendarDate from, CalendarDate to, QStringView nameFilter,
                             RangeAccess access) {
    return ByArrivalRange(Text({kStayColumns, RangeSource(access)}), from, to, nameFilter);
}

namespace {

// The stay's id and its exemptions, as ExemptionsReader reads them.
const std::string kIdAndExemptions = "e.id," + ExemptionColumnList("e.");

// Whether row e of exentos is the exemptions of stay b: the same id and dates and, where the
// row keeps them, the same reference, name and persons. A row written by an earlier version
// keeps only the dates.
std::string ExemptionsOfStay(std::string_view e, std::string_view b, ExemptionMatch match) {
    // IS instead of = makes two NULL dates equal. With e "e" and b "b" the base part reads "b.id =
    // e.id AND b.llegada IS e.llegada AND b.salida IS e.salida"; under DatesAndStay a row with a
    // NULL pax passes on that alone.
    std::string condition = Text({b, ".id = ", e, ".id AND ", b, ".llegada IS ", e, ".llegada AND ",
                                  b, ".salida IS ", e, ".salida"});
    if (match == ExemptionMatch::DatesAndStay) {
        condition += Text({" AND (", e, ".pax IS NULL OR (", b, ".pax IS ", e, ".pax AND ", b,
                           ".ref IS ", e, ".ref AND ", b, ".nombre IS ", e, ".nombre))"});
    }
    return condition;
}

// The stays whose exemptions are read, joined to their rows only while they are still theirs.
Statement ExemptionsJoined(Statement stays, ExemptionMatch match) {
    // The stays' query becomes subquery b; nothing bound comes before it, so its parameters keep
    // their order.
    stays.sql = Text({"SELECT ", kIdAndExemptions, " FROM exentos e JOIN (", stays.sql, ") b ON ",
                      ExemptionsOfStay("e", "b", match)});
    return stays;
}

constexpr std::string_view kStaysOfExemptions = "SELECT id,ref,nombre,llegada,salida,pax FROM base";

} // namespace

Statement CreateExemptionTable() {
    std::string sql = "CREATE TABLE if not exists exentos (id INTEGER PRIMARY KEY,llegada DATE,"
                      "salida DATE,";
    for (const std::string_view count : kExemptCountColumns) {
        sql += Text({count, " INT NOT NULL DEFAULT 0,"});
    }
    sql += Text({kExemptNoteColumn, " TEXT,ref TEXT,nombre TEXT,pax INT)"});
    return {std::move(sql), {}};
}

Statement SelectExemptionTableColumns() {
    return {"SELECT name FROM pragma_table_info('exentos')", {}};
}

std::array<Statement, 3> AddExemptionStayColumns() {
    return {Statement{"ALTER TABLE exentos ADD COLUMN ref TEXT", {}},
            Statement{"ALTER TABLE exentos ADD COLUMN nombre TEXT", {}},
            Statement{"ALTER TABLE exentos ADD COLUMN pax INT", {}}};
}

Statement BindEarlierExemptions() {
    // Only rows still lacking pax are touched. The EXISTS guard stops a row with no matching stay
    // from getting NULLs from the empty subquery; DeleteStrayExemptions handles such rows.
    return {Text({"UPDATE exentos SET (ref,nombre,pax) = (SELECT b.ref,b.nombre,b.pax FROM base b"
                  " WHERE ",
                  ExemptionsOfStay("exentos", "b", ExemptionMatch::Dates),
                  ") WHERE pax IS NULL AND EXISTS (SELECT 1 FROM base b WHERE ",
                  ExemptionsOfStay("exentos", "b", ExemptionMatch::Dates), ")"}),
            {}};
}

Statement DeleteStrayExemptions(ExemptionMatch match) {
    return {Text({"DELETE FROM exentos WHERE NOT EXISTS (SELECT 1 FROM base b WHERE ",
                  ExemptionsOfStay("exentos", "b", match), ")"}),
            {}};
}

Statement StoreExemptions(std::optional<RecordId> id, const StayExemptions& exemptions) {
    // The row is copied from base, so its id, dates, reference, name and persons are base's at
    // that moment; when base has no such id nothing is written. INSERT OR REPLACE swaps out any
    // row under that id.
    std::string sql = Text({"INSERT OR REPLACE INTO exentos (id,llegada,salida,",
                            ExemptionColumnList(), ",ref,nombre,pax) SELECT id,llegada,salida"});
    for (const std::int32_t count : exemptions.counts) {
        sql += ",";
        sql += std::to_string(count);
    }
    sql += ",?,ref,nombre,pax FROM base WHERE id=";
    // last_insert_rowid() names the stay only when this runs right after its insert, on the same
    // connection.
    sql += id ? IdText(*id) : std::string("last_insert_rowid()");
    return {std::move(sql), {EncodeRegisterText(exemptions.note)}};
}

Statement RenameExemptions(QStringView ref, QStringView nombre, RecordId id) {
    // The match compares against base's current ref and nombre, so this must run before base takes
    // the new names; after that the row no longer matches and keeps its old ones.
    return {Text({"UPDATE exentos SET ref = ?, nombre = ? WHERE id = ", IdText(id),
                  " AND EXISTS (SELECT 1 FROM base b WHERE ",
                  ExemptionsOfStay("exentos", "b", ExemptionMatch::DatesAndStay), ")"}),
            {EncodeRegisterText(ref), EncodeRegisterText(nombre)}};
}

Statement DeleteExemptions(RecordId id) {
    return {Text({"DELETE FROM exentos WHERE id=", IdText(id)}), {}};
}

Statement DeleteExemptionsOfLastInserted() {
    return {"DELETE FROM exentos WHERE id=last_insert_rowid()", {}};
}

Statement SelectExemptions(RecordId id, ExemptionMatch match) {
    return ExemptionsJoined({Text({kStaysOfExemptions, " WHERE id=", IdText(id)}), {}}, match);
}

Statement SelectExemptionsOf(std::optional<std::pair<CalendarDate, CalendarDate>> arrivals,
                             QStringView nameFilter, ExemptionMatch match) {
    // Without arrivals every stay is joined and the name filter is not used.
    return ExemptionsJoined(
        arrivals ? ByArrivalRange(kStaysOfExemptions, arrivals->first, arrivals->second, nameFilter)
                 : Statement{std::string(kStaysOfExemptions), {}},
        match);
}
