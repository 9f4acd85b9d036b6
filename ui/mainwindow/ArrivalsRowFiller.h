#pragma once

#include "register/StayRegister.h"

#include <array>

class ArrivalsModel;

// Appends each of today's arrivals (id, ref, nombre, llegada, salida, pax, total) to the model
// as the list shows it: dates as DD/MM/YYYY, the total with two decimals and a decimal comma,
// the other columns as stored; NULL is an empty text before it is converted.
void AppendArrivals(ArrivalsModel& model, const ArrivalList& arrivals);

// Widths of the seven columns for a list whose client area is clientWidth pixels wide:
// e, 2e, 4e, 3e, 3e, e and 2e, with e = clientWidth / 16.5 truncated.
std::array<int, 7> ArrivalsColumnWidths(int clientWidth);
