// The exempt persons of the server register's stays, in table exentos beside base.
#include "register/StoredValues.h"
#include "register/server/ServerSelection.h"
#include "register/server/ServerStayRegister.h"

#include <QStringList>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

using Type = RegisterValueType;

// The stay's id and its exemptions, as ExemptionsReader reads them.
const std::string kSelectExemptions =
    "SELECT e.id," + ExemptionColumnList("e.") + " FROM exentos e";
// One type per column of kSelectExemptions, in its order: the id, then each count as an integer,
// and the note last as text.
const ServerColumnTypes kExemptionTypes{Type::Integer, Type::Integer, Type::Integer,
                                        Type::Integer, Type::Integer, Type::Text};

// The columns as the program makes them, and the types it also reads exactly.
struct ExemptionColumn {
    // The column's name in exentos, as the catalog lists it.
    QString name;
    // The type the program creates the column with, named in the fault text when the column has
    // another type.
    QString made;
    // The type names, as regtype prints them, that pass the check for this column.
    QStringList accepted;
};

// Lists the expected columns in the order faults name them: id first, then each count column, then
// the note.
std::vector<ExemptionColumn> ExemptionTable() {
    const auto name = [](std::string_view column) {
        // Converts with the view's length, so the column name need not end in a null character.
        return QString::fromLatin1(column.data(), static_cast<qsizetype>(column.size()));
    };
    // An id of integer also passes, so a table made by hand with a narrower key is still read.
    std::vector<ExemptionColumn> table{{u"id"_s, u"bigint"_s, {u"bigint"_s, u"integer"_s}}};
    for (const std::string_view count : kExemptCountColumns) {
        table.push_back({name(count), u"integer"_s, {u"integer"_s, u"smallint"_s, u"bigint"_s}});
    }
    table.push_back({name(kExemptNoteColumn),
                     u"text"_s,
                     {u"text"_s, u"character varying"_s, u"character"_s}});
    return table;
}

// Turns the id into decimal text, the form a statement value takes.
QByteArray IdText(RecordId id) {
    return QByteArray::number(static_cast<qlonglong>(id));
}

// The selection's stays joined to their exemptions: nothing more for every stay, else the
// arrival range and the name as the stays' own selection has them.
ServerStatement ExemptionsSelection(const StayFilter& filter) {
    // Joins base as "b" so that the stays' own selection can filter on their columns under that
    // alias.
    ServerStatement statement{kSelectExemptions + " JOIN base b ON b.id = e.id", {}};
    AppendStaySelection(statement, filter, "b");
    return statement;
}

} // namespace

// Checks the columns, the key on id and the read privilege, in that order, and stops at the first
// check that fails. exemptionTable_ becomes true only when all three pass; exemptionsProblem_
// keeps the reason otherwise. The catalog queries report nothing, because the reporter is empty.
void ServerStayRegister::PrepareExemptions(bool createMissing) {
    exemptionsProblem_.clear();
    exemptionTable_ = false;
    std::map<QString, QString> columns; // name, type without length or precision
    // to_regclass gives NULL for an absent table, so no rows come back. attnum > 0 leaves out
    // system columns, and "character varying(20)" is read as "character varying".
    connection_.Execute(
        {"SELECT attname, atttypid::regtype::text FROM pg_attribute"
         " WHERE attrelid = to_regclass('exentos') AND attnum > 0 AND NOT attisdropped",
         {}},
        {Type::Text, Type::Text},
        [&columns](const RegisterRow& row) { columns[row.text(0)] = row.text(1); }, {});
    // No columns means no table, so exemptionsProblem_ stays empty. ExemptionsStorable then sees
    // the table as missing, not as faulty.
    if (columns.empty()) {
        if (createMissing) {
            MakeExemptionTable();
        }
        return;
    }
    QStringList missing;
    QStringList faults;
    for (const ExemptionColumn& expected : ExemptionTable()) {
        const auto found = columns.find(expected.name);
        if (found == columns.end()) {
            missing << expected.name;
        } else if (!expected.accepted.contains(found->second)) {
            faults << u"la columna %1 es de tipo %2 y debe ser %3"_s.arg(
                expected.name, found->second, expected.made);
        }
    }
    if (!missing.isEmpty()) {
        // The missing columns come first, in a single fault, before any type faults.
        faults.prepend(u"le falta "_s + missing.join(u", "_s));
    }
    // Each stay's row is found, and written over, by its id alone.
    bool keyed = false;
    // This needs a unique index on id alone, with no predicate and no expression; a primary key is
    // one. ON CONFLICT (id) in StoreExemptionRow needs exactly such an index.
    connection_.Execute(
        {"SELECT EXISTS (SELECT 1 FROM pg_index i JOIN pg_attribute a"
         " ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0]"
         " WHERE i.indrelid = to_regclass('exentos') AND i.indisunique AND i.indnatts = 1"
         " AND i.indpred IS NULL AND i.indexprs IS NULL AND a.attname = 'id')",
         {}},
        {Type::Text}, [&keyed](const RegisterRow& row) { keyed = row.text(0) == u"t"; }, {});
    // A missing id column is already named among the missing columns, so no key fault is added for
    // it.
    if (!keyed && columns.count(u"id"_s) != 0) {
        faults << u"la columna id no es su clave: le falta PRIMARY KEY o UNIQUE"_s;
    }
    // Only an empty text here lets preparation go on to the privilege check.
    exemptionsProblem_ = ExemptionTableProblem(faults, u"servidor");
    if (!exemptionsProblem_.isEmpty()) {
        return;
    }
    bool readable = false;
    // This is the privilege of the connected user; the server gives true as the text "t".
    connection_.Execute({"SELECT has_table_privilege('exentos', 'SELECT')", {}}, {Type::Text},
                        [&readable](const RegisterRow& row) { readable = row.text(0) == u"t"; },
                        {});
    if (!readable) {
        exemptionsProblem_ =
            u"Este usuario no puede leer la tabla exentos del servidor: las estancias se leen "_s
            u"sin sus exentos y no se pueden guardar exentos hasta que el administrador le dé "_s
            u"permiso sobre ella."_s;
        return;
    }
    exemptionTable_ = true;
}

