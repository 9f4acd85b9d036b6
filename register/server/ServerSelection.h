#pragma once

#include "register/StayRegister.h"
#include "register/server/ServerConnection.h"

#include <string>
#include <string_view>

// The condition that selects a filter's stays from table base, `base` naming the table in the
// statement ("base", or the alias it was given), appended to `statement` with its values: nothing
// for every stay, else the arrivals from `from` to `to` and, with a name, the names containing
// it as the file register finds them: "%" and "_" as wildcards, a backslash as itself, ASCII
// letters in any case and every other letter only as written. An end of the range before the
// first year of the calendar (the command line's open "desde") bounds nothing below; an end
// that is no date the server knows cannot be sent to it.
void AppendStaySelection(ServerStatement& statement, const StayFilter& filter,
                         std::string_view base);
