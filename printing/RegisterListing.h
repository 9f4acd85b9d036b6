#pragma once

#include "settings/Establishment.h"

class PrintPage;
class RegisterListingSource;

// Prints the register listing "Listado" on the default printer: the establishment and the
// moment of printing, the date range, the totals, the column headings and one line per row
// over as many pages as the rows need. Nothing happens without a default printer, and nothing
// is ever reported.
void PrintRegisterListing(const RegisterListingSource& source,
                          const Establishment& establishment);

// Lays the listing out on a job whose first page is open, then ends its last page and closes
// the job.
void PrintRegisterListingOn(PrintPage& page, const RegisterListingSource& source,
                            const Establishment& establishment);
