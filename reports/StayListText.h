#pragma once

#include "register/StayList.h"
#include "reports/TableTextWriter.h"

// The summary list as text: the heading line "id" to "total", then one line per stay with the
// cells the list shows. The export for a spreadsheet is the CSV form, which adds the column
// "Exentos" at the end.
void AppendStayListHeading(TableTextWriter& writer);
void AppendStayListRows(TableTextWriter& writer, const StayList& stays);

// The whole list, heading included, in the CSV form.
std::string StayListCsv(const StayList& stays);
