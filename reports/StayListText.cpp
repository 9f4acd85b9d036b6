#include "reports/StayListText.h"

#include "register/RegisterText.h"

#include <charconv>
#include <cstdint>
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

} // namespace

void AppendStayListHeading(TableTextWriter& writer) {
    for (int column = 0; column < ListedColumns(writer); ++column) {
        writer.AppendCell(StayList::ColumnHeading(column));
    }
    writer.EndRow();
}

void AppendStayListRows(TableTextWriter& writer, const StayList& stays) {
    const int columns = ListedColumns(writer);
    std::string scratch;
    for (std::size_t row = 0; row < stays.RowCount(); ++row) {
        const StayList::KeptRow kept = stays.KeptRowOf(row);
        for (int column = 0; column < columns; ++column) {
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
}

std::string StayListCsv(const StayList& stays) {
    TableTextWriter writer(TableTextWriter::Format::Csv);
    AppendStayListHeading(writer);
    AppendStayListRows(writer, stays);
    return std::move(writer.Text());
}
