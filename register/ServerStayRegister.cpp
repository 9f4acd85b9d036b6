#include "register/ServerStayRegister.h"

#include "register/RegisterStatements.h"
#include "register/StoredDate.h"
#include "register/StreamedTotals.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <string>

namespace {

using Type = RegisterValueType;

// Every change of a stay is announced here, with the stay's arrival date as YYYY-MM-DD.
constexpr const char* kChangesChannel = "tasvel_base";

constexpr const char* kStayColumns =
    "SELECT id,ref,nombre,llegada,salida,pax,precio,bruto,iva,total FROM base";
const ServerColumnTypes kStayTypes{Type::Integer, Type::Text, Type::Text,    Type::Text,
                                   Type::Text,    Type::Integer, Type::Real, Type::Real,
                                   Type::Real,    Type::Real};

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

// The selection's condition: nothing for every stay, else the arrival range and, when a name
// is given, the name containing it ("%" and "_" as wildcards, a backslash as itself).
ServerStatement Selection(std::string head, const StayFilter& filter) {
    ServerStatement statement{std::move(head), {}};
    if (filter.everyStay) {
        return statement;
    }
    statement.sql += " WHERE llegada BETWEEN $1 AND $2";
    statement.values = {DateValue(filter.from), DateValue(filter.to)};
    if (!filter.name.isEmpty()) {
        statement.sql += " AND nombre ILIKE $3 ESCAPE ''";
        statement.values.push_back((u'%' + filter.name + u'%').toUtf8());
    }
    return statement;
}

// The selected stays, in ascending id.
ServerStatement StaysSelection(const StayFilter& filter) {
    ServerStatement select = Selection(kStayColumns, filter);
    select.sql += " ORDER BY id";
    return select;
}

// One line of COPY's text format: values separated by tabs, a backslash, tab, newline or
// carriage return inside a text written as its escape.
void AppendCopyText(QByteArray& line, const QString& text) {
    for (const char byte : text.toUtf8()) {
        switch (byte) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += byte;
        }
    }
}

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
    connection_.SetReconnectedHandler([this] { WatchSocket(); });
}

ServerStayRegister::~ServerStayRegister() = default;

bool ServerStayRegister::Open(const QString& connectionString) {
    return connection_.Open(connectionString);
}

void ServerStayRegister::Close() {
    if (notifier_ != nullptr) {
        notifier_->setEnabled(false);
        notifier_.release()->deleteLater();
    }
    connection_.Close();
}

