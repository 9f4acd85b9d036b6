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

// A row of usual values whose reference and name are plain, written at once in the writer's CSV
// form (cells between ";", CRLF at the end), the same bytes as its cells one by one; false, with
// nothing written, for any other row.
bool AppendUsualCsvRow(std::string& out, const StayList::KeptRow& kept,
                       const StayExemptions* exemptions, std::string (&scratch)[2]) {
    constexpr std::size_t kLongestNames = 512;
    const std::string_view ref = RegisterTextUtf8(kept.ref, scratch[0]);
    const std::string_view nombre = RegisterTextUtf8(kept.nombre, scratch[1]);
    if (ref.size() + nombre.size() > kLongestNames || !IsPlainCsvText(ref) ||
        !IsPlainCsvText(nombre)) {
        return false;
    }
    // The names, nine numbers of at most 24 characters and the separators.
    char text[kLongestNames + 9 * 25 + 2];
    char* at = text;
    // Each number is made where it goes.
    const auto made = [&at](std::string_view cell) { at += cell.size(); };
    const auto copied = [&at](std::string_view bytes) {
        std::memcpy(at, bytes.data(), bytes.size());
        at += bytes.size();
    };
    made(IntegerText(kept.id, at));
    *at++ = ';';
    copied(ref);
    *at++ = ';';
    copied(nombre);
    *at++ = ';';
    made(DateText(kept.llegada, at));
    *at++ = ';';
    made(DateText(kept.salida, at));
    *at++ = ';';
    made(IntegerText(kept.pax, at));
    for (const std::int32_t cents : kept.cents) {
        *at++ = ';';
        made(CentsText(cents, at));
    }
    *at++ = ';';
    made(IntegerText(exemptions != nullptr ? exemptions->Persons() : 0, at));
    copied("\r\n");
    out.append(text, static_cast<std::size_t>(at - text));
    return true;
}

// A row cell by cell through the writer: any row, in either form.
void AppendRowByCells(TableTextWriter& writer, const StayList& stays, std::size_t row,
                      const StayList::KeptRow& kept, std::string& scratch) {
    for (int column = 0; column < ListedColumns(writer); ++column) {
        const bool clerkTyped = column == StayList::Ref || column == StayList::Nombre;
        if (column < StayList::kColumnCount && ((kept.unusual >> column) & 1u) != 0) {
            writer.AppendCell(stays.CellText(row, column), clerkTyped);
            continue;
        }
        char text[32];
        switch (column) {
        case StayList::Id:
            writer.AppendUtf8Cell(IntegerText(kept.id, text));
            break;
        case StayList::Ref:
        case StayList::Nombre:
            writer.AppendUtf8Cell(
                RegisterTextUtf8(column == StayList::Ref ? kept.ref : kept.nombre, scratch),
                clerkTyped);
            break;
        case StayList::Llegada:
        case StayList::Salida:
            writer.AppendUtf8Cell(
                DateText(column == StayList::Llegada ? kept.llegada : kept.salida, text));
            break;
        case StayList::Pax:
            writer.AppendUtf8Cell(IntegerText(kept.pax, text));
            break;
        case StayList::Exentos: {
            const StayExemptions* exemptions = stays.ExemptionsOf(row);
            writer.AppendUtf8Cell(
                IntegerText(exemptions != nullptr ? exemptions->Persons() : 0, text));
            break;
        }
        default:
            writer.AppendUtf8Cell(CentsText(kept.cents[column - StayList::Precio], text));
        }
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
