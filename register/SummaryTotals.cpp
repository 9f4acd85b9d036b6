#include "register/SummaryTotals.h"

#include "register/DisplayConversions.h"

namespace {

QString ValueText(const RegisterRow& row, int column) {
    return column < row.columnCount() ? row.text(column) : QString();
}

QString EuroAmount(const RegisterRow& row, int column) {
    return DisplayGroupedAmount(ValueText(row, column)) + QStringLiteral(" €");
}

} // namespace

SummaryTotals SummaryTotals::FromRow(const RegisterRow& row) {
    return {ValueText(row, 0), ValueText(row, 1), EuroAmount(row, 2), EuroAmount(row, 3),
            EuroAmount(row, 4)};
}

RowHandler SummaryTotalsFiller(SummaryTotals& totals) {
    return [&totals](const RegisterRow& row) { totals = SummaryTotals::FromRow(row); };
}

RowHandler SummaryTotalsFiller(std::optional<SummaryTotals>& totals) {
    return [&totals](const RegisterRow& row) { totals = SummaryTotals::FromRow(row); };
}