bool ServerStayRegister::PrepareStays(bool createMissing, const FailureReporter& report) {
    bool exists = false;
    if (!connection_.Execute({"SELECT to_regclass('base') IS NOT NULL", {}}, {Type::Text},
                             [&exists](const RegisterRow& row) { exists = row.text(0) == u"t"; },
                             report)) {
        return false;
    }
    if (exists) {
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
        connection_.Execute(
            {"CREATE TABLE IF NOT EXISTS base ("
             "id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
             "ref text, nombre text, llegada date NOT NULL, salida date NOT NULL,"
             "pax integer NOT NULL, precio numeric(9,2) NOT NULL,"
             "bruto numeric(14,2) NOT NULL, iva numeric(14,2) NOT NULL,"
             "total numeric(14,2) NOT NULL)",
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
    return made;
}

bool ServerStayRegister::Run(const ServerStatement& statement, const ServerColumnTypes& types,
                             const std::function<void(const RegisterRow&)>& handler,
                             const FailureReporter& report) {
    const bool ran = connection_.Execute(statement, types, handler, report);
    DeliverChangesSoon();
    return ran;
}

ArrivalList ServerStayRegister::ArrivalsOn(CalendarDate day, const FailureReporter& report) {
    ArrivalList arrivals;
    Run({"SELECT id,ref,nombre,llegada,salida,pax,total FROM base WHERE llegada = $1 "
         "ORDER BY id",
         {DateValue(day)}},
        {Type::Integer, Type::Text, Type::Text, Type::Text, Type::Text, Type::Integer,
         Type::Real},
        [&arrivals](const RegisterRow& row) { arrivals.push_back(ArrivalRow::FromRow(row)); },
        report);
    return arrivals;
}

bool ServerStayRegister::Insert(const StayRecord& stay, const FailureReporter& report) {
    lastInserted_.reset();
    std::optional<RecordId> id;
    const bool stored = Run(
        {AnnouncedChange("INSERT INTO base (ref,nombre,llegada,salida,pax,precio,bruto,iva,total)"
                         " VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9) RETURNING id,llegada",
                         "id"),
         {stay.ref.toUtf8(), stay.nombre.toUtf8(), DateValue(stay.llegada),
          DateValue(stay.salida), QByteArray::number(stay.pax),
          AmountValue(static_cast<double>(stay.precio)), AmountValue(stay.bruto),
          AmountValue(stay.iva), AmountValue(stay.total)}},
        {Type::Integer}, [&id](const RegisterRow& row) { id = row.integer(0); }, report);
    lastInserted_ = id;
    return stored;
}

std::optional<RecordId> ServerStayRegister::LastInsertedId(const FailureReporter&) {
    return lastInserted_;
}

StayRead ServerStayRegister::Read(RecordId id, const FailureReporter& report) {
    StayRead read;
    read.read = Run({std::string(kStayColumns) + " WHERE id = $1", {IdValue(id)}}, kStayTypes,
                    [&read](const RegisterRow& row) { read.stay = StoredStay::FromRow(row); },
                    report);
    return read;
}

StoredBrutoIva ServerStayRegister::BrutoIva(RecordId id, const FailureReporter& report) {
    StoredBrutoIva amounts;
    Run({"SELECT bruto, iva FROM base WHERE id = $1", {IdValue(id)}}, {Type::Real, Type::Real},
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
    if (!Run({AnnouncedChange("DELETE FROM base WHERE id = $1 RETURNING llegada"),
              {IdValue(id)}},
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
                      {Type::Text},
                      [&stored](const RegisterRow& row) {
                          if (!row.isNull(0)) {
                              stored.date = ReadStoredDate(row.text(0));
                          }
                      },
                      report);
    return stored;
}

std::optional<SummaryTotals> ServerStayRegister::Totals(const StayFilter& filter,
                                                        const FailureReporter& report) {
    std::optional<SummaryTotals> totals;
    Run(Selection(kTotalsColumns, filter), kTotalsTypes,
        [&totals](const RegisterRow& row) { totals = SummaryTotals::FromRow(row); }, report);
    return totals;
}

bool ServerStayRegister::ReadStays(const StayFilter& filter, std::size_t partRows,
                                   const std::function<void(const StayList&)>& take,
                                   StayList& stays, const FailureReporter& report) {
    return connection_.ExecuteInParts(
        StaysSelection(filter), kStayTypes, partRows, [&stays](const RegisterRow& row) { stays.Append(row); },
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
    if (!connection_.ExecuteInParts(StaysSelection(filter), kStayTypes, kSummaryPartRows,
                                    [&](const RegisterRow& row) {
                                        summary.stays.Append(row);
                                        streamed.Add(row);
                                    },
                                    {}, report)) {
        return false;
    }
    summary.totals = streamed.Totals();
    if (!summary.totals) {
        summary.totals = Totals(filter, report);
    }
    return summary.totals.has_value();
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
                stays.Reserve(count, row.isNull(1) ? 0 : count * static_cast<std::size_t>(
                                                                  std::max<std::int64_t>(row.integer(1), 0)));
            }
        },
        {});
}

bool ServerStayRegister::InOnePicture(const std::function<bool()>& read,
                                      const FailureReporter& report) {
    // Everything `read` reads comes from one picture of the register, whatever other desks
    // store meanwhile.
    if (!connection_.Execute({"BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", {}}, report)) {
        return false;
    }
    const bool ran = read();
    const bool ended =
        connection_.Execute({ran ? "COMMIT" : "ROLLBACK", {}}, ran ? report : FailureReporter{});
    DeliverChangesSoon();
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
        [&] { return readToTheEnd = ReadStays(filter, kStreamedRows, take, stays, report); },
        report);
    if (!readToTheEnd) {
        take(stays); // the last part always comes
    }
    return ran;
}

bool ServerStayRegister::BeginCopy(const FailureReporter& report) {
    copyKeptIds_ = false;
    return connection_.Execute({"BEGIN", {}}, report) &&
           connection_.Execute({"LOCK TABLE base IN SHARE ROW EXCLUSIVE MODE", {}}, report);
}

bool ServerStayRegister::StoreCopies(std::span<const StayRecord> stays, CopiedIds ids,
                                     const FailureReporter& report) {
    const bool withIds = ids == CopiedIds::Keep;
    copyKeptIds_ = copyKeptIds_ || withIds;
    return connection_.CopyIn(
        {withIds ? "COPY base (id,ref,nombre,llegada,salida,pax,precio,bruto,iva,total) FROM STDIN"
                 : "COPY base (ref,nombre,llegada,salida,pax,precio,bruto,iva,total) FROM STDIN",
         {}},
        CopyLines(stays, withIds), report);
}

bool ServerStayRegister::EndCopy(bool commit, const FailureReporter& report) {
    if (!connection_.InTransaction()) {
        // The connection was lost on the way and the server threw the copy away.
        if (commit && report) {
            report(QStringLiteral("la copia se interrumpió; no se ha guardado nada de ella"));
        }
        return !commit;
    }
    bool sequenceMoved = true;
    if (commit && copyKeptIds_) {
        // Ids given by hand leave the key's sequence behind: the next stay saved would take an
        // id already used.
        sequenceMoved = connection_.Execute(
            {"SELECT setval(pg_get_serial_sequence('base', 'id'),"
             " coalesce((SELECT max(id) FROM base), 0) + 1, false)",
             {}},
            report);
    }
    commit = commit && sequenceMoved;
    const bool ended =
        connection_.Execute({commit ? "COMMIT" : "ROLLBACK", {}}, commit ? report : FailureReporter{});
    return sequenceMoved && ended;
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
    if (!watcher_ || socket < 0) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { DeliverChanges(); });
}

void ServerStayRegister::DeliverChangesSoon() {
    // Notifications that arrived while a statement ran were read with its answer: the socket
    // will not tell of them again.
    if (notifier_ != nullptr) {
        QTimer::singleShot(0, notifier_.get(), [this] { DeliverChanges(); });
    }
}

void ServerStayRegister::DeliverChanges() {
    const std::vector<QString> payloads = connection_.TakeNotifications();
    if (!connection_.IsHealthy() && notifier_ != nullptr) {
        // A lost connection leaves its socket readable for ever; the next statement connects
        // again and watches the new one.
        notifier_->setEnabled(false);
    }
    for (const QString& payload : payloads) {
        if (watcher_) {
            watcher_(ParseIsoDate(payload.toStdString()));
        }
    }
}
