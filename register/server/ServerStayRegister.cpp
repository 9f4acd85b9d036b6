#include "register/server/ServerStayRegister.h"

#include "register/StoredValues.h"
#include "register/server/ServerSelection.h"
#include "register/server/StreamedTotals.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

using Type = RegisterValueType;

// Every change of a stay is announced here, with the stay's arrival date as YYYY-MM-DD.
constexpr const char* kChangesChannel = "tasvel_base";

constexpr const char* kStayColumns =
    "SELECT id,ref,nombre,llegada,salida,pax,precio,bruto,iva,total FROM base";
const ServerColumnTypes kStayTypes{Type::Integer, Type::Text, Type::Text, Type::Text, Type::Text,
                                   Type::Integer, Type::Real, Type::Real, Type::Real, Type::Real};

constexpr const char* kTotalsColumns =
    "SELECT count(id),sum(pax),round(coalesce(sum(bruto),0),2),"
    "round(coalesce(sum(iva),0),2),round(coalesce(sum(total),0),2) FROM base";
const ServerColumnTypes kTotalsTypes{Type::Integer, Type::Integer, Type::Real, Type::Real,
                                     Type::Real};

// A read of a whole million-stay register fetches this many rows per round trip.
constexpr std::size_t kSummaryPartRows = 20000;

// A change of stays that also tells the other desks the arrival date of each stay it touched:
// `change` ends in RETURNING llegada (and what else `returned` selects from it).
std::string AnnouncedChange(std::string_view change, std::string_view returned = {}) {
    std::string sql = "WITH changed AS (";
    sql += change;
    sql += ") SELECT ";
    sql += returned;
    sql += returned.empty() ? "" : ", ";
    sql += "pg_notify('";
    sql += kChangesChannel;
    sql += "', llegada::text) FROM changed";
    return sql;
}

QByteArray IdValue(RecordId id) {
    return QByteArray::number(static_cast<qlonglong>(id));
}

QByteArray DateValue(CalendarDate date) {
    return QByteArray::fromStdString(FormatIsoDate(date));
}

QByteArray AmountValue(double amount) {
    return QByteArray::fromStdString(FormatRegisterAmount(amount));
}

QByteArray AmountValue(Money amount) {
    return QByteArray::fromStdString(FormatRegisterAmount(amount));
}

// The selection's condition on table base: nothing for every stay.
ServerStatement Selection(std::string head, const StayFilter& filter) {
    ServerStatement statement{std::move(head), {}};
    AppendStaySelection(statement, filter, "base");
    return statement;
}

// The selected stays, in ascending id.
ServerStatement StaysSelection(const StayFilter& filter) {
    ServerStatement select = Selection(kStayColumns, filter);
    select.sql += " ORDER BY id";
    return select;
}

// Every stay in the order the server finds them on its disk, for a list put in id order here:
// read straight through the table instead of through the index of ids, the server gives them
// a fifth sooner, mostly in id order already.
ServerStatement EveryStayUnordered() {
    return Selection(kStayColumns, StayFilter::Every());
}

// One line of COPY's text format: values separated by tabs, a backslash, tab, newline or
// carriage return inside a text written as its escape.
void AppendCopyText(QByteArray& line, const QString& text) {
    for (const char byte : text.toUtf8()) {
        switch (byte) {
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += byte;
        }
    }
}

// The values of a stay in the order of its columns from ref to total ($1 to $9).
std::vector<QByteArray> StayValues(const StayRecord& stay) {
    return {stay.ref.toUtf8(),
            stay.nombre.toUtf8(),
            DateValue(stay.llegada),
            DateValue(stay.salida),
            QByteArray::number(stay.pax),
            AmountValue(static_cast<double>(stay.precio)),
            AmountValue(stay.bruto),
            AmountValue(stay.iva),
            AmountValue(stay.total)};
}

constexpr const char* kInsertColumns = "INSERT INTO base (ref,nombre,llegada,salida,pax,precio,"
                                       "bruto,iva,total";

// A column as the program makes it, and the types the program also works with (as
// PostgreSQL names them, without length or precision).
struct ExpectedColumn {
    std::string_view name;
    std::string_view made;
    std::initializer_list<std::string_view> accepted;
};

constexpr std::string_view kSaveKeyColumn = "clave_guardado";

