#include "reports/StayListText.h"

namespace {

// The spreadsheet's export ends with the exempt persons; the table keeps its ten columns.
int ListedColumns(const TableTextWriter& writer) {
    return writer.TextFormat() == TableTextWriter::Format::Csv ? StayList::kShownColumnCount
                                                               : StayList::kColumnCount;
}

} // namespace

void AppendStayListHeading(TableTextWriter& writer) {
    for (int column = 0; column < ListedColumns(writer); ++column) {
        writer.AppendCell(StayList::ColumnHeading(column));
    }
    writer.EndRow();
}

void AppendStayListRows(TableTextWriter& writer, const StayList& stays) {
    for (std::size_t row = 0; row < stays.RowCount(); ++row) {
        for (int column = 0; column < ListedColumns(writer); ++column) {
            const bool clerkTyped = column == StayList::Ref || column == StayList::Nombre;
            writer.AppendCell(stays.CellText(row, column), clerkTyped);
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
