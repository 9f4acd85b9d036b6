/*
 * Runs the delete command on a register of five stays and checks the count it reports, which ids
 * remain, and that a bad id refuses the whole command.
 */
#include "tests/cli/CliTestSupport.h"

namespace {

using DeleteCommand = CliTest;

TEST_F(DeleteCommand, DeletesTheGivenStaysAndCountsOnlyThoseThatExisted) {
    for (int i = 0; i < 5; ++i) {
        Sql("INSERT INTO base (ref) VALUES ('r')");
    }
    struct Case {
        QStringList ids;
        QString out;
        QString remaining;
    };
    // The cases share the register, each starting from what the one before left. A repeated 3
    // counts once; -1, 0 and the already deleted 3 count nothing; and --db between ids is read as
    // an option.
    const Case cases[] = {
        {{"2", "4", "99"}, "2 registros borrados\n", "1,3,5"},
        {{"3", "3"}, "1 registro borrado\n", "1,5"},
        {{"-1", "0", "3"}, "0 registros borrados\n", "1,5"},
        {{"1", "--db", "datos.nxd", "5"}, "2 registros borrados\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.join(' ').toStdString());
        const CliResult result = Run(QStringList{"delete"} + c.ids);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(Rows("SELECT coalesce(group_concat(id),'') FROM base"),
                  (std::vector<QStringList>{{c.remaining}}));
    }
}

TEST_F(DeleteCommand, AnUnreadableIdDeletesNothing) {
    Sql("INSERT INTO base (ref) VALUES ('r')");
    Sql("INSERT INTO base (ref) VALUES ('r')");
    const CliResult result = Run({"delete", "1", "2", "3x"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.startsWith("tasvel-cli delete: ID no válido: 3x; no se ha borrado nada"))
        << result.err.toStdString();
    EXPECT_EQ(Rows("SELECT count(*) FROM base"), (std::vector<QStringList>{{"2"}}));
}

} // namespace