const std::array<ExpectedColumn, 11> kExpectedColumns{{
    {"id", "bigint", {"bigint", "integer"}},
    {"ref", "text", {"text", "character varying", "character"}},
    {"nombre", "text", {"text", "character varying", "character"}},
    {"llegada", "date", {"date"}},
    {"salida", "date", {"date"}},
    {"pax", "integer", {"integer", "smallint", "bigint"}},
    {"precio", "numeric(9,2)", {"numeric"}},
    {"bruto", "numeric(14,2)", {"numeric"}},
    {"iva", "numeric(14,2)", {"numeric"}},
    {"total", "numeric(14,2)", {"numeric"}},
    {kSaveKeyColumn, "uuid", {"uuid"}},
}};

QByteArray CopyLines(std::span<const StayRecord> stays, bool withIds) {
    QByteArray lines;
    for (const StayRecord& stay : stays) {
        if (withIds) {
            lines += IdValue(stay.id) + '\t';
        }
        AppendCopyText(lines, stay.ref);
        lines += '\t';
        AppendCopyText(lines, stay.nombre);
        lines += '\t' + DateValue(stay.llegada) + '\t' + DateValue(stay.salida) + '\t' +
                 QByteArray::number(stay.pax) + '\t' +
                 AmountValue(static_cast<double>(stay.precio)) + '\t' + AmountValue(stay.bruto) +
                 '\t' + AmountValue(stay.iva) + '\t' + AmountValue(stay.total) + '\n';
    }
    return lines;
}

} // namespace

ServerStayRegister::ServerStayRegister() {
    connection_.SetReconnectedHandler([this] { Reconnected(); });
}

ServerStayRegister::~ServerStayRegister() {
    StopReconnecting();
}

bool ServerStayRegister::Open(const QString& connectionString) {
    openTried_ = true;
    return connection_.Open(connectionString);
}

void ServerStayRegister::Close() {
    // Nothing of the watching runs after the register is closed, not even what was queued.
    watcher_ = nullptr;
    reachWatcher_ = nullptr;
    StopReconnecting();
    // Its timers and notifiers go at once (none of them closes the register), and with them
    // whatever they had queued.
    events_.reset();
    retry_ = nullptr;
    attemptDeadline_ = nullptr;
    if (notifier_ != nullptr) {
        notifier_->setEnabled(false);
        notifier_.release()->deleteLater();
    }
    connection_.Close();
    outOfReach_ = false;
}

bool ServerStayRegister::PrepareStays(bool createMissing, const FailureReporter& report) {
    bool exists = false;
    if (!connection_.Execute(
            {"SELECT to_regclass('base') IS NOT NULL", {}}, {Type::Text},
            [&exists](const RegisterRow& row) { exists = row.text(0) == u"t"; }, report)) {
        return false;
    }
    if (exists) {
        if (!CheckColumns(report)) {
            return false;
        }
        if (createMissing) {
            KeepSaveKeys();
        }
        PrepareExemptions(createMissing);
        return true;
    }
    if (!createMissing) {
        if (report) {
            report(QStringLiteral("la base de datos del servidor no tiene la tabla base"));
        }
        return false;
    }
    // Only a role that may create tables gets here: the desks' own role finds the table made.
    // Desks starting together on an empty database would race to create it (two CREATE
    // TABLE IF NOT EXISTS at once fail with a duplicate key): one makes it, the others wait.
    const bool made =
        connection_.Execute({"BEGIN", {}}, report) &&
        connection_.Execute({"SELECT pg_advisory_xact_lock(hashtext('tasvel base'))", {}},
                            report) &&
        connection_.Execute({"CREATE TABLE IF NOT EXISTS base ("
                             "id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
                             "ref text, nombre text, llegada date NOT NULL, salida date NOT NULL,"
                             "pax integer NOT NULL, precio numeric(9,2) NOT NULL,"
                             "bruto numeric(14,2) NOT NULL, iva numeric(14,2) NOT NULL,"
                             "total numeric(14,2) NOT NULL, clave_guardado uuid)",
                             {}},
                            report) &&
        connection_.Execute({"CREATE UNIQUE INDEX IF NOT EXISTS base_clave_guardado ON base "
                             "(clave_guardado)",
                             {}},
                            report) &&
        connection_.Execute({"CREATE INDEX IF NOT EXISTS base_llegada ON base (llegada)", {}},
                            report) &&
        // The summary opens on the last departure: without it, a pass over the whole table.
        connection_.Execute({"CREATE INDEX IF NOT EXISTS base_salida ON base (salida)", {}},
                            report) &&
        connection_.Execute({"COMMIT", {}}, report);
    if (!made && connection_.InTransaction()) {
        connection_.Execute({"ROLLBACK", {}}, {});
    }
    // A desk that raced this one may have made the table first, as an earlier version did.
    if (!made || !CheckColumns(report)) {
        return false;
    }
    KeepSaveKeys();
    PrepareExemptions(true);
    return true;
}

