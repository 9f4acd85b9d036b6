// The exempt persons of the server register's stays, in table exentos beside base.
#include "register/StoredValues.h"
#include "register/server/ServerStayRegister.h"

#include <QStringList>

namespace {

using Type = RegisterValueType;

constexpr const char* kExemptionColumns =
    "SELECT e.id,e.menores,e.salud,e.programa,e.fuerza_mayor,e.nota FROM exentos e";
const ServerColumnTypes kExemptionTypes{Type::Integer, Type::Integer, Type::Integer,
                                        Type::Integer, Type::Integer, Type::Text};

constexpr std::array<const char*, 6> kExemptionColumnNames{"id",       "menores",      "salud",
                                                           "programa", "fuerza_mayor", "nota"};

QByteArray IdText(RecordId id) {
    return QByteArray::number(static_cast<qlonglong>(id));
}

StayExemptions ExemptionsFromRow(const RegisterRow& row) {
    StayExemptions exemptions;
    for (std::size_t reason = 0; reason < exemptions.counts.size(); ++reason) {
        exemptions.counts[reason] =
            static_cast<std::int32_t>(row.integer(static_cast<int>(reason) + 1));
    }
    exemptions.note = row.text(kExemptReasonCount + 1);
    return exemptions;
}

// The selection's stays joined to their exemptions: nothing more for every stay, else the
// arrival range and the name as the stays' own selection has them.
ServerStatement ExemptionsSelection(const StayFilter& filter) {
    ServerStatement statement{std::string(kExemptionColumns) + " JOIN base b ON b.id = e.id", {}};
    if (filter.everyStay) {
        return statement;
    }
    statement.sql += " WHERE b.llegada BETWEEN $1 AND $2";
    statement.values = {QByteArray::fromStdString(FormatIsoDate(filter.from)),
                        QByteArray::fromStdString(FormatIsoDate(filter.to))};
    if (!filter.name.isEmpty()) {
        statement.sql += " AND b.nombre ILIKE $3 ESCAPE ''";
        statement.values.push_back((u'%' + filter.name + u'%').toUtf8());
    }
    return statement;
}

} // namespace

void ServerStayRegister::PrepareExemptions(bool createMissing) {
    exemptionsProblem_.clear();
    exemptionTable_ = false;
    QStringList columns;
    connection_.Execute(
        {"SELECT attname FROM pg_attribute WHERE attrelid = to_regclass('exentos') AND attnum > 0"
         " AND NOT attisdropped",
         {}},
        {Type::Text}, [&columns](const RegisterRow& row) { columns << row.text(0); }, {});
    if (columns.isEmpty()) {
        if (createMissing) {
            MakeExemptionTable();
        }
        return;
    }
    exemptionsProblem_ = ExemptionTableProblem(columns, kExemptionColumnNames, u"servidor");
    if (!exemptionsProblem_.isEmpty()) {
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
    if (!Run(
            {std::string(kExemptionColumns) + " WHERE e.id = $1", {IdText(id)}}, kExemptionTypes,
            [&exemptions](const RegisterRow& row) { exemptions = ExemptionsFromRow(row); },
            report)) {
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
    if (!Run(
            ExemptionsSelection(filter), kExemptionTypes,
            [&exemptions](const RegisterRow& row) {
                exemptions[row.integer(0)] = ExemptionsFromRow(row);
            },
            report)) {
        return std::nullopt;
    }
    return exemptions;
}

bool ServerStayRegister::AttachExemptions(const StayFilter& filter, StayList& stays,
                                          const FailureReporter& report) {
    std::optional<ExemptionsById> exemptions;
    if (exemptionTable_) {
        exemptions.emplace();
        if (!connection_.Execute(
                ExemptionsSelection(filter), kExemptionTypes,
                [&exemptions](const RegisterRow& row) {
                    (*exemptions)[row.integer(0)] = ExemptionsFromRow(row);
                },
                report)) {
            return false;
        }
    }
    if (exemptions && !exemptions->empty()) {
        stays.SetExemptions(std::make_shared<const ExemptionsById>(std::move(*exemptions)));
    }
    return true;
}
