// copy: moves a register from a file to a database server or back, every stay with its id.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "register/StayRegister.h"

#include <string>
#include <vector>

namespace {

constexpr std::string_view kCopyUsage =
    "Uso: tasvel-cli copy ORIGEN DESTINO [--append]\n"
    "\n"
    "Copia todas las estancias del registro ORIGEN al registro DESTINO, cada una con su\n"
    "número, y escribe cuántas ha copiado. Cada registro es la ruta de un archivo o la\n"
    "conexión de un servidor PostgreSQL (\"service=recepcion\", \"host=... dbname=...\" o\n"
    "\"postgresql://...\"). Un destino que no existe se crea. Un destino que ya tiene\n"
    "estancias se rechaza, salvo con --append. Después comprueba que el destino tiene las\n"
    "mismas estancias y las mismas sumas; si algo falla no se copia nada.\n"
    "\n"
    "  --append   añade las estancias a las que ya tiene el destino, con números nuevos\n";

// A summary's amount ("1.234,50 €") in cents.
long long CentsOf(QString text) {
    text.remove(QStringLiteral(" €")).remove(u'.').replace(u',', u'.');
    return qRound64(text.toDouble() * 100);
}

// A summary's count ("7"; empty for none).
long long CountOf(const QString& text) {
    return text.toLongLong();
}

struct Counted {
    long long stays = 0;
    long long persons = 0;
    long long bruto = 0;
    long long iva = 0;
    long long total = 0;

    static Counted Of(const SummaryTotals& totals) {
        return {CountOf(totals.registros), CountOf(totals.personas), CentsOf(totals.bruto),
                CentsOf(totals.iva), CentsOf(totals.total)};
    }
    bool operator==(const Counted&) const = default;
    Counted operator+(const Counted& other) const {
        return {stays + other.stays, persons + other.persons, bruto + other.bruto,
                iva + other.iva, total + other.total};
    }
};

// The stays of a part read from the origin, as the target stores them; false, with the reason,
// for a stay whose dates or persons the target could not hold.
bool ToRecords(const StayList& part, std::vector<StayRecord>& records, QString& failure) {
    records.clear();
    for (std::size_t row = 0; row < part.RowCount(); ++row) {
        const StayList::Values values = part.RowValues(row);
        const std::optional<RecordId> id = part.IdOf(row);
        if (!id || !values.llegada || !values.salida || !values.pax) {
            failure = QStringLiteral("la estancia %1 no tiene número, fechas o personas válidos")
                          .arg(part.CellText(row, StayColumns::Id));
            return false;
        }
        StayRecord record;
        record.id = *id;
        record.ref = part.CellText(row, StayColumns::Ref);
        record.nombre = part.CellText(row, StayColumns::Nombre);
        record.llegada = *values.llegada;
        record.salida = *values.salida;
        record.pax = *values.pax;
        record.precio = static_cast<float>(values.precio);
        record.bruto = values.bruto;
        record.iva = values.iva;
        record.total = values.total;
        records.push_back(std::move(record));
    }
    return true;
}

std::optional<Counted> CountAll(StayRegister& stays, QString& failure) {
    const std::optional<SummaryTotals> totals = stays.Totals(StayFilter::Every(), KeepFailure(failure));
    return totals ? std::optional<Counted>(Counted::Of(*totals)) : std::nullopt;
}

// Copies every stay in one transaction of the target; the number copied, none on failure.
std::optional<long long> CopyStays(StayRegister& from, StayRegister& to,
                                   StayRegister::CopiedIds ids, QString& failure) {
    if (!to.BeginCopy(KeepFailure(failure))) {
        return std::nullopt;
    }
    long long copied = 0;
    bool stored = true;
    std::vector<StayRecord> records;
    const bool read = from.StreamStays(
        StayFilter::Every(),
        [&](const StayList& part) {
            if (!stored) {
                return;
            }
            stored = ToRecords(part, records, failure) &&
                     to.StoreCopies(records, ids, KeepFailure(failure));
            copied += static_cast<long long>(records.size());
        },
        KeepFailure(failure));
    const bool keep = read && stored;
    if (!to.EndCopy(keep, KeepFailure(failure)) || !keep) {
        return std::nullopt;
    }
    return copied;
}

} // namespace

int RunCopyCommand(CliArguments& arguments) {
    if (AnswerHelp(arguments, kCopyUsage)) {
        return kExitOk;
    }
    const bool append = arguments.TakeFlag("--append");
    const std::vector<std::string> places = arguments.TakePositionals();
    if (!arguments.HasError() && places.size() != 2) {
        arguments.SetError(places.size() < 2 ? "faltan el origen y el destino"
                                             : "argumento de más: " + places[2]);
    }
    if (arguments.HasError()) {
        return UsageError("copy", arguments.Error(), kCopyUsage);
    }
    QString failure;
    const std::unique_ptr<StayRegister> from =
        OpenRegister(QString::fromUtf8(places[0]), false, failure);
    if (!from) {
        return CommandFailure("copy", QStringLiteral("origen: ") + failure);
    }
    const std::unique_ptr<StayRegister> to = OpenRegister(QString::fromUtf8(places[1]), true, failure);
    if (!to) {
        return CommandFailure("copy", QStringLiteral("destino: ") + failure);
    }
    const std::optional<Counted> before = CountAll(*to, failure);
    const std::optional<Counted> origin = CountAll(*from, failure);
    if (!before || !origin) {
        return CommandFailure("copy", failure);
    }
    if (before->stays != 0 && !append) {
        return CommandFailure(
            "copy", QStringLiteral("el destino ya tiene %1 estancias; con --append se añaden "
                                   "con números nuevos (no se ha copiado nada)")
                        .arg(before->stays));
    }
    const std::optional<long long> copied = CopyStays(
        *from, *to, append ? StayRegister::CopiedIds::New : StayRegister::CopiedIds::Keep, failure);
    if (!copied) {
        return CommandFailure("copy", failure + QStringLiteral(" (no se ha copiado nada)"));
    }
    const std::optional<Counted> after = CountAll(*to, failure);
    if (!after) {
        return CommandFailure("copy", failure);
    }
    if (!(*after == *before + *origin) || *copied != origin->stays) {
        return CommandFailure("copy", QStringLiteral("las cuentas no cuadran tras la copia: el "
                                                     "destino tiene %1 estancias, se esperaban %2")
                                          .arg(after->stays)
                                          .arg(before->stays + origin->stays));
    }
    PrintText(stdout, "copiadas " + std::to_string(*copied) + " estancias\n");
    return kExitOk;
}
