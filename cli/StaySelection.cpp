#include "cli/StaySelection.h"

#include "cli/CliSupport.h"
#include "register/ArrivalIndex.h"
#include "register/RegisterStatements.h"

namespace {

std::optional<CalendarDate> TakeDate(CliArguments& arguments, const std::string& option) {
    const std::optional<std::string> text = arguments.TakeOption(option);
    if (!text) {
        return std::nullopt;
    }
    const std::optional<CalendarDate> date = ReadCommandLineDate(*text);
    if (!date) {
        arguments.SetError("fecha no válida en " + option + ": " + *text +
                           " (AAAA-MM-DD o DD/MM/AAAA)");
    }
    return date;
}

} // namespace

StaySelection StaySelection::Take(CliArguments& arguments) {
    StaySelection selection;
    selection.from = TakeDate(arguments, "--from");
    selection.to = TakeDate(arguments, "--to");
    if (const std::optional<std::string> name = arguments.TakeOption("--name")) {
        const std::optional<QString> text = ReadCommandLineText(*name);
        if (!text) {
            arguments.SetError("--name no es texto UTF-8 válido");
        }
        selection.name = text.value_or(QString());
    }
    return selection;
}

RangeAccess StaySelection::Access(RegisterDatabase& db) const {
    return IsFiltered() ? ChooseRangeAccess(db, From(), To()) : RangeAccess::TableScan;
}

Statement StaySelection::Stays(RangeAccess access) const {
    return IsFiltered() ? SelectStaysBetween(From(), To(), name, access) : SelectAllStays();
}

Statement StaySelection::Totals(RangeAccess access) const {
    return IsFiltered() ? SelectTotalsBetween(From(), To(), name, access) : SelectTotals();
}
