#pragma once

#include <QIcon>

// Makes the program's compiled-in images (":/images/...") available; any number of calls.
void InitProgramResources();

// The program's icon in all its sizes.
QIcon ProgramIcon();
