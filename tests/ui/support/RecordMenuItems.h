#pragma once

#include "tests/support/ScriptedDialogOps.h"
#include "ui/records/RecordListActions.h"

#include <vector>

// The lists' context menu as the clerk sees it: "Imprimir" and "Modificar" enabled for one
// selected row, "Borrar" for any.
inline std::vector<PopupMenuItem> ExpectedRecordMenu(bool onlyOne, bool any) {
    return {{kMenuImprimir, "Imprimir", onlyOne},
            {kMenuModificar, "Modificar", onlyOne},
            PopupMenuItem::Separator(),
            {kMenuBorrar, "Borrar", any}};
}
