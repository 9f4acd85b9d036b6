#pragma once

// "tasvel --check-install": shows that an installed program finds what it needs besides its own
// file. Needs the application object, with Qt's Spanish texts already asked for: it prints the
// version, Qt's translations folder and the texts of real standard buttons, and gives 0 when
// those buttons read in Spanish ("Aceptar", "Cancelar"), 1 when they kept Qt's English texts.
int RunInstallCheck();
