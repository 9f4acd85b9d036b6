/*
 * Writes command text to streams; WriteOut empties its buffer even after a failed write, and
 * FinishOut also reports earlier stdout errors.
 */
#include "cli/CommandOutput.h"

void PrintText(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

bool WriteOut(std::string& out) {
    const bool written = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
    out.clear();
    return written;
}

bool FinishOut() {
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}
