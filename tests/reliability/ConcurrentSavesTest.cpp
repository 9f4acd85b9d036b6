// Scripts saving stays into one register at the same time: each save waits for the others'
// writes instead of being refused with "database is locked".
#include "tests/support/PlatformSkips.h"
#include "tests/register/file/RegisterTestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <memory>
#include <set>
#include <vector>

namespace {

constexpr int kScripts = 4;
constexpr int kSavesEach = 200;

// One shell saving `saves` stays one after the other with tasvel-cli, references <prefix>-<n>;
// it goes on after a refused save and ends with 1 if there was one.
std::unique_ptr<QProcess> StartSavingScript(const QString& prefix, int saves,
                                            const QString& configHome) {
    auto shell = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", configHome);
    shell->setProcessEnvironment(environment);
    const QString script = QStringLiteral(
        "status=0; i=1; while [ $i -le %1 ]; do "
        "\"$0\" save --db datos.nxd --ref \"$1-$i\" --name Ana --persons 2 --category 1 "
        "2016-07-01 2016-07-05 >/dev/null || status=1; i=$((i + 1)); done; exit $status");
    shell->start("sh", {"-c", script.arg(saves), QStringLiteral(TASVEL_CLI_PATH), prefix});
    return shell;
}

TEST(ConcurrentSaves, FourScriptsSavingIntoOneRegisterAreNeverRefused) {
    SKIP_ON_WINDOWS("the saving scripts are POSIX shell scripts");
    ScopedTestDirectory dir;
    std::vector<std::unique_ptr<QProcess>> scripts;
    for (int script = 0; script < kScripts; ++script) {
        scripts.push_back(StartSavingScript(QStringLiteral("S%1").arg(script), kSavesEach,
                                            dir.filePath("settings")));
    }
    for (auto& script : scripts) {
        ASSERT_TRUE(script->waitForFinished(300000));
        EXPECT_EQ(script->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(script->exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(script->readAllStandardError()), "");
    }

    EXPECT_EQ(RawRows("datos.nxd", "PRAGMA integrity_check"),
              (std::vector<std::vector<std::string>>{{"ok"}}));
    std::set<std::string> refs;
    for (const auto& row : RawRows("datos.nxd", "SELECT ref FROM base")) {
        refs.insert(row.at(0));
    }
    EXPECT_EQ(refs.size(), static_cast<std::size_t>(kScripts * kSavesEach));
    EXPECT_EQ(RawRows("datos.nxd", "SELECT count(*) FROM base"),
              (std::vector<std::vector<std::string>>{{std::to_string(kScripts * kSavesEach)}}));
}

} // namespace
