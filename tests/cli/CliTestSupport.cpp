#include "tests/cli/CliTestSupport.h"

#include "register/RegisterStatements.h"

#include <QFile>

namespace {

void Execute(const Statement& statement, const RowHandler& handler = {}) {
    const bool created = !QFile::exists("datos.nxd");
    RegisterDatabase db;
    ASSERT_TRUE(db.Open("datos.nxd"));
    if (created) {
        ASSERT_TRUE(db.Execute(CreateBaseTable()));
    }
    QString failure;
    EXPECT_TRUE(db.Execute(statement, handler, [&failure](const QString& m) { failure = m; }))
        << statement.sql << ": " << failure.toStdString();
}

} // namespace

void CliTest::Sql(const std::string& sql) {
    Execute({sql, {}});
}

std::vector<QStringList> CliTest::Rows(const std::string& sql) {
    std::vector<QStringList> rows;
    Execute({sql, {}}, [&rows](const RegisterRow& row) {
        QStringList texts;
        for (int i = 0; i < row.columnCount(); ++i) {
            texts.append(row.isNull(i) ? QStringLiteral("<NULL>") : row.text(i));
        }
        rows.push_back(texts);
    });
    return rows;
}

void CliTest::InsertRow(const std::string& values) {
    Sql("INSERT INTO base (ref,nombre,llegada,salida,pax,precio,bruto,iva,total) VALUES (" +
        values + ")");
}

QStringList OutputLines(const QString& out) {
    QStringList lines = out.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}
