#pragma once

#include "core/Dates.h"
#include "printing/PrintPage.h"
#include "settings/Establishment.h"


// The top of the register listing, shared by the printouts made from the summary: the
// establishment (category and name) on the left, the moment of printing on the right, then
// the range line "Llegadas entre DD/MM/YYYY y DD/MM/YYYY" centred, all in Courier 120.

// A Courier font of the listing's family and pitch.
PrintFont MakeListingFont(PrintPage& page, int height, int weight);

struct ListingHeadingFonts {
    PrintFont heading;  // the heading's font, still selected
    PrintFont previous; // the font selected before, to be selected again at the end
};

// Draws the heading from the rectangle's top and moves the top below the range line.
ListingHeadingFonts DrawListingHeading(PrintPage& page, PageRectangle& r, CalendarDate from,
                                       CalendarDate to,
                                       const Establishment& establishment);