bool ServerStayRegister::CheckColumns(const FailureReporter& report) {
    refusal_.clear();
    std::vector<std::array<QString, 2>> columns; // name, type without length or precision
    if (!connection_.Execute(
            {"SELECT attname, atttypid::regtype::text FROM pg_attribute "
             "WHERE attrelid = 'base'::regclass AND attnum > 0 "
             "AND NOT attisdropped",
             {}},
            {Type::Text, Type::Text},
            [&columns](const RegisterRow& row) {
                columns.push_back({row.text(0), row.text(1)});
            },
            report)) {
        return false;
    }
    QStringList faults;
    for (const ExpectedColumn& expected : kExpectedColumns) {
        const QString name = QString::fromLatin1(expected.name);
        const QString made = QString::fromLatin1(expected.made);
        const auto found = std::find_if(columns.begin(), columns.end(),
                                        [&](const auto& column) { return column[0] == name; });
        if (found == columns.end()) {
            // The save key's column is added later where it can be; stays work without it.
            if (expected.name != kSaveKeyColumn) {
                faults << QStringLiteral("falta la columna %1 (%2)").arg(name, made);
            }
            continue;
        }
        const QString type = (*found)[1];
        if (std::none_of(expected.accepted.begin(), expected.accepted.end(),
                         [&](std::string_view accepted) {
                             return type == QLatin1String(accepted.data(),
                                                          static_cast<qsizetype>(accepted.size()));
                         })) {
            faults << QStringLiteral("la columna %1 es de tipo %2 y debe ser %3")
                          .arg(name, type, made);
        }
    }
    if (faults.isEmpty()) {
        return true;
    }
    refusal_ = QStringLiteral("La tabla base del servidor no es como la hace el programa: %1. "
                              "No se usa este registro; no se ha escrito nada.")
                   .arg(faults.join(QStringLiteral("; ")));
    if (report) {
        report(refusal_);
    }
    return false;
}

void ServerStayRegister::KeepSaveKeys() {
    // The key's column and its unique index, made where missing when this role may alter the
    // table (its owner). Without them saves go on as earlier versions made them.
    const auto holdsKeys = [this] {
        bool unique = false;
        connection_.Execute(
            {"SELECT EXISTS (SELECT 1 FROM pg_index i JOIN pg_attribute a"
             " ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0]"
             " WHERE i.indrelid = 'base'::regclass AND i.indisunique AND i.indnatts = 1"
             " AND i.indpred IS NULL AND a.attname = 'clave_guardado')",
             {}},
            {Type::Text}, [&unique](const RegisterRow& row) { unique = row.text(0) == u"t"; }, {});
        return unique;
    };
    keepsSaveKeys_ = holdsKeys();
    if (keepsSaveKeys_) {
        return;
    }
    const bool added =
        connection_.Execute({"BEGIN", {}}, {}) &&
        connection_.Execute({"ALTER TABLE base ADD COLUMN IF NOT EXISTS clave_guardado uuid", {}},
                            {}) &&
        connection_.Execute({"CREATE UNIQUE INDEX IF NOT EXISTS base_clave_guardado ON base "
                             "(clave_guardado)",
                             {}},
                            {}) &&
        connection_.Execute({"COMMIT", {}}, {});
    if (!added && connection_.InTransaction()) {
        connection_.Execute({"ROLLBACK", {}}, {});
    }
    keepsSaveKeys_ = added && holdsKeys();
}

bool ServerStayRegister::Usable(const FailureReporter& report) const {
    if (refusal_.isEmpty()) {
        return true;
    }
    if (report) {
        report(refusal_);
    }
    return false;
}

bool ServerStayRegister::Run(const ServerStatement& statement, const ServerColumnTypes& types,
                             const std::function<void(const RegisterRow&)>& handler,
                             const FailureReporter& report) {
    if (!Usable(report)) {
        return false;
    }
    const bool ran = connection_.Execute(statement, types, handler, report);
    DeliverChangesSoon();
    NoteReach();
    return ran;
}

