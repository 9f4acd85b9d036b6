#pragma once

#include <QStringEncoder>
#include <QStringView>

#include <string>
#include <string_view>

// The two text forms of a table of cells, in UTF-8:
//  - Table: one line per row, cells joined by " | ", lines ended by "\n";
//  - Csv: for a spreadsheet in Spain: a byte-order mark first, fields separated by ";", lines
//    ended by CRLF, a field holding ";", a quote or a line break between double quotes.
// The text is gathered in memory; the caller writes it out (and may empty it) whenever it likes.
class TableTextWriter {
  public:
    enum class Format { Table, Csv };

    explicit TableTextWriter(Format format);
    Format TextFormat() const { return format_; }

    // The next cell of the current row. A cell the clerk typed (a reference, a name) that a
    // spreadsheet would run as a formula gets a leading "'" in the CSV form.
    void AppendCell(QStringView text, bool clerkTyped = false);
    // The same for a cell already in UTF-8 (valid UTF-8, as a register's text gives).
    void AppendUtf8Cell(std::string_view utf8, bool clerkTyped = false);
    // Ends the current row.
    void EndRow();

    std::string& Text() { return out_; }
    // Whether whole rows may be added to Text() directly, in this writer's form: between rows,
    // with no half of a character held back for the next cell.
    bool BetweenRows() const { return !rowStarted_ && !encoderHoldsHalf_; }

  private:
    // The separator before every cell of a row but its first.
    void StartCell();
    void AppendUtf8(std::string& to, QStringView text);

    Format format_;
    bool rowStarted_ = false;
    QStringEncoder encoder_{QStringEncoder::Utf8};
    // A cell ended in the first half of a surrogate pair: the encoder holds it for the next
    // cell's first character, so that cell goes through the encoder too.
    bool encoderHoldsHalf_ = false;
    std::string field_;
    std::string out_;
};
