// Files that hold guests' names are their owner's only, whatever the umask lets others read: a
// register made new and the journals SQLite keeps beside it. What exists already keeps its mode.
#ifndef _WIN32

#include "tests/register/file/RegisterTestSupport.h"
#include "tests/support/FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using PrivateModesTest = UsualUmaskTest;

TEST_F(PrivateModesTest, ANewRegisterAndTheJournalsBesideItAreItsOwnersOnly) {
    {
        RegisterDatabase db;
        ASSERT_TRUE(db.Open("datos.nxd")) << db.LastOpenError().toStdString();
        ASSERT_TRUE(db.Execute(CreateBaseTable()));
    }
    EXPECT_EQ(PermissionBits("datos.nxd"), 0600u);

    // SQLite gives its journals the register's mode: while another program writes, they hold
    // the pages it changes.
    const struct {
        const char* journalMode;
        std::vector<const char*> journals;
    } modes[]{{"DELETE", {"datos.nxd-journal"}}, {"WAL", {"datos.nxd-wal", "datos.nxd-shm"}}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.journalMode);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open("datos.nxd", &other), SQLITE_OK);
        const std::string write = std::string("PRAGMA journal_mode=") + mode.journalMode +
                                  "; BEGIN IMMEDIATE; INSERT INTO base (ref) VALUES ('r')";
        ASSERT_EQ(sqlite3_exec(other, write.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(other);
        for (const char* journal : mode.journals) {
            EXPECT_EQ(PermissionBits(journal), 0600u) << journal;
        }
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }

    // A register that exists keeps the mode it has, more open or less.
    for (const unsigned existing : {0644u, 0640u, 0400u}) {
        ASSERT_EQ(chmod("datos.nxd", existing), 0);
        RegisterDatabase db;
        ASSERT_TRUE(db.Open("datos.nxd"));
        db.Execute({"SELECT count(*) FROM base", {}});
        EXPECT_EQ(PermissionBits("datos.nxd"), existing);
    }
}

// SQLite would make a new register through a link planted under its name, readable by everyone:
// a link at the register's path is refused, whether it leads to a file or to nothing.
TEST_F(PrivateModesTest, ARegisterIsNeverOpenedThroughASymbolicLink) {
    ASSERT_TRUE(QDir().mkdir("ajena"));
    RawExecute("ajena/existente.nxd", CreateBaseTable().sql);
    for (const char* target : {"ajena/nuevo.nxd", "ajena/existente.nxd"}) {
        SCOPED_TRACE(target);
        QFile::remove("datos.nxd");
        ASSERT_TRUE(QFile::link(target, "datos.nxd"));
        RegisterDatabase db;
        EXPECT_FALSE(db.Open("datos.nxd"));
        EXPECT_TRUE(db.LastOpenError().startsWith("datos.nxd es un enlace simbólico"))
            << db.LastOpenError().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists("ajena/nuevo.nxd"));
}

} // namespace

#endif