ArrivalList ServerStayRegister::ArrivalsOn(CalendarDate day, const FailureReporter& report) {
    ArrivalList arrivals;
    Run(
        {"SELECT id,ref,nombre,llegada,salida,pax,total FROM base WHERE llegada = $1 "
         "ORDER BY id",
         {DateValue(day)}},
        {Type::Integer, Type::Text, Type::Text, Type::Text, Type::Text, Type::Integer, Type::Real},
        [&arrivals](const RegisterRow& row) { arrivals.push_back(ArrivalRow::FromRow(row)); },
        report);
    return arrivals;
}

bool ServerStayRegister::Insert(const StayRecord& stay, const FailureReporter& report) {
    if (!stay.exemptions.Any()) {
        return InsertRow(stay, report);
    }
    return WithExemptions(
               [&] { return InsertRow(stay, report) ? SaveOutcome::Stored : SaveOutcome::Failed; },
               stay.exemptions, report) == SaveOutcome::Stored;
}

StayRegister::SaveOutcome ServerStayRegister::Save(const StayRecord& stay, const QUuid& key,
                                                   const FailureReporter& report) {
    if (!stay.exemptions.Any()) {
        return SaveRow(stay, key, report);
    }
    return WithExemptions([&] { return SaveRow(stay, key, report); }, stay.exemptions, report);
}

bool ServerStayRegister::InsertRow(const StayRecord& stay, const FailureReporter& report) {
    lastInserted_.reset();
    std::optional<RecordId> id;
    const bool stored = Run(
        {AnnouncedChange(std::string(kInsertColumns) +
                             ") VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9) RETURNING id,llegada",
                         "id"),
         StayValues(stay)},
        {Type::Integer}, [&id](const RegisterRow& row) { id = row.integer(0); }, report);
    lastInserted_ = id;
    return stored;
}

StayRegister::SaveOutcome ServerStayRegister::SaveRow(const StayRecord& stay, const QUuid& key,
                                                      const FailureReporter& report) {
    if (!keepsSaveKeys_ || key.isNull()) {
        return InsertRow(stay, report) ? SaveOutcome::Stored : SaveOutcome::Failed;
    }
    lastInserted_.reset();
    std::vector<QByteArray> values = StayValues(stay);
    const QByteArray keyValue = key.toByteArray(QUuid::WithoutBraces);
    values.push_back(keyValue);
    std::optional<RecordId> id;
    // A stay already stored under the key (by a save whose answer never came) is left alone,
    // without even taking a number from the id sequence.
    if (!Run(
            {AnnouncedChange(std::string(kInsertColumns) +
                                 ",clave_guardado) SELECT $1::text,$2::text,$3::date,$4::date,"
                                 "$5::integer,$6::numeric,$7::numeric,$8::numeric,$9::numeric,"
                                 "$10::uuid WHERE NOT EXISTS (SELECT FROM base WHERE"
                                 " clave_guardado = $10::uuid)"
                                 " ON CONFLICT (clave_guardado) DO NOTHING RETURNING id,llegada",
                             "id"),
             std::move(values)},
            {Type::Integer}, [&id](const RegisterRow& row) { id = row.integer(0); }, report)) {
        return SaveOutcome::Failed;
    }
    if (id) {
        lastInserted_ = id;
        return SaveOutcome::Stored;
    }
    return StoredUnderKey(stay, keyValue, report);
}

