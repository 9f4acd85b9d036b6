#pragma once

#include <string_view>

// The string-table resource: the names of the establishment categories and the messages of the
// entry form's checks, each under its fixed id. Texts are UTF-8. The program's other texts are
// written where they are used.
enum ResourceStringId : int {
    IDS_CATEGORY_FIRST = 102, // category index 0; index i has id 102 + i
    IDS_CATEGORY_LAST = 120,  // category index 18
    IDS_DATES_NOT_ORDERED = 121,
    IDS_DATES_CAPTION = 122,
    IDS_ARRIVAL_TOO_EARLY = 123,
    IDS_RANGE_TOO_LONG = 124,
    IDS_PERSONS_CAPTION = 125,
    IDS_PERSONS_MISSING = 126,
    IDS_PERSONS_TOO_MANY = 127,
    IDS_NO_CATEGORY_CAPTION = 128,
    IDS_NO_CATEGORY = 129,
    IDS_REFERENCE_REQUIRED = 131,
    IDS_NAME_REQUIRED = 132,
    IDS_REFERENCE_REQUIRED_CAPTION = 133,
    IDS_NAME_REQUIRED_CAPTION = 134,
};

// The text with the given id; empty when the table has no such id.
std::string_view LoadResourceString(int id);
