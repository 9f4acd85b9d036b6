#include "cli/StaySelection.h"

#include "cli/CliSupport.h"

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

StayFilter StaySelection::Filter() const {
    return IsFiltered() ? StayFilter::Arrivals(From(), To(), name) : StayFilter::Every();
}
