// Files that hold guests' names are their owner's only, whatever the umask lets others read:
// the copies and the folder they go to, the register kept before a restore. What exists already
// keeps its mode.
#ifndef _WIN32

#include "copies/RegisterBackup.h"
#include "copies/RegisterRestore.h"
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/support/FileModes.h"

#include <QDir>

#include <sys/stat.h>

namespace {

using PrivateModesTest = UsualUmaskTest;

TEST_F(PrivateModesTest, CopiesTheirFolderAndTheRegisterKeptByARestoreAreTheOwnersOnly) {
    // A register made by an earlier version, readable by everyone, and one made now.
    RawExecute("datos.nxd", CreateBaseTable().sql + "; INSERT INTO base (ref) VALUES ('r')");
    ASSERT_EQ(PermissionBits("datos.nxd"), 0644u);
    // A folder of copies the user made on a stick, open to the group.
    ASSERT_TRUE(QDir().mkdir("stick"));
    ASSERT_EQ(chmod("stick", 0750), 0);

    const CalendarDate day = MakeDate(2016, 7, 5);
    const CopyOutcome copy = MakeRegisterCopy("datos.nxd", "copias", day);
    ASSERT_TRUE(copy.made) << copy.failure.toStdString();
    ASSERT_TRUE(MakeRegisterCopy("datos.nxd", "stick", day).made);
    const LocalDateTime now{MakeDate(2016, 7, 6), 10, 15, 0};
    const RestoreOutcome restore = RestoreRegister(copy.path, "datos.nxd", "copias", now);
    ASSERT_TRUE(restore.restored) << restore.failure.toStdString();
    const RestoreOutcome restoreNew = RestoreRegister(copy.path, "nuevo.nxd", "copias", now);
    ASSERT_TRUE(restoreNew.restored) << restoreNew.failure.toStdString();

    const struct {
        QString path;
        unsigned mode;
    } expected[]{
        {"copias", 0700u},         {copy.path, 0600u},
        {"stick", 0750u},          {"stick/datos_2016-07-05.nxd", 0600u},
        {restore.keptPath, 0600u}, {"datos.nxd", 0644u}, // restored into, its mode as it was
        {"nuevo.nxd", 0600u},                            // made by the restore
    };
    for (const auto& file : expected) {
        EXPECT_EQ(PermissionBits(file.path), file.mode) << file.path.toStdString();
    }
}

// A folder of copies others may write to could have a copy's temporary file swapped for a link
// before it is named: no copy is made in it, nor a register kept there by a restore.
TEST_F(PrivateModesTest, AFolderOfCopiesOthersMayWriteToIsRefused) {
    RawExecute("datos.nxd", CreateBaseTable().sql + "; INSERT INTO base (ref) VALUES ('r')");
    const CalendarDate day = MakeDate(2016, 7, 5);
    const CopyOutcome copy = MakeRegisterCopy("datos.nxd", "propia", day);
    ASSERT_TRUE(copy.made) << copy.failure.toStdString();
    ASSERT_TRUE(QDir().mkdir("compartida"));
    for (const unsigned mode : {0770u, 0707u, 01777u}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod("compartida", mode), 0);
        const CopyOutcome refused = MakeRegisterCopy("datos.nxd", "compartida", day);
        EXPECT_FALSE(refused.made);
        EXPECT_EQ(refused.failure.left(refused.failure.indexOf(':')),
                  "otros usuarios pueden escribir en la carpeta de copias compartida")
            << refused.failure.toStdString();
        const RestoreOutcome restore = RestoreRegister(copy.path, "datos.nxd", "compartida",
                                                       {MakeDate(2016, 7, 6), 10, 15, 0});
        EXPECT_FALSE(restore.restored);
        EXPECT_TRUE(restore.failure.contains("otros usuarios pueden escribir"))
            << restore.failure.toStdString();
        EXPECT_TRUE(QDir("compartida").isEmpty());
    }
}

} // namespace

#endif
