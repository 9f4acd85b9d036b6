// copy between two register files through the real tasvel-cli; the server side of it is tried
// in tests/server.
#include "tests/cli/CliTestSupport.h"

namespace {

class CopyCommand : public CliTest {
  protected:
    // Three stays whose ids have gaps, so a copy that renumbers shows.
    void SetUp() override {
        InsertRow("'R1','Ana','2016-07-01','2016-07-08',2,2.0,28.0,2.8,30.8");
        InsertRow("'R2','Bea','2016-09-30','2016-10-02',3,2.0,12.0,1.2,13.2");
        InsertRow("'R3','Carla','2016-10-01','2016-10-11',1,1.0,8.5,0.85,9.35");
        InsertRow("'R4','Dani','2016-12-31','2017-01-02',4,1.0,8.0,0.8,8.8");
        InsertRow("'R5','Eva','2017-01-01','2017-01-03',2,0.5,2.0,0.2,2.2");
        Sql("DELETE FROM base WHERE id IN (2, 4)");
    }

    std::vector<std::vector<std::string>> Stays(const QString& path) {
        return RawRows(path.toStdString(), "SELECT * FROM base ORDER BY id");
    }

    QString Register() const { return directory_.filePath("datos.nxd"); }
    QString Target() const { return directory_.filePath("otro.nxd"); }
};

TEST_F(CopyCommand, CopiesEveryStayWithItsIdToANewFile) {
    const CliResult result = Run({"copy", "datos.nxd", "otro.nxd"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, "copiadas 3 estancias\n");
    EXPECT_EQ(Stays(Target()), Stays(Register()));
}

TEST_F(CopyCommand, ATargetWithStaysTakesThemOnlyWithAppendUnderNewIds) {
    ASSERT_EQ(Run({"copy", "datos.nxd", "otro.nxd"}).exitCode, 0);

    const CliResult refused = Run({"copy", "datos.nxd", "otro.nxd"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("el destino ya tiene 3 estancias")) << refused.err.toStdString();
    EXPECT_EQ(Stays(Target()).size(), 3u) << "nothing copied";

    const CliResult appended = Run({"copy", "datos.nxd", "otro.nxd", "--append"});
    ASSERT_EQ(appended.exitCode, 0) << appended.err.toStdString();
    EXPECT_EQ(appended.out, "copiadas 3 estancias\n");
    EXPECT_EQ(RawRows(Target().toStdString(), "SELECT group_concat(id), group_concat(nombre) FROM "
                                              "(SELECT id, nombre FROM base ORDER BY id)"),
              (std::vector<std::vector<std::string>>{{"1,3,5,6,7,8", "Ana,Carla,Eva,Ana,Carla,Eva"}}));
}

} // namespace
