#pragma once

#include "tests/ui/support/MainWindowFixture.h"

#include <QString>
#include <QStringList>

#include <functional>

#include <string>
#include <vector>

// The main window over a register that already holds stays, with what the clerk does to them.
class StaysWindowTest : public MainWindowTest {
  protected:
    // Stores stays arriving today, one per name, with reference "R-<n>" in order from 1.
    static void StoreTodaysStays(const QStringList& names);

    void Calcular();
    void Guardar();
    // Selects exactly this row of today's arrivals with a click.
    void SelectRow(int row);
    // A right click on a row of today's arrivals, through the window system.
    void RightClickRow(int row);

    // Opens the summary ("Resumen") and runs the clerk's script in it.
    void RunSummary(std::function<void(QDialog&)> script);
    // In the summary: the refs its list shows, its five totals, a name typed and "Filtrar".
    static QStringList SummaryRefs(QDialog& summary);
    static QStringList SummaryTotals(QDialog& summary);
    static void FilterByName(QDialog& summary, const QString& name);

    // PRAGMA integrity_check of the file, over a connection of its own: "ok" when sound.
    static std::string IntegrityCheck();
};
