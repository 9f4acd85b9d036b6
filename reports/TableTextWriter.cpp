/*
 * Builds the UTF-8 text of a table cell by cell, with a separator before every cell but a row's
 * first and a line end after each row. QString cells go through one shared encoder; UTF-8 cells
 * are copied in directly unless that encoder still holds half a surrogate pair, in which case they
 * are decoded and sent through the encoder too. In the CSV form every field goes through
 * AppendCsvField for quoting.
 */
#include "reports/TableTextWriter.h"

#include "reports/CsvField.h"

#include <QStringDecoder>

namespace {

// Whether a spreadsheet would run the cell as a formula.
bool LooksLikeFormula(QStringView text) {
    // Only an ASCII first character is looked up, so the cast to char cannot turn a wider
    // character into a formula sign.
    return !text.isEmpty() && text.front().unicode() < 0x80 &&
           kFormulaStarts.find(static_cast<char>(text.front().unicode())) != std::string_view::npos;
}

} // namespace

TableTextWriter::TableTextWriter(Format format) : format_(format) {
    if (format_ == Format::Csv) {
        // Written once, before any cell, so it leads the whole text.
        out_.append("\xEF\xBB\xBF");
    }
}

void TableTextWriter::StartCell() {
    if (rowStarted_) {
        out_.append(format_ == Format::Csv ? ";" : " | ");
    }
    rowStarted_ = true;
}

void TableTextWriter::AppendCell(QStringView text, bool clerkTyped) {
    StartCell();
    if (!text.isEmpty()) {
        // An empty cell leaves the flag as it was, since the encoder was given no character.
        encoderHoldsHalf_ = text.back().isHighSurrogate();
    }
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

void TableTextWriter::AppendUtf8Cell(std::string_view utf8, bool clerkTyped) {
    if (encoderHoldsHalf_) {
        // A leading U+FEFF is part of the cell, not a byte-order mark.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
        const QString text =
            decoder(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
        AppendCell(text, clerkTyped);
        return;
    }
    StartCell();
    if (format_ == Format::Table) {
        out_.append(utf8);
        return;
    }
    if (clerkTyped && StartsLikeFormula(utf8)) {
        field_.assign(1, '\'');
        field_.append(utf8);
        AppendCsvField(out_, field_, ';');
        return;
    }
    AppendCsvField(out_, utf8, ';');
}

void TableTextWriter::EndRow() {
    // The surrogate flag is not reset here, so a half held at a row's end still sends the next
    // row's first UTF-8 cell through the encoder.
    out_.append(format_ == Format::Csv ? "\r\n" : "\n");
    rowStarted_ = false;
}

void TableTextWriter::AppendUtf8(std::string& to, QStringView text) {
    const std::size_t size = to.size();
    // The string grows by the encoder's upper bound, the text is encoded in place, and the string
    // is cut back to where the encoder stopped.
    to.resize(size + static_cast<std::size_t>(encoder_.requiredSpace(text.size())));
    char* end = encoder_.appendToBuffer(to.data() + size, text);
    to.resize(static_cast<std::size_t>(end - to.data()));
}
