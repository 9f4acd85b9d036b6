// The command-line save under the same register faults as the window: it says SQLite's reason,
// prints no record number, stores nothing, and a retry once the fault is over saves the stay.
#include "tests/cli/CliProcess.h"
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/reliability/RegisterFaults.h"

#include <QDir>

namespace {

using Rows = std::vector<std::vector<std::string>>;

class CliRegisterFaultTest : public ::testing::TestWithParam<RegisterFaultCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Save("A-1").out.startsWith("Registro: 1\n"));
        fault_ = GetParam().make();
        if (const auto reason = fault_->Prepare(dir_.path())) {
            GTEST_SKIP() << *reason;
        }
        stored_ = RawRows("datos.nxd", "SELECT * FROM base");
        ASSERT_EQ(stored_.size(), 1u);
    }

    void TearDown() override { fault_.reset(); }

    CliResult Save(const QString& ref) {
        // The register of the current directory, wherever the fault moved it.
        return RunCli({"save", "--db", QDir::current().filePath("datos.nxd"), "--ref", ref,
                       "--name", "Ana", "--persons", "2", "--category", "1", "2016-07-01",
                       "2016-07-05"},
                      dir_.filePath("settings"));
    }

    ScopedTestDirectory dir_;
    std::unique_ptr<RegisterFault> fault_;
    Rows stored_;
};

TEST_P(CliRegisterFaultTest, AFailedSaveSaysWhyPrintsNoNumberAndARetrySavesTheStay) {
    fault_->Engage();
    const CliResult failed = Save("F-1");
    fault_->Release();

    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err, "tasvel-cli save: " + fault_->Message() + "\n");
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(RawRows("datos.nxd", "PRAGMA integrity_check"), Rows{{"ok"}});
    EXPECT_EQ(RawRows("datos.nxd", "SELECT * FROM base"), stored_);

    const CliResult retry = Save("F-1");
    if (!fault_->RetrySucceeds()) {
        EXPECT_EQ(retry.err, failed.err) << "the file system is still read-only";
        EXPECT_EQ(RawRows("datos.nxd", "SELECT * FROM base"), stored_);
        return;
    }
    EXPECT_TRUE(retry.out.startsWith("Registro: 2\n")) << retry.err.toStdString();
    EXPECT_EQ(RawRows("datos.nxd", "SELECT ref FROM base"), (Rows{{"A-1"}, {"F-1"}}));
}

INSTANTIATE_TEST_SUITE_P(Faults, CliRegisterFaultTest, ::testing::ValuesIn(RegisterFaultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