StayRegister::SaveOutcome ServerStayRegister::StoredUnderKey(const StayRecord& stay,
                                                             const QByteArray& key,
                                                             const FailureReporter& report) {
    // The key stands for one computed stay: the stay stored under it is this one only when
    // every value stored of it is the same, its exemptions too. Amounts are compared as the
    // table keeps them, in cents.
    std::vector<QByteArray> values = StayValues(stay);
    values.push_back(key);
    std::string sql = "SELECT b.id, b.ref IS NOT DISTINCT FROM $1::text"
                      " AND b.nombre IS NOT DISTINCT FROM $2::text AND b.llegada = $3::date"
                      " AND b.salida = $4::date AND b.pax = $5::integer"
                      " AND round(b.precio, 2) = round($6::numeric, 2)"
                      " AND round(b.bruto, 2) = round($7::numeric, 2)"
                      " AND round(b.iva, 2) = round($8::numeric, 2)"
                      " AND round(b.total, 2) = round($9::numeric, 2)";
    sql += exemptionTable_ ? ", " + ExemptionColumnList("e.", ", ") +
                                 " FROM base b LEFT JOIN exentos e ON e.id = b.id"
                           : std::string(" FROM base b");
    sql += " WHERE b.clave_guardado = $10::uuid";
    std::optional<RecordId> stored;
    bool same = false;
    QString fault;
    if (!Run(
            {std::move(sql), std::move(values)},
            {Type::Integer, Type::Text, Type::Integer, Type::Integer, Type::Integer, Type::Integer,
             Type::Text},
            [&](const RegisterRow& row) {
                stored = row.integer(0);
                const std::optional<StayExemptions> exemptions =
                    row.columnCount() > 2 ? ReadExemptionsRow(row, 2, *stored, fault)
                                          : std::optional(StayExemptions{});
                same = row.text(1) == u"t" && exemptions == stay.exemptions;
            },
            report) ||
        !EveryExemptionsRowRead(fault, report)) {
        return SaveOutcome::Failed;
    }
    if (!stored) {
        // Gone again since: nothing tells which stay the key was.
        if (report) {
            report(QStringLiteral("la estancia guardada con esta clave ya no está en el "
                                  "registro; no se ha guardado nada. Vuelva a calcular la "
                                  "estancia y guárdela."));
        }
        return SaveOutcome::Failed;
    }
    if (!same) {
        if (report) {
            report(QStringLiteral("Con esta clave de guardado ya está guardada otra estancia "
                                  "(id %1) con otros datos: esta no se ha guardado. Vuelva a "
                                  "calcular la estancia y guárdela.")
                       .arg(*stored));
        }
        return SaveOutcome::Failed;
    }
    lastInserted_ = stored;
    return SaveOutcome::AlreadyStored;
}

std::optional<RecordId> ServerStayRegister::LastInsertedId(const FailureReporter&) {
    return lastInserted_;
}

StayRead ServerStayRegister::Read(RecordId id, const FailureReporter& report) {
    StayRead read;
    read.read = Run(
        {std::string(kStayColumns) + " WHERE id = $1", {IdValue(id)}}, kStayTypes,
        [&read](const RegisterRow& row) { read.stay = StoredStay::FromRow(row); }, report);
    return read;
}

StoredBrutoIva ServerStayRegister::BrutoIva(RecordId id, const FailureReporter& report) {
    StoredBrutoIva amounts;
    Run(
        {"SELECT bruto, iva FROM base WHERE id = $1", {IdValue(id)}}, {Type::Real, Type::Real},
        [&amounts](const RegisterRow& row) {
            amounts.bruto = row.text(0);
            amounts.iva = row.text(1);
        },
        report);
    return amounts;
}

bool ServerStayRegister::UpdateNames(RecordId id, const QString& ref, const QString& nombre,
                                     const FailureReporter& report) {
    return Run({AnnouncedChange("UPDATE base SET ref = $1, nombre = $2 WHERE id = $3"
                                " RETURNING llegada"),
                {ref.toUtf8(), nombre.toUtf8(), IdValue(id)}},
               {}, {}, report);
}

std::optional<std::int64_t> ServerStayRegister::Delete(RecordId id, const FailureReporter& report) {
    if (!Run({AnnouncedChange("DELETE FROM base WHERE id = $1 RETURNING llegada"), {IdValue(id)}},
             {}, {}, report)) {
        return std::nullopt;
    }
    return connection_.LastRowCount();
}

StoredRangeEnd ServerStayRegister::ReadRangeEnd(RangeEnd end, const FailureReporter& report) {
    StoredRangeEnd stored;
    stored.read = Run({end == RangeEnd::FirstArrival ? "SELECT min(llegada) FROM base"
                                                     : "SELECT max(salida) FROM base",
                       {}},
                      {Type::Text}, stored.DateReader(), report);
    return stored;
}

std::optional<SummaryTotals> ServerStayRegister::Totals(const StayFilter& filter,
                                                        const FailureReporter& report) {
    std::optional<SummaryTotals> totals;
    Run(Selection(kTotalsColumns, filter), kTotalsTypes, SummaryTotalsFiller(totals), report);
    return totals;
}

bool ServerStayRegister::ReadStays(const StayFilter& filter, std::size_t partRows,
                                   const std::function<void(const StayList&)>& take,
                                   StayList& stays, const FailureReporter& report) {
    return connection_.ExecuteInParts(
        StaysSelection(filter), kStayTypes, partRows,
        [&stays](const RegisterRow& row) { stays.Append(row); },
        [&] {
            if (take) {
                take(stays);
                stays.Clear();
            }
        },
        report);
}

