/*
 * Loads and installs Qt's Spanish standard texts, reporting whether both steps worked.
 */
#include "ui/platform/SpanishTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallSpanishTranslations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_es"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // The translator is a child of the application, so without this delete a failed one would
        // stay alive, unused, until the application ends.
        delete translator;
        return false;
    }
    return true;
}
