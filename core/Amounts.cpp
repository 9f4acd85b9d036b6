#include "core/Amounts.h"

#include <charconv>

void AppendAmount(std::string& out, double value, char decimalSeparator) {
    char buffer[400]; // room for the largest double written out in full
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    for (char* p = buffer; p != result.ptr; ++p) {
        out.push_back(*p == '.' ? decimalSeparator : *p);
    }
}

std::string FormatAmount(double value, char decimalSeparator) {
    std::string text;
    AppendAmount(text, value, decimalSeparator);
    return text;
}