bool ServerStayRegister::ReadSummary(const StayFilter& filter, StaySummary& summary,
                                     const FailureReporter& report) {
    if (filter.everyStay) {
        ReserveForEveryStay(summary.stays);
    }
    // The totals are added up from the rows on the way, sparing the server a second pass over
    // them; it sums them itself only when a value is of no usual form.
    StreamedTotals streamed;
    const bool read = connection_.ExecuteInParts(
        filter.everyStay ? EveryStayUnordered() : StaysSelection(filter), kStayTypes,
        kSummaryPartRows,
        [&](const RegisterRow& row) {
            summary.stays.Append(row);
            streamed.Add(row);
        },
        {}, report);
    summary.stays.SortNearlyOrderedById();
    if (!read) {
        return false;
    }
    summary.totals = streamed.Totals();
    if (!summary.totals) {
        summary.totals = Totals(filter, report);
    }
    return summary.totals.has_value() && AttachExemptions(filter, summary.stays, report);
}

void ServerStayRegister::ReserveForEveryStay(StayList& stays) {
    // The server's estimate from its last statistics: none (-1) before the first.
    connection_.Execute(
        {"SELECT c.reltuples, (SELECT sum(s.avg_width) FROM pg_stats s"
         " WHERE s.schemaname = n.nspname AND s.tablename = c.relname"
         " AND s.attname IN ('ref', 'nombre'))"
         " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
         " WHERE c.oid = 'base'::regclass",
         {}},
        {Type::Real, Type::Integer},
        [&stays](const RegisterRow& row) {
            const double rows = row.real(0);
            if (rows > 0 && rows < 1e9) {
                const auto count = static_cast<std::size_t>(rows * 1.05);
                stays.Reserve(count, row.isNull(1)
                                         ? 0
                                         : count * static_cast<std::size_t>(
                                                       std::max<std::int64_t>(row.integer(1), 0)));
            }
        },
        {});
}

bool ServerStayRegister::InOnePicture(const std::function<bool()>& read,
                                      const FailureReporter& report) {
    if (!Usable(report)) {
        return false;
    }
    // Everything `read` reads comes from one picture of the register, whatever other desks
    // store meanwhile.
    if (!connection_.Execute({"BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", {}}, report)) {
        NoteReach();
        return false;
    }
    const bool ran = read();
    const bool ended =
        connection_.Execute({ran ? "COMMIT" : "ROLLBACK", {}}, ran ? report : FailureReporter{});
    DeliverChangesSoon();
    NoteReach();
    return ran && ended;
}

StaySummary ServerStayRegister::Summary(const StayFilter& filter, const FailureReporter& report) {
    StaySummary summary;
    summary.complete = InOnePicture([&] { return ReadSummary(filter, summary, report); }, report);
    return summary;
}

bool ServerStayRegister::StreamStays(const StayFilter& filter,
                                     const std::function<void(const StayList&)>& take,
                                     const FailureReporter& report) {
    StayList stays;
    bool readToTheEnd = false;
    const bool ran = InOnePicture(
        [&] {
            return readToTheEnd = AttachExemptions(filter, stays, report) &&
                                  ReadStays(filter, kStreamedRows, take, stays, report);
        },
        report);
    if (!readToTheEnd) {
        take(stays); // the last part always comes
    }
    return ran;
}

bool ServerStayRegister::BeginCopy(const FailureReporter& report) {
    copyKeptIds_ = false;
    // No lock on the table: the rows the copy stores are its own until it commits, and other
    // desks' saves go on meanwhile.
    return Usable(report) && connection_.Execute({"BEGIN", {}}, report);
}

std::optional<StayFigures> ServerStayRegister::CopyFiguresOf(CopyFigureScope scope,
                                                             const FailureReporter& report) {
    // Amounts in whole cents, summed exactly. The copy's own rows are those its transaction
    // wrote (xmin holds the low 32 bits of the transaction's id).
    std::string sql = "SELECT count(*), coalesce(sum(pax),0), coalesce(sum(round(bruto*100)),0),"
                      " coalesce(sum(round(iva*100)),0), coalesce(sum(round(total*100)),0)"
                      " FROM base";
    if (scope == CopyFigureScope::CopiedStays) {
        sql += " WHERE xmin::text::bigint = txid_current() % 4294967296";
    }
    std::optional<StayFigures> figures;
    if (!connection_.Execute(
            {sql, {}}, {Type::Integer, Type::Integer, Type::Integer, Type::Integer, Type::Integer},
            [&figures](const RegisterRow& row) {
                figures = StayFigures{row.integer(0), row.integer(1), row.integer(2),
                                      row.integer(3), row.integer(4)};
            },
            report)) {
        return std::nullopt;
    }
    return figures;
}

