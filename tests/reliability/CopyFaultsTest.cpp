// Copies of the register that cannot be written: a folder that is read-only, missing or full.
// The clerk is told once, no file is left under a copy's name, and the work goes on.
#include "copies/CopyPruning.h"
#include "tests/reliability/FileFaults.h"
#include "tests/reliability/ReliabilityFixture.h"
#include "tests/support/RawSettings.h"
#include "ui/mainwindow/AutomaticCopies.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <functional>
#include <memory>
#include <optional>

namespace {

// A folder of copies that fails; Prepare gives the folder, or why the fault cannot be made.
struct CopyFault {
    const char* name;
    const char* reason; // in the warning
    std::function<std::optional<std::string>(const QString& directory, QString& folder,
                                             std::shared_ptr<void>& holder)>
        prepare;
};

void PrintTo(const CopyFault& fault, std::ostream* out) {
    *out << fault.name;
}

const CopyFault kFaults[] = {
    {"ReadOnlyFolder", "unable to open database file",
     [](const QString& directory, QString& folder, std::shared_ptr<void>& holder) {
         folder = directory + "/copias";
         QDir().mkdir(folder);
         auto readOnly = std::make_shared<ReadOnlyFolder>(folder);
         holder = readOnly;
         return readOnly->Reason();
     }},
    {"MissingFolder", "no se puede crear la carpeta de copias",
     [](const QString& directory, QString& folder, std::shared_ptr<void>&) {
         // A stick that is not plugged in.
         folder = directory + "/stick/copias";
         StoreSettings({{"Carpeta copias", folder}});
         return std::optional<std::string>();
     }},
    {"FullFileSystem", "database or disk is full",
     [](const QString& directory, QString& folder, std::shared_ptr<void>& holder) {
         folder = directory + "/copias";
         auto disk = std::make_shared<SmallDisk>(folder, 64 * 1024);
         holder = disk;
         if (disk->Reason()) {
             return disk->Reason();
         }
         disk->Fill();
         return std::optional<std::string>();
     }},
};

class CopyFaultTest : public StaysWindowTest, public ::testing::WithParamInterface<CopyFault> {
  protected:
    void SetUp() override {
        SetAutomaticCopiesForTesting(true);
        StoreEstablishment();
        StoreTodaysStays({"Ana", "Bea"});
        if (const auto reason = GetParam().prepare(dir_.path(), folder_, holder_)) {
            GTEST_SKIP() << *reason;
        }
    }
    void TearDown() override {
        window_.reset();
        holder_.reset();
    }

    QString folder_;
    std::shared_ptr<void> holder_;
};

TEST_P(CopyFaultTest, OneWarningNoFileUnderACopysNameAndTheSaveGoesOn) {
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    Start();
    SettleCopies();
    ASSERT_EQ(ops_.Boxes().size(), 1u);
    const auto& box = ops_.Boxes()[0];
    EXPECT_TRUE(box.text.startsWith("No se pudo hacer la copia de seguridad: "))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(GetParam().reason)) << box.text.toStdString();
    EXPECT_EQ(box.style, BoxStyle::Warning);
    EXPECT_EQ(box.owner, &Window());

    FillStay("N-1", "Nuevo", "2");
    Calcular();
    Guardar();
    EXPECT_EQ(FileRows().size(), 3u);
    EXPECT_EQ(ListRows().size(), 3u);
    EXPECT_EQ(Edit("referenceEdit")->text(), "");

    // Closing after the save tries again, and fails again without a second warning that day.
    EXPECT_TRUE(Window().close());
    EXPECT_EQ(ops_.Boxes().size(), 1u);
    for (const QString& name : QDir(folder_).entryList(QDir::Files)) {
        EXPECT_FALSE(ParseCopyName(name)) << name.toStdString();
        EXPECT_FALSE(name.endsWith(".tmp")) << name.toStdString();
    }
    EXPECT_EQ(IntegrityCheck(), "ok");
}

INSTANTIATE_TEST_SUITE_P(Faults, CopyFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
