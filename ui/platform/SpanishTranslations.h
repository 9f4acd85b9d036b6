#pragma once

class QCoreApplication;

// Loads Qt's own Spanish texts (qtbase_es) from Qt's translations folder into the application,
// so standard buttons read "Aceptar", "Sí", "No", "Cancelar". False when they cannot be loaded;
// the program then runs with Qt's English texts.
bool InstallSpanishTranslations(QCoreApplication& application);
