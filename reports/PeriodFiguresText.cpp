/*
 * Turns a PeriodFiguresTable into rows of text cells and writes them through a TableTextWriter.
 * PeriodFiguresLines gives one line per period and a last "total" line, each made by
 * PeriodFiguresCells in the order of PeriodFiguresHeadings. The exempt persons come either as
 * extra column pairs on every line (CSV) or as sentences under the note (table form).
 * AppendPeriodFigures chooses between the two by the writer's format, and the same format also
 * chooses plain or shown amounts.
 */
#include "reports/PeriodFiguresText.h"

#include "register/DisplayConversions.h"
#include "register/StoredValues.h"

namespace {

// Both forms start from the same cent-rounded digits; only the grouping and the euro sign differ
// between them.
QString AmountText(const AmountSum& sum, AmountForm form) {
    // To the cent first, as the register's totals are rounded.
    const QString cents = QString::fromStdString(FormatRegisterAmount(sum.Value()));
    return form == AmountForm::Shown ? DisplayGroupedAmount(cents) + QStringLiteral(" €")
                                     : DisplayAmount(cents);
}

// "1 persona", "3 personas".
QString CountOf(std::int64_t count, const QString& one, const QString& many) {
    // Only exactly one takes the singular, so zero gives "0 personas".
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

} // namespace

QStringList PeriodFiguresHeadings() {
    return {QStringLiteral("periodo"),        QStringLiteral("registros"),
            QStringLiteral("personas"),       QStringLiteral("personas-noche"),
            QStringLiteral("bruto"),          QStringLiteral("iva"),
            QStringLiteral("total"),          QStringLiteral("temporada alta"),
            QStringLiteral("temporada baja"), QStringLiteral("noches 1-8"),
            QStringLiteral("noches 9+")};
}

QStringList PeriodFiguresCells(const QString& label, const PeriodFigures& figures,
                               AmountForm form) {
    // The cells follow PeriodFiguresHeadings one for one; a group whose persons were never counted
    // gets an empty cell, not 0.
    return {label,
            QString::number(figures.stays),
            figures.persons ? QString::number(*figures.persons) : QString(),
            QString::number(figures.personNights),
            AmountText(figures.bruto, form),
            AmountText(figures.iva, form),
            AmountText(figures.total, form),
            QString::number(figures.highSeason),
            QString::number(figures.lowSeason),
            QString::number(figures.firstEight),
            QString::number(figures.fromNinth)};
}

std::vector<QStringList> PeriodFiguresLines(const PeriodFiguresTable& table, AmountForm form) {
    std::vector<QStringList> lines;
    for (const PeriodFiguresRow& row : table.periods) {
        lines.push_back(PeriodFiguresCells(QString::fromStdString(row.label), row.figures, form));
    }
    // The total line comes last, so there is always one more line than there are periods;
    // AppendPeriodFigures relies on that to match each line with its figures.
    lines.push_back(PeriodFiguresCells(QStringLiteral("total"), table.total, form));
    return lines;
}

QStringList ExemptFiguresHeadings() {
    QStringList headings;
    for (const ExemptReason reason : kExemptReasons) {
        headings << QStringLiteral("exentos ") + ExemptReasonName(reason)
                 << QStringLiteral("exentos-noche ") + ExemptReasonName(reason);
    }
    return headings;
}

QStringList ExemptFiguresCells(const PeriodFigures& figures) {
    QStringList cells;
    // The cells go by array index while the headings go by kExemptReasons; in both, each reason
    // gives its persons first, then its person-nights.
    for (std::size_t reason = 0; reason < figures.exemptPersons.size(); ++reason) {
        cells << QString::number(figures.exemptPersons[reason])
              << QString::number(figures.exemptPersonNights[reason]);
    }
    return cells;
}

QStringList ExemptFiguresPrintLines(const PeriodFigures& total) {
    QStringList lines;
    for (const ExemptReason reason : kExemptReasons) {
        const auto index = static_cast<std::size_t>(reason);
        // A reason with no exempt persons gets no line, so a total with nobody exempt gives an
        // empty list.
        if (total.exemptPersons[index] != 0) {
            lines << QStringLiteral("Exentos %1: %2, %3")
                         .arg(ExemptReasonText(reason),
                              CountOf(total.exemptPersons[index], QStringLiteral("persona"),
                                      QStringLiteral("personas")),
                              CountOf(total.exemptPersonNights[index],
                                      QStringLiteral("persona-noche"),
                                      QStringLiteral("personas-noche")));
        }
    }
    return lines;
}

void AppendPeriodFigures(TableTextWriter& writer, TableTextWriter::Format format,
                         const PeriodFiguresTable& table) {
    const auto appendLine = [&writer](const QStringList& cells) {
        for (const QString& cell : cells) {
            writer.AppendCell(cell);
        }
        writer.EndRow();
    };
    // A spreadsheet gets the exempt persons as columns of every line; the table, as lines
    // under it when there are any, as the printout has them.
    const bool csv = format == TableTextWriter::Format::Csv;
    appendLine(csv ? PeriodFiguresHeadings() + ExemptFiguresHeadings() : PeriodFiguresHeadings());
    const std::vector<QStringList> lines =
        PeriodFiguresLines(table, csv ? AmountForm::Plain : AmountForm::Shown);
    // Indexes below periods.size() are the periods and the one after them is the total line: with
    // 3 periods, index 3 takes table.total.
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const PeriodFigures& figures =
            line < table.periods.size() ? table.periods[line].figures : table.total;
        appendLine(csv ? lines[line] + ExemptFiguresCells(figures) : lines[line]);
    }
    // The note is a row of one cell, after the total line in both forms.
    appendLine({QString::fromUtf16(kPeriodFiguresNote)});
    if (!csv) {
        for (const QString& line : ExemptFiguresPrintLines(table.total)) {
            appendLine({line});
        }
    }
}

std::string PeriodFiguresCsv(const PeriodFiguresTable& table) {
    TableTextWriter writer(TableTextWriter::Format::Csv);
    AppendPeriodFigures(writer, TableTextWriter::Format::Csv, table);
    // Moving the writer's text out avoids copying the whole CSV; the writer is not used after
    // this.
    return std::move(writer.Text());
}
