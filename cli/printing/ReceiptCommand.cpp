#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/printing/PrintTarget.h"
#include "cli/printing/PrintingCommands.h"
#include "printing/StayReceipt.h"
#include "printing/StayReceiptFields.h"
#include "register/StayRegister.h"
#include "register/RecordId.h"
#include "settings/SettingsReaders.h"

namespace {

constexpr std::string_view kReceiptUsage =
    "Uso: tasvel-cli receipt [--db RUTA] [--pdf ARCHIVO] ID\n"
    "\n"
    "Imprime el recibo (\"Factura\") de la estancia con ese número, el mismo que \"Imprimir\"\n"
    "en la lista de Resumen: referencia, nombre, fechas, noches, personas e importes tal como\n"
    "los muestra la lista, con el establecimiento de Ajustes y la hora de impresión.\n"
    "\n"
    "  --db RUTA      el registro (por omisión datos.nxd en el directorio actual); tiene\n"
    "                 que existir\n"
    "  --pdf ARCHIVO  escribe el recibo en ese archivo PDF (A4) en vez de imprimirlo en la\n"
    "                 impresora predeterminada\n"
    "  Sale con 1, sin imprimir nada, si el número no está en el registro o no hay impresora\n"
    "  predeterminada.\n";

int ReceiptUsageError(const std::string& message) {
    return UsageError("receipt", message, kReceiptUsage);
}

} // namespace

int RunReceiptCommand(CliArguments& arguments) {
    if (AnswerHelp(arguments, kReceiptUsage)) {
        return kExitOk;
    }
    const std::optional<QString> path = TakeRegisterPath(arguments);
    PrintTarget target;
    target.TakePdfOption(arguments);
    const std::vector<std::string> ids = arguments.TakePositionals();
    if (arguments.HasError()) {
        return ReceiptUsageError(arguments.Error());
    }
    if (ids.size() != 1) {
        return ReceiptUsageError(ids.empty() ? "falta el ID de la estancia"
                                             : "solo se imprime una estancia: " + ids[1]);
    }
    const std::optional<RecordId> id = ParseRecordId(QString::fromUtf8(ids[0]));
    if (!id) {
        return ReceiptUsageError("ID no válido: " + ids[0]);
    }
    QString failure;
    const std::unique_ptr<StayRegister> stays = OpenRegister(*path, false, failure);
    if (!stays) {
        return CommandFailure("receipt", failure);
    }
    const StayRead read = stays->Read(*id, KeepFailure(failure));
    if (!read.read) {
        return CommandFailure("receipt", failure);
    }
    if (!read.stay) {
        return CommandFailure("receipt",
                              QStringLiteral("no hay ninguna estancia con el número %1").arg(*id));
    }
    const ReceiptFields fields = SummaryRowFields(
        [&read](int column) { return read.stay->CellText(StayColumns::Column(column)); });
    if (!target.Open(QStringLiteral("Factura"), QStringLiteral("el recibo"), failure)) {
        return CommandFailure("receipt", failure);
    }
    PrintStayReceiptOn(target.Page(), fields, EstablishmentForPrinting(DesktopSettings()));
    if (!target.Finish(failure)) {
        return CommandFailure("receipt", failure);
    }
    return kExitOk;
}
