#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/CsvField.h"
#include "cli/StaySelection.h"
#include "register/FileStayRegister.h"

#include <QStringEncoder>

#include <string>

namespace {

constexpr std::string_view kListUsage =
    "Uso: tasvel-cli list [--db RUTA] [--from FECHA] [--to FECHA] [--name TEXTO]\n"
    "                     [--format table|csv]\n"
    "\n"
    "Lista las estancias del registro con las celdas de la lista de Resumen: fechas\n"
    "DD/MM/AAAA, importes con coma decimal.\n"
    "\n"
    "  --db RUTA      el registro (por omisión datos.nxd en el directorio actual); tiene\n"
    "                 que existir\n"
    "  --format table una línea por estancia, celdas separadas por \" | \" (por omisión)\n"
    "  --format csv   para una hoja de cálculo en español: UTF-8 con BOM, campos separados\n"
    "                 por \";\", líneas CRLF, comillas donde el campo lleva \";\", comillas o\n"
    "                 saltos de línea; una referencia o un nombre que empieza por = + - @\n"
    "                 lleva delante un apóstrofo, para que no se tome por una fórmula\n";

enum class ListFormat { Table, Csv };

// A spreadsheet runs a cell that starts with one of these as a formula.
bool LooksLikeFormula(const QString& text) {
    return !text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front());
}

class ListWriter {
  public:
    explicit ListWriter(ListFormat format) : format_(format) {}

    void AppendHeading() {
        if (format_ == ListFormat::Csv) {
            out_.append("\xEF\xBB\xBF");
        }
        for (int column = 0; column < StayList::kColumnCount; ++column) {
            AppendSeparator(column);
            out_.append(StayList::ColumnHeading(column).toString().toStdString());
        }
        AppendLineEnd();
    }

    void AppendRows(const StayList& stays) {
        for (std::size_t row = 0; row < stays.RowCount(); ++row) {
            for (int column = 0; column < StayList::kColumnCount; ++column) {
                AppendSeparator(column);
                AppendCell(stays.CellText(row, column), column);
            }
            AppendLineEnd();
        }
    }

    bool Write() { return WriteOut(out_); }

  private:
    void AppendSeparator(int column) {
        if (column > 0) {
            out_.append(format_ == ListFormat::Csv ? ";" : " | ");
        }
    }

    void AppendLineEnd() { out_.append(format_ == ListFormat::Csv ? "\r\n" : "\n"); }

    void AppendCell(const QString& text, int column) {
        if (format_ == ListFormat::Table) {
            AppendUtf8(out_, text);
            return;
        }
        field_.clear();
        const bool clerkText = column == StayList::Ref || column == StayList::Nombre;
        if (clerkText && LooksLikeFormula(text)) {
            field_.push_back('\'');
        }
        AppendUtf8(field_, text);
        AppendCsvField(out_, field_, ';');
    }

    void AppendUtf8(std::string& to, QStringView text) {
        const std::size_t size = to.size();
        to.resize(size + static_cast<std::size_t>(encoder_.requiredSpace(text.size())));
        char* end = encoder_.appendToBuffer(to.data() + size, text);
        to.resize(static_cast<std::size_t>(end - to.data()));
    }

    ListFormat format_;
    QStringEncoder encoder_{QStringEncoder::Utf8};
    std::string field_;
    std::string out_;
};

std::string ListUsage() {
    return std::string(kListUsage) + kSelectionHelp;
}

int ListUsageError(const std::string& message) {
    return UsageError("list", message, ListUsage());
}

} // namespace

int RunListCommand(CliArguments& arguments) {
    if (AnswerHelp(arguments, ListUsage())) {
        return kExitOk;
    }
    const std::optional<QString> path = TakeRegisterPath(arguments);
    const StaySelection selection = StaySelection::Take(arguments);
    const std::optional<std::string> formatOption = arguments.TakeOption("--format");
    RefuseExtraArguments(arguments);
    if (arguments.HasError()) {
        return ListUsageError(arguments.Error());
    }
    ListFormat format = ListFormat::Table;
    if (formatOption == "csv") {
        format = ListFormat::Csv;
    } else if (formatOption && formatOption != "table") {
        return ListUsageError("formato desconocido: " + *formatOption + " (table o csv)");
    }

    FileStayRegister stays;
    QString failure;
    if (!OpenRegister(stays, *path, false, failure)) {
        return CommandFailure("list", failure);
    }
    ListWriter writer(format);
    writer.AppendHeading();
    // The stays go out in parts, so a register of any size needs little memory.
    bool written = true;
    const bool selected = stays.StreamStays(
        selection.Filter(),
        [&](const StayList& part) {
            writer.AppendRows(part);
            written = writer.Write() && written;
        },
        KeepFailure(failure));
    if (!selected) {
        return CommandFailure("list", failure);
    }
    if (!FinishOut() || !written) {
        return CommandFailure("list", QStringLiteral("no se pudo escribir la salida"));
    }
    return kExitOk;
}
