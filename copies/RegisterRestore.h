#pragma once

#include "core/Clock.h"

#include <QString>

// Bringing a copy back as the register, in place of the file the programs open.

struct RestoreOutcome {
    bool restored = false;
    long long stays = 0; // in the copy, now in the register
    QString keptPath;    // the register it replaced, kept as a copy; empty when there was none
    bool inUse = false;  // refused: another program holds the register
    QString failure;
};

// Restores `copyPath` as the register `registerPath`. The copy is checked first (sound, with a
// table base holding the register's columns), before anything is touched. The register is
// locked for the whole restore, so it is refused while another program reads or writes it (a
// register in SQLite's write-ahead log mode: while another program has it open); under the lock
// the register it replaces is kept, as SQLite reads it (stays still in its log included), in
// `copiesFolder` under a name of the register and the moment `now`
// ("datos_2016-07-05_101500_antes_de_restaurar.nxd", KeptRegisterName), which no daily copy
// and no pruning ever takes. The copy is written into the register file itself, so a program
// that has it open sees the restored stays, and the register keeps its mode (one made here is
// its owner's only). A register that is no database at all is kept as it was and then replaced.
RestoreOutcome RestoreRegister(const QString& copyPath, const QString& registerPath,
                               const QString& copiesFolder, const LocalDateTime& now);