bool ServerStayRegister::StoreCopies(std::span<const StayRecord> stays, CopiedIds ids,
                                     const FailureReporter& report) {
    // Runs of stays without exemptions go in one COPY each; a stay with them is inserted on
    // its own, so its exemptions find the id it was given. The order is kept.
    std::size_t start = 0;
    while (start < stays.size()) {
        std::size_t end = start;
        while (end < stays.size() && !stays[end].exemptions.Any()) {
            ++end;
        }
        if (end > start && !CopyRows(stays.subspan(start, end - start), ids, report)) {
            return false;
        }
        if (end < stays.size() && !CopyExemptStay(stays[end], ids, report)) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool ServerStayRegister::CopyRows(std::span<const StayRecord> stays, CopiedIds ids,
                                  const FailureReporter& report) {
    const bool withIds = ids == CopiedIds::Keep;
    copyKeptIds_ = copyKeptIds_ || withIds;
    return connection_.CopyIn(
        {withIds ? "COPY base (id,ref,nombre,llegada,salida,pax,precio,bruto,iva,total) FROM STDIN"
                 : "COPY base (ref,nombre,llegada,salida,pax,precio,bruto,iva,total) FROM STDIN",
         {}},
        CopyLines(stays, withIds), report);
}

StayRegister::CopyEnding ServerStayRegister::EndCopy(bool commit, const FailureReporter& report) {
    if (!connection_.InTransaction() || !connection_.IsHealthy()) {
        // The connection was lost on the way and the server threw the copy away.
        if (commit && report) {
            report(QStringLiteral("la copia se interrumpió; no se ha guardado nada de ella"));
        }
        connection_.Execute({"ROLLBACK", {}}, {});
        return CopyEnding::Dropped;
    }
    commit = commit && !connection_.InFailedTransaction();
    if (commit && copyKeptIds_) {
        // Ids given by hand leave the key's sequence behind: the next stay saved would take an
        // id already used. It only ever moves on, past ids other desks took meanwhile too.
        commit = connection_.Execute({"SELECT setval(pg_get_serial_sequence('base', 'id'),"
                                      " greatest(nextval(pg_get_serial_sequence('base', 'id')),"
                                      " coalesce((SELECT max(id) FROM base), 0) + 1), false)",
                                      {}},
                                     report);
    }
    if (!commit) {
        connection_.Execute({"ROLLBACK", {}}, {});
        return CopyEnding::Dropped;
    }
    if (connection_.Execute({"COMMIT", {}}, report)) {
        return CopyEnding::Kept;
    }
    // The server refused the COMMIT and rolled back; or the connection broke while it
    // answered, and nobody here can tell which.
    return connection_.IsHealthy() ? CopyEnding::Dropped : CopyEnding::Unsure;
}

void ServerStayRegister::WatchChanges(ChangeWatcher changed) {
    watcher_ = std::move(changed);
    if (watcher_ && connection_.Listen(kChangesChannel, {})) {
        WatchSocket();
    }
}

void ServerStayRegister::WatchSocket() {
    if (notifier_ != nullptr) {
        // This may run inside the old notifier's own signal.
        notifier_->setEnabled(false);
        notifier_.release()->deleteLater();
    }
    const int socket = connection_.Socket();
    if ((!watcher_ && !reachWatcher_) || socket < 0) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { DeliverChanges(); });
}

void ServerStayRegister::DeliverChangesSoon() {
    // Notifications that arrived while a statement ran were read with its answer: the socket
    // will not tell of them again.
    // Queued on the register's own object, gone as soon as the register is closed.
    if (notifier_ != nullptr) {
        QTimer::singleShot(0, &Events(), [this] { DeliverChanges(); });
    }
}

void ServerStayRegister::DeliverChanges() {
    const std::vector<QString> payloads = connection_.TakeNotifications();
    if (!connection_.IsHealthy() && notifier_ != nullptr) {
        // A lost connection leaves its socket readable for ever; the connection made again
        // is watched instead.
        notifier_->setEnabled(false);
    }
    for (const QString& payload : payloads) {
        if (watcher_) {
            watcher_(ParseIsoDate(payload.toStdString()));
        }
    }
    NoteReach();
}

void ServerStayRegister::WatchReach(ReachWatcher reached) {
    reachWatcher_ = std::move(reached);
    if (!reachWatcher_) {
        StopReconnecting();
        return;
    }
    if (connection_.IsOpen()) {
        WatchSocket();
        NoteReach();
    } else if (openTried_) {
        // Not reached at the start: tried again until it is.
        outOfReach_ = true;
        retryDelayMs_ = kFirstRetryMs;
        RetrySoon();
    }
}

QObject& ServerStayRegister::Events() {
    if (events_ == nullptr) {
        events_ = std::make_unique<QObject>();
        retry_ = new QTimer(events_.get());
        retry_->setSingleShot(true);
        QObject::connect(retry_, &QTimer::timeout, events_.get(), [this] { TryToReconnect(); });
        attemptDeadline_ = new QTimer(events_.get());
        attemptDeadline_->setSingleShot(true);
        QObject::connect(attemptDeadline_, &QTimer::timeout, events_.get(), [this] {
            // An attempt that hangs (a server that accepts and never answers) is given up.
            StopReconnecting();
            RetrySoon();
        });
    }
    return *events_;
}

void ServerStayRegister::NoteReach() {
    if (!reachWatcher_ || outOfReach_ || !connection_.IsOpen() || connection_.IsHealthy()) {
        return;
    }
    outOfReach_ = true;
    retryDelayMs_ = kFirstRetryMs;
    TellReach(false);
    RetrySoon();
}

void ServerStayRegister::RetrySoon() {
    Events();
    retry_->start(retryDelayMs_);
    retryDelayMs_ = std::min(retryDelayMs_ * 2, kLongestRetryMs);
}

void ServerStayRegister::TryToReconnect() {
    if (connection_.IsHealthy()) {
        Reconnected(); // a statement made the connection again meanwhile
        return;
    }
    // The attempt is given as long as libpq's own connect_timeout gives one, and a little more.
    attemptDeadline_->start(15000);
    FollowReconnecting(connection_.StartReconnecting());
}

void ServerStayRegister::FollowReconnecting(ServerConnection::Reconnecting state) {
    using Reconnecting = ServerConnection::Reconnecting;
    if (reconnecting_ != nullptr) {
        // This may run inside that notifier's own signal.
        reconnecting_->setEnabled(false);
        reconnecting_->deleteLater();
        reconnecting_ = nullptr;
    }
    switch (state) {
    case Reconnecting::Ready:
        return; // Reconnected() ran when the connection was made
    case Reconnecting::Failed:
        StopReconnecting();
        RetrySoon();
        return;
    case Reconnecting::WaitToRead:
    case Reconnecting::WaitToWrite:
        break;
    }
    reconnecting_ = new QSocketNotifier(connection_.ReconnectingSocket(),
                                        state == Reconnecting::WaitToRead ? QSocketNotifier::Read
                                                                          : QSocketNotifier::Write,
                                        &Events());
    QObject::connect(reconnecting_, &QSocketNotifier::activated, reconnecting_,
                     [this] { FollowReconnecting(connection_.ContinueReconnecting()); });
}

void ServerStayRegister::StopReconnecting() {
    if (reconnecting_ != nullptr) {
        reconnecting_->setEnabled(false);
        reconnecting_->deleteLater();
        reconnecting_ = nullptr;
    }
    if (attemptDeadline_ != nullptr) {
        attemptDeadline_->stop();
    }
    connection_.AbandonReconnecting();
}

void ServerStayRegister::Reconnected() {
    // Made again by the background attempt or by a statement's own: the old attempt, if any,
    // goes, and the new socket is watched.
    StopReconnecting();
    if (retry_ != nullptr) {
        retry_->stop();
    }
    WatchSocket();
    if (outOfReach_) {
        outOfReach_ = false;
        retryDelayMs_ = kFirstRetryMs;
        TellReach(true);
    }
}

void ServerStayRegister::TellReach(bool reached) {
    // From the event loop: the watcher may run statements, which it must not do inside one.
    QTimer::singleShot(0, &Events(), [this, reached] {
        if (reachWatcher_) {
            reachWatcher_(reached);
        }
    });
}
