// Saves killed at random moments leave a sound register that holds every save that was
// acknowledged, exactly once.
#include "tests/reliability/KillBurst.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

namespace {

TEST(KillBurst, EveryAcknowledgedSaveSurvivesSaveProcessesKilledAtRandomMoments) {
    ScopedTestDirectory dir;
    KillBurstOptions options;
    options.cliPath = TASVEL_CLI_PATH;
    options.directory = dir.path().toStdString();
    options.saves = 200;
    options.killShare = 0.3;
    options.seed =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());

    const KillBurstResult burst = RunKillBurst(options);
    const RegisterContents contents = ReadRegister(options.directory + "/datos.nxd");
    std::cout << "seed " << options.seed << "\n";
    PrintFigures(std::cout, burst, contents);

    EXPECT_EQ(contents.error, "");
    EXPECT_EQ(contents.integrity, "ok");
    EXPECT_EQ(LostAcknowledgements(burst, contents), std::vector<std::string>{});
    EXPECT_EQ(burst.failures, std::vector<std::string>{});
    // The burst did what it is for: some saves were killed, and most went through.
    EXPECT_GT(burst.killed, 0);
    EXPECT_GT(burst.acknowledged, options.saves / 2);
}

} // namespace