// The CREATE is not reported when it fails, since the reporter is empty. exemptionTable_ then
// stays false.
bool ServerStayRegister::MakeExemptionTable() {
    // Only a role that may create tables makes it; the others store no exemptions until it
    // is made. Removed with its stay, whatever program deletes the stay.
    std::string sql = "CREATE TABLE IF NOT EXISTS exentos ("
                      "id bigint PRIMARY KEY REFERENCES base (id) ON DELETE CASCADE,";
    // Every count gets NOT NULL DEFAULT 0, so a row written without a count reads as zero; the
    // note may be NULL.
    for (const std::string_view count : kExemptCountColumns) {
        sql.append(count).append(" integer NOT NULL DEFAULT 0,");
    }
    sql.append(kExemptNoteColumn).append(" text)");
    const bool made = connection_.Execute({std::move(sql), {}}, {});
    exemptionTable_ = made;
    return made;
}

// Decides whether exemptions can be written now. When the table was missing at preparation, it
// looks again, and creates the table if it can.
bool ServerStayRegister::ExemptionsStorable(const FailureReporter& report) {
    if (!Usable(report)) {
        return false;
    }
    QString problem = exemptionsProblem_;
    if (problem.isEmpty() && !exemptionTable_) {
        // Another desk may have made it since; inside a transaction a failed CREATE would
        // spoil it, so only the table's presence is looked at there.
        if (connection_.InTransaction()) {
            bool exists = false;
            connection_.Execute({"SELECT to_regclass('exentos') IS NOT NULL", {}}, {Type::Text},
                                [&exists](const RegisterRow& row) { exists = row.text(0) == u"t"; },
                                {});
            exemptionTable_ = exists;
        } else {
            PrepareExemptions(true);
        }
        // When the table is still absent and no fault was found, the user could not create it.
        if (!exemptionTable_ && exemptionsProblem_.isEmpty()) {
            problem = QStringLiteral("el servidor no tiene la tabla exentos y este usuario no "
                                     "puede crearla; no se ha guardado nada");
        } else {
            problem = exemptionsProblem_;
        }
    }
    if (problem.isEmpty()) {
        return true;
    }
    if (report) {
        report(problem);
    }
    return false;
}

// Upserts a stay's row. The values are the id, each count in order, then the note, and there is
// one placeholder per value. For six values the text reads VALUES ($1,$2,$3,$4,$5,$6).
bool ServerStayRegister::StoreExemptionRow(RecordId id, const StayExemptions& exemptions,
                                           const FailureReporter& report) {
    std::vector<QByteArray> values{IdText(id)};
    for (const std::int32_t count : exemptions.counts) {
        values.push_back(QByteArray::number(count));
    }
    values.push_back(exemptions.note.toUtf8());
    std::string sql = "INSERT INTO exentos (id," + ExemptionColumnList() + ") VALUES ($1";
    for (std::size_t parameter = 2; parameter <= values.size(); ++parameter) {
        sql += ",$" + std::to_string(parameter);
    }
    // A stay that has a row already gets the values being stored: "menores = EXCLUDED.menores".
    std::string updates;
    // Builds the update list joined by ", ", for example "menores = EXCLUDED.menores, ...", over
    // kExemptionColumns.
    for (const std::string_view column : kExemptionColumns) {
        updates.append(updates.empty() ? "" : ", ")
            .append(column)
            .append(" = EXCLUDED.")
            .append(column);
    }
    sql += ") ON CONFLICT (id) DO UPDATE SET " + updates;
    return Run({std::move(sql), std::move(values)}, {}, {}, report);
}

