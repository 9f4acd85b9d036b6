// The exempt persons of the server register's stays, in table exentos beside base.
#include "register/StoredValues.h"
#include "register/server/ServerSelection.h"
#include "register/server/ServerStayRegister.h"

#include <QStringList>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

using Type = RegisterValueType;

constexpr const char* kExemptionColumns =
    "SELECT e.id,e.menores,e.salud,e.programa,e.fuerza_mayor,e.nota FROM exentos e";
const ServerColumnTypes kExemptionTypes{Type::Integer, Type::Integer, Type::Integer,
                                        Type::Integer, Type::Integer, Type::Text};

// The columns as the program makes them, and the types it also reads exactly.
struct ExemptionColumn {
    const char* name;
    const char* made;
    QStringList accepted;
};

const std::array<ExemptionColumn, 6> kExemptionTable{{
    {"id", "bigint", {u"bigint"_s, u"integer"_s}},
    {"menores", "integer", {u"integer"_s, u"smallint"_s, u"bigint"_s}},
    {"salud", "integer", {u"integer"_s, u"smallint"_s, u"bigint"_s}},
    {"programa", "integer", {u"integer"_s, u"smallint"_s, u"bigint"_s}},
    {"fuerza_mayor", "integer", {u"integer"_s, u"smallint"_s, u"bigint"_s}},
    {"nota", "text", {u"text"_s, u"character varying"_s, u"character"_s}},
}};

QByteArray IdText(RecordId id) {
    return QByteArray::number(static_cast<qlonglong>(id));
}

// The selection's stays joined to their exemptions: nothing more for every stay, else the
// arrival range and the name as the stays' own selection has them.
ServerStatement ExemptionsSelection(const StayFilter& filter) {
    ServerStatement statement{std::string(kExemptionColumns) + " JOIN base b ON b.id = e.id", {}};
    AppendStaySelection(statement, filter, "b");
    return statement;
}

} // namespace

