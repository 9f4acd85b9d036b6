// A long kill burst for a report, outside the test suite:
//   reliability_kill_burst TASVEL_CLI DIRECTORY [SAVES [KILL_SHARE [SEED]]]
// Exit status 0 when the register is sound and holds every acknowledged save exactly once.
#include "tests/reliability/KillBurst.h"

#include <chrono>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " TASVEL_CLI DIRECTORY [SAVES [KILL_SHARE [SEED]]]\n";
        return 2;
    }
    KillBurstOptions options;
    options.cliPath = argv[1];
    options.directory = argv[2];
    options.saves = argc > 3 ? std::stoi(argv[3]) : 2000;
    options.killShare = argc > 4 ? std::stod(argv[4]) : 0.3;
    options.seed = argc > 5 ? std::stoull(argv[5])
                            : static_cast<std::uint64_t>(
                                  std::chrono::system_clock::now().time_since_epoch().count());

    const KillBurstResult burst = RunKillBurst(options);
    const RegisterContents contents = ReadRegister(options.directory + "/datos.nxd");
    std::cout << "seed:                          " << options.seed << "\n";
    PrintFigures(std::cout, burst, contents);
    for (const std::string& problem : LostAcknowledgements(burst, contents)) {
        std::cout << "LOST: " << problem << "\n";
    }
    for (const std::string& failure : burst.failures) {
        std::cout << "FAILED: " << failure;
    }
    const bool sound = contents.error.empty() && contents.integrity == "ok" &&
                       LostAcknowledgements(burst, contents).empty();
    return sound ? 0 : 1;
}
