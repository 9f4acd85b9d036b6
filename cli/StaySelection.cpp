/*
 * Reads the stay selection from the options and turns it into the register's filter. An unset or
 * unreadable date stays open, and a selection with nothing set asks for every stay.
 */
#include "cli/StaySelection.h"

#include "cli/CommandInput.h"
#include "cli/CommandLineValues.h"

StaySelection StaySelection::Of(const CommandInput& input) {
    const auto date = [&input](std::string_view option) -> std::optional<CalendarDate> {
        const std::optional<std::string> text = input.Value(option);
        return text ? ReadCommandLineDate(*text) : std::nullopt;
    };
    return {date("from"), date("to"), input.Text("name")};
}

StayFilter StaySelection::Filter() const {
    return IsFiltered() ? StayFilter::Arrivals(From(), To(), name) : StayFilter::Every();
}