// Runs `store` and the exemption row in one transaction, so a stay is never kept without its
// exemptions. `store` must leave lastInserted_ set when it gives Stored. Any outcome besides
// Failed is committed.
StayRegister::SaveOutcome
ServerStayRegister::WithExemptions(const std::function<SaveOutcome()>& store,
                                   const StayExemptions& exemptions,
                                   const FailureReporter& report) {
    // Checking first means a missing table fails the save before BEGIN, with nothing written.
    if (!ExemptionsStorable(report) || !connection_.Execute({"BEGIN", {}}, report)) {
        return SaveOutcome::Failed;
    }
    SaveOutcome outcome = store();
    // A Stored outcome with no inserted id gives nothing to key the row on, so it counts as
    // failed.
    if (outcome == SaveOutcome::Stored &&
        !(lastInserted_ && StoreExemptionRow(*lastInserted_, exemptions, report))) {
        outcome = SaveOutcome::Failed;
    }
    if (outcome == SaveOutcome::Failed) {
        // The ROLLBACK is not reported, so the text already handed to `report` stays the one
        // shown.
        connection_.Execute({"ROLLBACK", {}}, {});
        lastInserted_.reset();
        return outcome;
    }
    if (!connection_.Execute({"COMMIT", {}}, report)) {
        lastInserted_.reset();
        return SaveOutcome::Failed;
    }
    return outcome;
}

// Copies one stay and its exemptions without a transaction of its own. With Keep, the stay keeps
// its id through CopyRows; otherwise it is inserted and its new id comes from lastInserted_.
bool ServerStayRegister::CopyExemptStay(const StayRecord& stay, CopiedIds ids,
                                        const FailureReporter& report) {
    if (!ExemptionsStorable(report)) {
        return false;
    }
    std::optional<RecordId> id;
    if (ids == CopiedIds::Keep) {
        copyKeptIds_ = true;
        if (!CopyRows({&stay, 1}, ids, report)) {
            return false;
        }
        id = stay.id;
    } else if (InsertRow(stay, report)) {
        id = lastInserted_;
    }
    // A failed insert leaves `id` empty, so nothing is stored and the copy fails.
    return id && StoreExemptionRow(*id, stay.exemptions, report);
}

std::optional<StayExemptions> ServerStayRegister::Exemptions(RecordId id,
                                                             const FailureReporter& report) {
    // With no table every stay has no exemptions: an empty StayExemptions when the register is
    // usable, and nullopt otherwise.
    if (!exemptionTable_) {
        return Usable(report) ? std::optional(StayExemptions{}) : std::nullopt;
    }
    return SelectedExemptionsOf(
        id,
        [&](const RowHandler& rows) {
            return Run({kSelectExemptions + " WHERE e.id = $1", {IdText(id)}}, kExemptionTypes,
                       rows, report);
        },
        report);
}

bool ServerStayRegister::SetExemptions(RecordId id, const StayExemptions& exemptions,
                                       const FailureReporter& report) {
    // Exemptions that are all empty delete the row rather than store zeros. Without a table there
    // is nothing to delete, so this succeeds.
    if (!exemptions.Any()) {
        return !exemptionTable_ ||
               Run({"DELETE FROM exentos WHERE id = $1", {IdText(id)}}, {}, {}, report);
    }
    return ExemptionsStorable(report) && StoreExemptionRow(id, exemptions, report);
}

std::optional<ExemptionsById> ServerStayRegister::ExemptionsOf(const StayFilter& filter,
                                                               const FailureReporter& report) {
    ExemptionsById exemptions;
    // With no table the map stays empty, and it is given only if the register is usable.
    if (!exemptionTable_) {
        return Usable(report) ? std::optional(exemptions) : std::nullopt;
    }
    return SelectedExemptions(
        [&](const RowHandler& rows) {
            return Run(ExemptionsSelection(filter), kExemptionTypes, rows, report);
        },
        report);
}

// Gives the stays the exemptions of the filter's selection. Without the table, or when no stay has
// exemptions, the list is left as it is and the call succeeds.
bool ServerStayRegister::AttachExemptions(const StayFilter& filter, StayList& stays,
                                          const FailureReporter& report) {
    std::optional<ExemptionsById> exemptions;
    if (exemptionTable_) {
        exemptions = SelectedExemptions(
            [&](const RowHandler& rows) {
                return connection_.Execute(ExemptionsSelection(filter), kExemptionTypes, rows,
                                           report);
            },
            report);
        if (!exemptions) {
            return false;
        }
    }
    if (exemptions && !exemptions->empty()) {
        stays.SetExemptions(std::make_shared<const ExemptionsById>(std::move(*exemptions)));
    }
    return true;
}
