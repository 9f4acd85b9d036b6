#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/StaySelection.h"
#include "cli/printing/PrintTarget.h"
#include "cli/printing/PrintingCommands.h"
#include "cli/printing/StayListListing.h"
#include "core/Clock.h"
#include "printing/RegisterListing.h"
#include "register/StayRegister.h"
#include "settings/SettingsReaders.h"

#include <QDate>

namespace {

constexpr std::string_view kListingUsage =
    "Uso: tasvel-cli listing [--db RUTA] [--from FECHA] [--to FECHA] [--name TEXTO]\n"
    "                        [--pdf ARCHIVO]\n"
    "\n"
    "Imprime el listado del registro (\"Listado\"), el mismo que \"Imprimir Listado\" en\n"
    "Resumen: el establecimiento, la hora, las fechas de llegada, los totales y una línea por\n"
    "estancia con las celdas de la lista.\n"
    "\n"
    "  --db RUTA      el registro (por omisión datos.nxd en el directorio actual); tiene\n"
    "                 que existir\n"
    "  --from FECHA   llegadas desde esa fecha (incluida); sin ella, desde la primera\n"
    "                 llegada del registro, como \"Desde\" al abrir Resumen\n"
    "  --to FECHA     llegadas hasta esa fecha (incluida); sin ella, hasta la última salida\n"
    "                 del registro, como \"Hasta\" al abrir Resumen\n"
    "  --name TEXTO   nombres que contienen TEXTO (sin distinguir mayúsculas ASCII;\n"
    "                 \"%\" y \"_\" son comodines, como en Resumen)\n"
    "  --pdf ARCHIVO  escribe el listado en ese archivo PDF (A4) en vez de imprimirlo en la\n"
    "                 impresora predeterminada\n"
    "  Las fechas se escriben AAAA-MM-DD o DD/MM/AAAA. Sin --from, --to ni --name van todas\n"
    "  las estancias, como al abrir Resumen; con alguna, las que \"Filtrar\" mostraría. Un\n"
    "  registro vacío lleva la fecha de hoy. Sale con 1, sin imprimir nada, si no hay\n"
    "  impresora predeterminada.\n";

int ListingUsageError(const std::string& message) {
    return UsageError("listing", message, kListingUsage);
}

// The date a picker of the summary opens on: the stored date at that end of the range, or
// today when there is none it can show.
std::optional<CalendarDate> OpeningPickerDate(StayRegister& stays, RangeEnd end, QString& failure) {
    const StoredRangeEnd opening = SummaryOpeningDate(stays, end, KeepFailure(failure));
    if (!opening.read) {
        return std::nullopt;
    }
    if (!opening.date) {
        return Today();
    }
    return MakeDate(opening.date->year(), static_cast<unsigned>(opening.date->month()),
                    static_cast<unsigned>(opening.date->day()));
}

// What the summary shows: with no filter every stay and their totals, as it opens; with one,
// what "Filtrar" gives for the pickers' dates and the name.
class ListedStays {
  public:
    ListedStays(StayRegister& stays, const StaySelection& asked) : stays_(stays), asked_(asked) {}

    bool Read() {
        const std::optional<CalendarDate> from =
            asked_.from ? asked_.from : OpeningPickerDate(stays_, RangeEnd::FirstArrival, failure_);
        if (!from) {
            return false;
        }
        const std::optional<CalendarDate> to =
            asked_.to ? asked_.to : OpeningPickerDate(stays_, RangeEnd::LastDeparture, failure_);
        if (!to) {
            return false;
        }
        from_ = *from;
        to_ = *to;
        StaySelection selection = asked_;
        if (selection.IsFiltered()) {
            selection.from = from_;
            selection.to = to_;
        }
        summary_ = stays_.Summary(selection.Filter(), KeepFailure(failure_));
        return summary_.complete;
    }

    StayListListing Listing() const {
        return {summary_.stays, summary_.totals.value_or(SummaryTotals{}), from_, to_};
    }
    const QString& Failure() const { return failure_; }

  private:
    StayRegister& stays_;
    const StaySelection& asked_;
    CalendarDate from_;
    CalendarDate to_;
    StaySummary summary_;
    QString failure_;
};

} // namespace

int RunListingCommand(CliArguments& arguments) {
    if (AnswerHelp(arguments, kListingUsage)) {
        return kExitOk;
    }
    const std::optional<QString> path = TakeRegisterPath(arguments);
    const StaySelection selection = StaySelection::Take(arguments);
    PrintTarget target;
    target.TakePdfOption(arguments);
    RefuseExtraArguments(arguments);
    if (arguments.HasError()) {
        return ListingUsageError(arguments.Error());
    }
    QString failure;
    const std::unique_ptr<StayRegister> stays = OpenRegister(*path, false, failure);
    if (!stays) {
        return CommandFailure("listing", failure);
    }
    ListedStays listed(*stays, selection);
    if (!listed.Read()) {
        return CommandFailure("listing", listed.Failure());
    }
    if (!target.Open(QStringLiteral("Listado"), QStringLiteral("el listado"), failure)) {
        return CommandFailure("listing", failure);
    }
    PrintRegisterListingOn(target.Page(), listed.Listing(),
                           EstablishmentForPrinting(DesktopSettings()));
    if (!target.Finish(failure)) {
        return CommandFailure("listing", failure);
    }
    return kExitOk;
}