void ServerStayRegister::PrepareExemptions(bool createMissing) {
    exemptionsProblem_.clear();
    exemptionTable_ = false;
    std::map<QString, QString> columns; // name, type without length or precision
    connection_.Execute(
        {"SELECT attname, atttypid::regtype::text FROM pg_attribute"
         " WHERE attrelid = to_regclass('exentos') AND attnum > 0 AND NOT attisdropped",
         {}},
        {Type::Text, Type::Text},
        [&columns](const RegisterRow& row) { columns[row.text(0)] = row.text(1); }, {});
    if (columns.empty()) {
        if (createMissing) {
            MakeExemptionTable();
        }
        return;
    }
    QStringList missing;
    QStringList faults;
    for (const ExemptionColumn& expected : kExemptionTable) {
        const auto found = columns.find(QLatin1String(expected.name));
        if (found == columns.end()) {
            missing << QLatin1String(expected.name);
        } else if (!expected.accepted.contains(found->second)) {
            faults << u"la columna %1 es de tipo %2 y debe ser %3"_s.arg(
                QLatin1String(expected.name), found->second, QLatin1String(expected.made));
        }
    }
    if (!missing.isEmpty()) {
        faults.prepend(u"le falta "_s + missing.join(u", "_s));
    }
    // Each stay's row is found, and written over, by its id alone.
    bool keyed = false;
    connection_.Execute(
        {"SELECT EXISTS (SELECT 1 FROM pg_index i JOIN pg_attribute a"
         " ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0]"
         " WHERE i.indrelid = to_regclass('exentos') AND i.indisunique AND i.indnatts = 1"
         " AND i.indpred IS NULL AND i.indexprs IS NULL AND a.attname = 'id')",
         {}},
        {Type::Text}, [&keyed](const RegisterRow& row) { keyed = row.text(0) == u"t"; }, {});
    if (!keyed && columns.count(u"id"_s) != 0) {
        faults << u"la columna id no es su clave: le falta PRIMARY KEY o UNIQUE"_s;
    }
    exemptionsProblem_ = ExemptionTableProblem(faults, u"servidor");
    if (!exemptionsProblem_.isEmpty()) {
        return;
    }
    bool readable = false;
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

bool ServerStayRegister::MakeExemptionTable() {
    // Only a role that may create tables makes it; the others store no exemptions until it
    // is made. Removed with its stay, whatever program deletes the stay.
    const bool made =
        connection_.Execute({"CREATE TABLE IF NOT EXISTS exentos ("
                             "id bigint PRIMARY KEY REFERENCES base (id) ON DELETE CASCADE,"
                             "menores integer NOT NULL DEFAULT 0,"
                             "salud integer NOT NULL DEFAULT 0,"
                             "programa integer NOT NULL DEFAULT 0,"
                             "fuerza_mayor integer NOT NULL DEFAULT 0, nota text)",
                             {}},
                            {});
    exemptionTable_ = made;
    return made;
}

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

bool ServerStayRegister::StoreExemptionRow(RecordId id, const StayExemptions& exemptions,
                                           const FailureReporter& report) {
    std::vector<QByteArray> values{IdText(id)};
    for (const std::int32_t count : exemptions.counts) {
        values.push_back(QByteArray::number(count));
    }
    values.push_back(exemptions.note.toUtf8());
    return Run({"INSERT INTO exentos (id,menores,salud,programa,fuerza_mayor,nota)"
                " VALUES ($1,$2,$3,$4,$5,$6) ON CONFLICT (id) DO UPDATE SET"
                " menores = EXCLUDED.menores, salud = EXCLUDED.salud,"
                " programa = EXCLUDED.programa, fuerza_mayor = EXCLUDED.fuerza_mayor,"
                " nota = EXCLUDED.nota",
                std::move(values)},
               {}, {}, report);
}

StayRegister::SaveOutcome
ServerStayRegister::WithExemptions(const std::function<SaveOutcome()>& store,
                                   const StayExemptions& exemptions,
                                   const FailureReporter& report) {
    if (!ExemptionsStorable(report) || !connection_.Execute({"BEGIN", {}}, report)) {
        return SaveOutcome::Failed;
    }
    SaveOutcome outcome = store();
    if (outcome == SaveOutcome::Stored &&
        !(lastInserted_ && StoreExemptionRow(*lastInserted_, exemptions, report))) {
        outcome = SaveOutcome::Failed;
    }
    if (outcome == SaveOutcome::Failed) {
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
    return id && StoreExemptionRow(*id, stay.exemptions, report);
}

std::optional<StayExemptions> ServerStayRegister::Exemptions(RecordId id,
                                                             const FailureReporter& report) {
    StayExemptions exemptions;
    if (!exemptionTable_) {
        return Usable(report) ? std::optional(exemptions) : std::nullopt;
    }
    QString fault;
    if (!Run({std::string(kExemptionColumns) + " WHERE e.id = $1", {IdText(id)}}, kExemptionTypes,
             ExemptionsReader(
                 fault,
                 [&exemptions](RecordId, StayExemptions read) { exemptions = std::move(read); }),
             report) ||
        !EveryExemptionsRowRead(fault, report)) {
        return std::nullopt;
    }
    return exemptions;
}

bool ServerStayRegister::SetExemptions(RecordId id, const StayExemptions& exemptions,
                                       const FailureReporter& report) {
    if (!exemptions.Any()) {
        return !exemptionTable_ ||
               Run({"DELETE FROM exentos WHERE id = $1", {IdText(id)}}, {}, {}, report);
    }
    return ExemptionsStorable(report) && StoreExemptionRow(id, exemptions, report);
}

std::optional<ExemptionsById> ServerStayRegister::ExemptionsOf(const StayFilter& filter,
                                                               const FailureReporter& report) {
    ExemptionsById exemptions;
    if (!exemptionTable_) {
        return Usable(report) ? std::optional(exemptions) : std::nullopt;
    }
    QString fault;
    if (!Run(ExemptionsSelection(filter), kExemptionTypes,
             ExemptionsReader(fault,
                              [&exemptions](RecordId id, StayExemptions read) {
                                  exemptions[id] = std::move(read);
                              }),
             report) ||
        !EveryExemptionsRowRead(fault, report)) {
        return std::nullopt;
    }
    return exemptions;
}

bool ServerStayRegister::AttachExemptions(const StayFilter& filter, StayList& stays,
                                          const FailureReporter& report) {
    std::optional<ExemptionsById> exemptions;
    if (exemptionTable_) {
        exemptions.emplace();
        QString fault;
        if (!connection_.Execute(ExemptionsSelection(filter), kExemptionTypes,
                                 ExemptionsReader(fault,
                                                  [&exemptions](RecordId id, StayExemptions read) {
                                                      (*exemptions)[id] = std::move(read);
                                                  }),
                                 report) ||
            !EveryExemptionsRowRead(fault, report)) {
            return false;
        }
    }
    if (exemptions && !exemptions->empty()) {
        stays.SetExemptions(std::make_shared<const ExemptionsById>(std::move(*exemptions)));
    }
    return true;
}
