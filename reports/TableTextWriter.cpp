#include "reports/TableTextWriter.h"

#include "reports/CsvField.h"

namespace {

// A spreadsheet runs a cell that starts with one of these as a formula.
bool LooksLikeFormula(QStringView text) {
    return !text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front());
}

} // namespace

TableTextWriter::TableTextWriter(Format format) : format_(format) {
    if (format_ == Format::Csv) {
        out_.append("\xEF\xBB\xBF");
    }
}

void TableTextWriter::AppendCell(QStringView text, bool clerkTyped) {
    if (rowStarted_) {
        out_.append(format_ == Format::Csv ? ";" : " | ");
    }
    rowStarted_ = true;
    if (format_ == Format::Table) {
        AppendUtf8(out_, text);
        return;
    }
    field_.clear();
    if (clerkTyped && LooksLikeFormula(text)) {
        field_.push_back('\'');
    }
    AppendUtf8(field_, text);
    AppendCsvField(out_, field_, ';');
}

void TableTextWriter::EndRow() {
    out_.append(format_ == Format::Csv ? "\r\n" : "\n");
    rowStarted_ = false;
}

void TableTextWriter::AppendUtf8(std::string& to, QStringView text) {
    const std::size_t size = to.size();
    to.resize(size + static_cast<std::size_t>(encoder_.requiredSpace(text.size())));
    char* end = encoder_.appendToBuffer(to.data() + size, text);
    to.resize(static_cast<std::size_t>(end - to.data()));
}
