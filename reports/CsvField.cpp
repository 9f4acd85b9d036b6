#include "reports/CsvField.h"

#include <algorithm>

bool CsvFieldNeedsQuotes(std::string_view field, char separator) {
    return std::any_of(field.begin(), field.end(), [separator](char c) {
        return c == separator || c == '"' || c == '\r' || c == '\n';
    });
}

void AppendCsvField(std::string& out, std::string_view field, char separator) {
    // One pass over the field's bytes: most fields are short and need no quotes.
    if (!CsvFieldNeedsQuotes(field, separator)) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        if (c == '"') {
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
}
