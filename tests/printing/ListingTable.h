#pragma once

#include "printing/RegisterListingSource.h"

#include <QString>
#include <QStringList>

#include <vector>

// A summary held in memory: its dates, totals, headings and rows of ten cells.
struct ListingTable : RegisterListingSource {
    CalendarDate from = MakeDate(2016, 7, 1);
    CalendarDate to = MakeDate(2016, 8, 31);
    RegisterListingSummary summary{"0", "", "0,00 €", "0,00 €", "0,00 €"};
    QStringList headings{"id",  "ref",    "nombre", "llegada", "salida",
                         "pax", "precio", "bruto",  "iva",     "total"};
    std::vector<QStringList> rows;

    CalendarDate FromDate() const override { return from; }
    CalendarDate ToDate() const override { return to; }
    RegisterListingSummary Summary() const override { return summary; }
    QString ColumnHeading(int column) const override { return headings.at(column); }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    QString CellText(int row, int column) const override {
        return rows.at(static_cast<size_t>(row)).at(column);
    }

    // A week in July for two persons, as the list shows it, under the given id and name.
    static QStringList Stay(int id, const QString& name = QStringLiteral("Zid Vedo")) {
        return {QString::number(id),
                QStringLiteral("R-%1").arg(id),
                name,
                "01/07/2016",
                "08/07/2016",
                "2",
                "2,00",
                "28,00",
                "2,80",
                "30,80"};
    }

    // Stays with ids 1 to count.
    void AddStays(int count) {
        for (int id = 1; id <= count; ++id) {
            rows.push_back(Stay(id));
        }
    }
};
