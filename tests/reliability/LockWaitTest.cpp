// Another program writing to the register while the clerk saves (a script saving stays, a
// second desk): the window waits for it as long as a few seconds, and only then says so.
#include "tests/reliability/ExternalLock.h"
#include "tests/reliability/ReliabilityFixture.h"

#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;

class LockWaitTest : public StaysWindowTest {
  protected:
    void SetUp() override {
        if (const auto reason = ExternalLock::Unavailable()) {
            GTEST_SKIP() << *reason;
        }
        StoreEstablishment();
        Start();
        FillStay("N-1", "Nuevo", "2");
        Calcular();
        ASSERT_EQ(Figures(), QStringList({"28,00", "2,80", "30,80"}));
    }

    // Another program takes the write lock and keeps it for `hold`.
    void AnotherProgramWritesFor(std::chrono::milliseconds hold) {
        lock_ =
            std::make_unique<ExternalLock>(CTasvelDlg::kRegisterFile, ExternalLock::Kind::Write);
        ASSERT_TRUE(lock_->Held()) << lock_->Output().toStdString();
        lock_->ReleaseAfter(hold);
    }

    void ExpectOneStayStored() {
        EXPECT_EQ(FileRows(), (std::vector<std::vector<std::string>>{
                                  {"1", "N-1", "Nuevo", "2016-07-05", "2016-07-12", "2", "2.0",
                                   "28.0", "2.8", "30.8"}}));
        EXPECT_EQ(IntegrityCheck(), "ok");
        EXPECT_EQ(ListRows().size(), 1u);
        EXPECT_EQ(Edit("referenceEdit")->text(), "");
    }

    std::unique_ptr<ExternalLock> lock_;
};

TEST_F(LockWaitTest, ASaveWaitsForAWriteOfASecondAndGoesThroughWithoutABox) {
    AnotherProgramWritesFor(1s);
    Guardar();
    EXPECT_TRUE(ops_.Boxes().empty());
    ExpectOneStayStored();
}

TEST_F(LockWaitTest, ALockKeptLongerThanTheWaitIsShownAndTheRetrySavesOnce) {
    AnotherProgramWritesFor(8s);
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    Guardar();
    ASSERT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_EQ(ops_.Boxes()[0].text, "database is locked");
    EXPECT_EQ(ops_.Boxes()[0].caption, "");
    EXPECT_EQ(ops_.Boxes()[0].style, BoxStyle::Warning);
    EXPECT_EQ(ops_.Boxes()[0].owner, &Window());
    EXPECT_TRUE(FileRows().empty());
    EXPECT_EQ(Edit("referenceEdit")->text(), "N-1");
    EXPECT_EQ(Figures(), QStringList({"28,00", "2,80", "30,80"}));
    EXPECT_TRUE(Button("guardarButton")->isEnabled());

    // Pressed again at once: this save waits out the rest of the other program's write.
    Guardar();
    EXPECT_EQ(ops_.Boxes().size(), 1u);
    ExpectOneStayStored();
}

} // namespace
