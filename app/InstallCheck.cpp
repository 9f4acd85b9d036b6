/*
 * Checks that the installed program reaches Qt's own Spanish texts. It builds a real button box
 * with four standard buttons, takes their texts without the shortcut ampersand, and prints the
 * version, Qt's translations folder and those texts. It returns 0 only when the first two texts
 * read "Aceptar" and "Cancelar".
 */
#include "app/InstallCheck.h"

#include "res/ProgramVersion.h"

#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QPushButton>
#include <QStringList>

#include <cstdio>

namespace {

// Converts to the local 8-bit encoding so accented Spanish text reaches the terminal in its own
// encoding; fputs adds no newline, so one is written separately.
void PrintLine(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int RunInstallCheck() {
    // The buttons of every message box and dialog take their texts from here.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Yes | QDialogButtonBox::No);
    QStringList texts;
    for (const QDialogButtonBox::StandardButton which :
         {QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Yes,
          QDialogButtonBox::No}) {
        // Drops the ampersand that marks a shortcut letter, so the comparison below sees plain
        // words.
        texts << buttons.button(which)->text().remove(QLatin1Char('&'));
    }
    PrintLine(QStringLiteral("Pernoxa %1").arg(QLatin1String(kProgramVersion)));
    PrintLine(QStringLiteral("Traducciones de Qt: %1")
                  .arg(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    PrintLine(QStringLiteral("Botones: %1").arg(texts.join(QStringLiteral(", "))));
    // Positions 0 and 1 are Ok and Cancel, following the loop's list; Yes and No are printed but
    // never checked.
    const bool spanish =
        texts.at(0) == QStringLiteral("Aceptar") && texts.at(1) == QStringLiteral("Cancelar");
    if (!spanish) {
        PrintLine(QStringLiteral("No se encontraron los textos de Qt en español (qtbase_es.qm)."));
    }
    // Flushed here because main returns this status at once.
    std::fflush(stdout);
    return spanish ? 0 : 1;
}
