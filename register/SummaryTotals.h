#pragma once

#include "register/RegisterRow.h"

#include <QString>

#include <optional>

// The five totals of a selection as the summary shows them, from the one row of SelectTotals or
// SelectTotalsBetween: the count and the sum of persons as returned (the sum is empty when no
// stay is counted), the three sums through DisplayGroupedAmount followed by " €".
struct SummaryTotals {
    QString registros;
    QString personas;
    QString bruto;
    QString iva;
    QString total;

    static SummaryTotals FromRow(const RegisterRow& row);
};

// A row handler that sets `totals` from each row it receives.
RowHandler SummaryTotalsFiller(SummaryTotals& totals);
RowHandler SummaryTotalsFiller(std::optional<SummaryTotals>& totals);
