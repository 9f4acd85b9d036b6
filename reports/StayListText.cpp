#include "reports/StayListText.h"

#include "register/RegisterText.h"
#include "reports/CsvField.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// The spreadsheet's export ends with the exempt persons; the table keeps its ten columns.
int ListedColumns(const TableTextWriter& writer) {
    return writer.TextFormat() == TableTextWriter::Format::Csv ? StayList::kShownColumnCount
                                                               : StayList::kColumnCount;
}

// The decimal digits of a number, "-" before a negative one.
std::string_view IntegerText(std::int64_t value, char* text) {
    const std::to_chars_result end = std::to_chars(text, text + 24, value);
    return {text, static_cast<std::size_t>(end.ptr - text)};
}

// DD/MM/YYYY from the digits of YYYY-MM-DD (20160701), the day's last.
std::string_view DateText(std::uint32_t digits, char* text) {
    for (const int position : {1, 0, 4, 3, 9, 8, 7, 6}) {
        text[position] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    text[2] = '/';
    text[5] = '/';
    return {text, 10};
}

// An amount of whole cents with a decimal comma and two decimals: "-0,05", "1234,50".
std::string_view CentsText(std::int32_t cents, char* text) {
    const std::int64_t magnitude = cents < 0 ? -std::int64_t{cents} : cents;
    char* at = text;
    if (cents < 0) {
        *at++ = '-';
    }
    at = std::to_chars(at, text + 24, magnitude / 100).ptr;
    *at++ = ',';
    *at++ = static_cast<char>('0' + magnitude % 100 / 10);
    *at++ = static_cast<char>('0' + magnitude % 10);
    return {text, static_cast<std::size_t>(at - text)};
}

// Whether the UTF-8 of a reference or a name goes into the CSV as it is: it needs no quotes and
// no spreadsheet would take it for a formula.
bool IsPlainCsvText(std::string_view utf8) {
    return !StartsLikeFormula(utf8) && !CsvFieldNeedsQuotes(utf8, ';');
}

// The UTF-8 of a usual value of a row's column, made in `text` (room for 24 characters) or,
// for a reference or a name, decoded into `scratch`. Each column is written here once, for
// both the usual row and the row written cell by cell.
std::string_view UsualCell(const StayList::KeptRow& kept, const StayExemptions* exemptions,
                           int column, char* text, std::string& scratch) {
    switch (column) {
    case StayList::Id:
        return IntegerText(kept.id, text);
    case StayList::Ref:
        return RegisterTextUtf8(kept.ref, scratch);
    case StayList::Nombre:
        return RegisterTextUtf8(kept.nombre, scratch);
    case StayList::Llegada:
        return DateText(kept.llegada, text);
    case StayList::Salida:
        return DateText(kept.salida, text);
    case StayList::Pax:
        return IntegerText(kept.pax, text);
    case StayList::Exentos:
        return IntegerText(exemptions != nullptr ? exemptions->Persons() : 0, text);
    default:
        return CentsText(kept.cents[column - StayList::Precio], text);
    }
}

bool IsClerkTyped(int column) {
    return column == StayList::Ref || column == StayList::Nombre;
}

// A row of usual values whose reference and name are plain, written at once in the writer's CSV
// form (cells between ";", CRLF at the end), the same bytes as its cells one by one; false, with
// nothing written, for any other row.
bool AppendUsualCsvRow(std::string& out, const StayList::KeptRow& kept,
                       const StayExemptions* exemptions, std::string (&scratch)[2]) {
    constexpr std::size_t kLongestNames = 512;
    // The names, the other columns' numbers of at most 24 characters and the separators.
    char text[kLongestNames + StayList::kShownColumnCount * 25 + 2];
    char* at = text;
    std::size_t namesSize = 0;
    for (int column = 0; column < StayList::kShownColumnCount; ++column) {
        if (column > 0) {
            *at++ = ';';
        }
        if (!IsClerkTyped(column)) {
            // Each number is made where it goes.
            at += UsualCell(kept, exemptions, column, at, scratch[0]).size();
            continue;
        }
        const std::string_view name =
            UsualCell(kept, exemptions, column, at, scratch[column == StayList::Ref ? 0 : 1]);
        namesSize += name.size();
        if (namesSize > kLongestNames || !IsPlainCsvText(name)) {
            return false;
        }
        std::memcpy(at, name.data(), name.size());
        at += name.size();
    }
    *at++ = '\r';
    *at++ = '\n';
    out.append(text, static_cast<std::size_t>(at - text));
    return true;
}

// A row cell by cell through the writer: any row, in either form.
void AppendRowByCells(TableTextWriter& writer, const StayList& stays, std::size_t row,
                      const StayList::KeptRow& kept, std::string& scratch) {
    for (int column = 0; column < ListedColumns(writer); ++column) {
        const bool clerkTyped = IsClerkTyped(column);
        if (column < StayList::kColumnCount && ((kept.unusual >> column) & 1u) != 0) {
            writer.AppendCell(stays.CellText(row, column), clerkTyped);
            continue;
        }
        char text[32];
        writer.AppendUtf8Cell(UsualCell(kept, stays.ExemptionsOf(row), column, text, scratch),
                              clerkTyped);
    }
    writer.EndRow();
}

} // namespace

void AppendStayListHeading(TableTextWriter& writer) {
    for (int column = 0; column < ListedColumns(writer); ++column) {
        writer.AppendCell(StayList::ColumnHeading(column));
    }
    writer.EndRow();
}

void AppendStayListRows(TableTextWriter& writer, const StayList& stays) {
    const bool csv = writer.TextFormat() == TableTextWriter::Format::Csv;
    std::string scratch[2];
    for (std::size_t row = 0; row < stays.RowCount(); ++row) {
        const StayList::KeptRow kept = stays.KeptRowOf(row);
        const bool written =
            csv && kept.unusual == 0 && writer.BetweenRows() &&
            AppendUsualCsvRow(writer.Text(), kept, stays.ExemptionsOf(row), scratch);
        if (!written) {
            AppendRowByCells(writer, stays, row, kept, scratch[0]);
        }
    }
}

std::string StayListCsv(const StayList& stays) {
    TableTextWriter writer(TableTextWriter::Format::Csv);
    AppendStayListHeading(writer);
    AppendStayListRows(writer, stays);
    return std::move(writer.Text());
}
