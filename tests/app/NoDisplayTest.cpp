// The desktop program started where no window can open: it says so in Spanish, points to the
// command-line companion and ends with status 1, instead of Qt's English platform error and an
// abort.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int exitCode = -1; // -1: did not end normally (a crash or an abort)
    QString out;
    QString err;
};

// tasvel run with nothing of the test's environment but the given variables (and the
// sanitizers' options of an instrumented build).
ProgramRun RunProgram(const QStringList& variables, const QStringList& arguments = {}) {
    QProcessEnvironment environment;
    const QProcessEnvironment inherited = QProcessEnvironment::systemEnvironment();
    for (const char* kept : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (inherited.contains(kept)) {
            environment.insert(kept, inherited.value(kept));
        }
    }
    for (const QString& variable : variables) {
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TASVEL_APP_PATH), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    ProgramRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(NoDisplay, TheProgramSaysItNeedsAGraphicalSessionAndEndsWithOne) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "a Windows session always has its display";
#endif
    const struct {
        const char* name;
        QStringList variables;
        const char* reason;
    } cases[]{
        {"an empty environment", {}, "(DISPLAY no está definido)"},
        {"a display nobody serves",
         {"DISPLAY=:4711"},
         "(no se puede conectar con la pantalla :4711)"},
        {"X11 asked for without a display",
         {"QT_QPA_PLATFORM=xcb"},
         "(la plataforma gráfica xcb no se puede abrir)"},
        {"a Wayland display nobody serves",
         {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=tasvel-none-0"},
         "(no se puede conectar con la pantalla tasvel-none-0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunProgram(c.variables);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.startsWith("tasvel necesita una sesión gráfica: no hay pantalla " +
                                       QString::fromUtf8(c.reason)))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("tasvel-cli quote --category 1")) << run.err.toStdString();
        // Nothing of Qt's own English words about it.
        for (const char* english : {"platform plugin", "qt.qpa", "could not connect"}) {
            EXPECT_FALSE(run.err.contains(english)) << english << "\n" << run.err.toStdString();
        }
    }
}

// Where a display opens, the program starts as before and Qt's own messages still reach
// standard error.
TEST(NoDisplay, AWindowSystemThatOpensStartsTheProgram) {
    const ProgramRun run =
        RunProgram({"QT_QPA_PLATFORM=offscreen", "QT_DEBUG_PLUGINS=1"}, {"--check-install"});
    EXPECT_TRUE(run.out.startsWith("Pernoxa ")) << run.out.toStdString();
    EXPECT_FALSE(run.err.contains("sesión gráfica")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("offscreen")) << run.err.toStdString();
}

} // namespace
