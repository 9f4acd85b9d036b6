// copy: moves a register from a file to a database server or back, every stay with its id.
#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "cli/RegisterOpening.h"
#include "core/Money.h"
#include "register/StayRegister.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// The figures the stays of a part will have once stored.
void AddFigures(std::span<const StayRecord> records, StayFigures& figures) {
    for (const StayRecord& record : records) {
        ++figures.stays;
        figures.persons += record.pax;
        figures.bruto += record.bruto.Cents();
        figures.iva += record.iva.Cents();
        figures.total += record.total.Cents();
    }
}

QString CentsText(std::int64_t cents) {
    const std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    return QStringLiteral("%1%2,%3 €")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// The first figure in which what the target holds of the copy differs from what was sent;
// none when they all agree.
std::optional<QString> FigureThatDiffers(const StayFigures& stored, const StayFigures& sent) {
    struct Figure {
        const char* name;
        std::int64_t StayFigures::*value;
        bool amount;
    };
    static constexpr Figure kFigures[] = {
        {"estancias", &StayFigures::stays, false}, {"personas", &StayFigures::persons, false},
        {"bruto", &StayFigures::bruto, true},      {"IVA", &StayFigures::iva, true},
        {"total", &StayFigures::total, true},
    };
    for (const Figure& figure : kFigures) {
        const std::int64_t have = stored.*figure.value;
        const std::int64_t want = sent.*figure.value;
        if (have != want) {
            const auto text = [&](std::int64_t value) {
                return figure.amount ? CentsText(value) : QString::number(value);
            };
            return QStringLiteral("%1: el destino tiene %2, se copiaron %3")
                .arg(QLatin1String(figure.name), text(have), text(want));
        }
    }
    return std::nullopt;
}

// The stays of a part read from the origin, as the target stores them; false, with the reason,
// for a stay whose dates or persons the target could not hold, then for one with an amount
// that cannot be stored as a number of cents.
bool ToRecords(const StayList& part, std::vector<StayRecord>& records, QString& failure) {
    records.clear();
    std::optional<RecordId> unstorableAmount;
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
        const std::optional<Money> bruto = Money::FromStored(values.bruto);
        const std::optional<Money> iva = Money::FromStored(values.iva);
        const std::optional<Money> total = Money::FromStored(values.total);
        if (!bruto || !iva || !total) {
            unstorableAmount = unstorableAmount.value_or(record.id);
        } else {
            record.bruto = *bruto;
            record.iva = *iva;
            record.total = *total;
        }
        if (values.exemptions != nullptr) {
            record.exemptions = *values.exemptions;
        }
        records.push_back(std::move(record));
    }
    if (unstorableAmount) {
        failure = QStringLiteral("la estancia %1 tiene un importe que no es un número que se "
                                 "pueda guardar")
                      .arg(*unstorableAmount);
        return false;
    }
    return true;
}

// How a copy ended, and why when it did not keep the stays.
struct CopyResult {
    StayRegister::CopyEnding ending = StayRegister::CopyEnding::Dropped;
    long long copied = 0;
    QString failure;
};

// Copies every stay in one transaction of the target: the target is checked for stays and the
// copy's figures compared with what was sent, both inside it, and it commits only when they
// agree.
CopyResult CopyStays(StayRegister& from, StayRegister& to, bool append) {
    CopyResult result;
    QString& failure = result.failure;
    if (!to.BeginCopy(KeepFailure(failure))) {
        return result;
    }
    const auto drop = [&] {
        to.EndCopy(false, {});
        return result;
    };
    const std::optional<StayFigures> before =
        to.CopyFiguresOf(StayRegister::CopyFigureScope::EveryStay, KeepFailure(failure));
    if (!before) {
        return drop();
    }
    if (before->stays != 0 && !append) {
        failure = QStringLiteral("el destino ya tiene %1 estancias; con --append se añaden con "
                                 "números nuevos")
                      .arg(before->stays);
        return drop();
    }
    const StayRegister::CopiedIds ids =
        append ? StayRegister::CopiedIds::New : StayRegister::CopiedIds::Keep;
    StayFigures sent;
    bool stored = true;
    std::vector<StayRecord> records;
    const bool read = from.StreamStays(
        StayFilter::Every(),
        [&](const StayList& part) {
            if (stored && ToRecords(part, records, failure)) {
                AddFigures(records, sent);
                stored = to.StoreCopies(records, ids, KeepFailure(failure));
            } else {
                stored = false;
            }
        },
        KeepFailure(failure));
    if (!read || !stored) {
        return drop();
    }
    const std::optional<StayFigures> copied =
        to.CopyFiguresOf(StayRegister::CopyFigureScope::CopiedStays, KeepFailure(failure));
    if (!copied) {
        return drop();
    }
    if (const std::optional<QString> differs = FigureThatDiffers(*copied, sent)) {
        failure = QStringLiteral("las cuentas no cuadran tras la copia, en ") + *differs;
        return drop();
    }
    result.copied = sent.stays;
    result.ending = to.EndCopy(true, KeepFailure(failure));
    return result;
}

} // namespace

int RunCopyCommand(const CommandInput& input) {
    const std::vector<std::string>& places = input.Arguments();
    QString failure;
    const std::unique_ptr<StayRegister> from =
        OpenRegister(QString::fromUtf8(places[0]), false, failure);
    if (!from) {
        return input.Failure(QStringLiteral("origen: ") + failure);
    }
    const std::unique_ptr<StayRegister> to =
        OpenRegister(QString::fromUtf8(places[1]), true, failure);
    if (!to) {
        return input.Failure(QStringLiteral("destino: ") + failure);
    }
    const CopyResult copy = CopyStays(*from, *to, input.IsSet("append"));
    switch (copy.ending) {
    case StayRegister::CopyEnding::Kept:
        break;
    case StayRegister::CopyEnding::Dropped:
        return input.Failure(copy.failure + QStringLiteral(" (no se ha copiado nada)"));
    case StayRegister::CopyEnding::Unsure:
        return input.Failure(
            copy.failure +
            QStringLiteral(" (se perdió la conexión mientras el destino confirmaba la "
                           "copia: puede que se haya guardado entera o nada; "
                           "compruebe el destino con \"tasvel-cli totals\" antes de "
                           "repetirla)"));
    }
    PrintText(stdout, "copiadas " + std::to_string(copy.copied) + " estancias\n");
    return kExitOk;
}
