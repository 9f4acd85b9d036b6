#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// A burst of saves with `tasvel-cli save`, one process per stay, some of them killed with
// SIGKILL at a random moment, and what the register holds afterwards.

struct KillBurstOptions {
    std::string cliPath;
    std::string directory; // holds datos.nxd and the settings the processes read
    // The register the saves go to when not datos.nxd in `directory`: a server's connection
    // string.
    std::string registerLocation;
    int saves = 200;
    // The share of the saves that get a SIGKILL, at a moment drawn uniformly from the start of
    // the process to a little past the time an undisturbed save takes.
    double killShare = 0.25;
    std::uint64_t seed = 1;
};

struct KillBurstResult {
    int saves = 0;
    int killsSent = 0;
    int killed = 0;         // ended by the SIGKILL (the others had already finished)
    int killedMidWrite = 0; // killed with the register's rollback journal on disk
    int acknowledged = 0;   // printed "Registro: N"
    int failed = 0;         // ended on their own with a failure status
    double calibratedSaveMs = 0;
    // Reference of every acknowledged save and the id it printed.
    std::map<std::string, std::int64_t> acknowledgedIds;
    std::vector<std::string> failures; // stderr of the failed ones
};

// What the register holds after the burst.
struct RegisterContents {
    std::string integrity; // PRAGMA integrity_check, lines joined with "\n"; "ok" when sound
    std::map<std::string, std::vector<std::int64_t>> idsByRef;
    std::string error; // the file could not be read
};

KillBurstResult RunKillBurst(const KillBurstOptions& options);
RegisterContents ReadRegister(const std::string& path);

// The acknowledged saves that are missing, stored more than once, or under another id.
std::vector<std::string> LostAcknowledgements(const KillBurstResult& burst,
                                              const RegisterContents& contents);

// The figures of a burst, one per line.
void PrintFigures(std::ostream& out, const KillBurstResult& burst,
                  const RegisterContents& contents);
