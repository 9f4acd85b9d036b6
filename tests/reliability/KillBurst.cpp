/*
 * Runs a burst of save commands of a command-line program against one SQLite register, killing
 * some of them with SIGKILL at random moments, then checks what the file holds. RunKillBurst
 * spawns each save as a SaveProcess, with stdout and stderr piped back and XDG_CONFIG_HOME pointed
 * into the burst directory. The first saves run undisturbed to time a save; the later ones may be
 * killed at a random point within 1.2 times that time. Each outcome, and any id a save printed as
 * its acknowledgement, goes into KillBurstResult. ReadRegister then opens the file as the next
 * program would, LostAcknowledgements compares the two, and PrintFigures reports the counts.
 */
#include "tests/reliability/KillBurst.h"

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <random>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The process environment, copied into each save's own environment.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct SaveRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Reads until end of file or an error, then closes the descriptor.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return text;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// One spawned save. Finish reaps it and collects its output, and must be called once for each
// process.
class SaveProcess {
  public:
    SaveProcess(const KillBurstOptions& options, const std::string& ref, int number) {
        int out[2];
        int err[2];
        // If a pipe cannot be made, pid_ stays -1 and Started() is false.
        if (pipe(out) != 0 || pipe(err) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        // The child closes every pipe end after the dup2s, and the parent closes its write ends
        // after spawning. Reads therefore reach end of file once the child exits.
        for (const int fd : {out[0], out[1], err[0], err[1]}) {
            posix_spawn_file_actions_addclose(&actions, fd);
        }
        // registerLocation, when given, replaces datos.nxd in the burst directory.
        const std::string db = options.registerLocation.empty()
                                   ? options.directory + "/datos.nxd"
                                   : options.registerLocation;
        const std::string name = "Huésped " + std::to_string(number);
        // With seed 7 and number 3, the ref is "K7-3" and the name is "Huésped 3".
        std::vector<std::string> arguments{
            options.cliPath, "save", "--db",       db,  "--ref",      ref,         "--name", name,
            "--persons",     "2",    "--category", "1", "2016-07-01", "2016-07-05"};
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        // The settings of the burst's own directory, never the user's.
        std::vector<std::string> environment{"XDG_CONFIG_HOME=" + options.directory + "/settings"};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (std::strncmp(*variable, "XDG_CONFIG_HOME=", 16) != 0) {
                environment.emplace_back(*variable);
            }
        }
        std::vector<char*> envp;
        for (std::string& variable : environment) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        // posix_spawn does not search PATH, so cliPath must be a path to the program.
        if (posix_spawn(&pid_, options.cliPath.c_str(), &actions, nullptr, argv.data(),
                        envp.data()) != 0) {
            // After a failed spawn pid_ is set to -1, so Started() reports the failure.
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }

    bool Started() const { return pid_ > 0; }
    // Only sends the signal; Finish reaps the process.
    void Kill() { kill(pid_, SIGKILL); }

    SaveRun Finish() {
        SaveRun run;
        if (pid_ > 0) {
            // When the save never started, status stays 0.
            waitpid(pid_, &run.status, 0);
        }
        run.out = ReadAll(out_);
        run.err = ReadAll(err_);
        return run;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
};

// The id in "Registro: N" at the start of a line of complete output, or -1.
std::int64_t AcknowledgedId(const std::string& out) {
    // "Registro: 42\n" gives 42. A label not at the start of a line, or output cut off before the
    // newline by a kill, gives -1. Only the first occurrence of the label is looked at.
    const std::string label = "Registro: ";
    const std::size_t at = out.find(label);
    const std::size_t end = out.find('\n', at);
    if (at == std::string::npos || end == std::string::npos || (at != 0 && out[at - 1] != '\n')) {
        return -1;
    }
    try {
        // Text that is not a number, such as "Registro: abc\n", throws and gives -1.
        return std::stoll(out.substr(at + label.size(), end - at - label.size()));
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace

KillBurstResult RunKillBurst(const KillBurstOptions& options) {
    KillBurstResult result;
    // Seeded, so the same seed gives the same kill decisions and delays; the real timing still
    // varies.
    std::mt19937_64 random(options.seed);
    const std::string journal = options.directory + "/datos.nxd-journal";
    // Appended rather than "K" + std::to_string(...): GCC 12 at -O3 takes the insertion at the
    // front for an overlapping copy and stops the build with a false -Wrestrict.
    std::string prefix = "K";
    prefix += std::to_string(options.seed);
    prefix += '-';
    // Counts the saves started. It names each ref and ends the main loop.
    int number = 0;

    // Returns how long the save took, or zero when it could not start. The ref number is used up
    // either way, so the loop still advances.
    const auto runOne = [&](bool mayKill, double windowMs) {
        const std::string ref = prefix + std::to_string(++number);
        // Checked before the start, so a journal counts as left mid-write only if it appeared
        // during this save.
        const bool journalBefore = Exists(journal);
        const Clock::time_point start = Clock::now();
        SaveProcess process(options, ref, number);
        if (!process.Started()) {
            result.failures.push_back(ref + ": could not start " + options.cliPath);
            return Clock::duration{};
        }
        bool killSent = false;
        // Each save is killed with probability killShare, at a delay drawn uniformly between 0 and
        // windowMs.
        if (mayKill && std::bernoulli_distribution(options.killShare)(random)) {
            const double delayMs = std::uniform_real_distribution<double>(0, windowMs)(random);
            // A delay of 3.25 ms sleeps until 3250 µs after the start.
            std::this_thread::sleep_until(
                start + std::chrono::microseconds(static_cast<long>(delayMs * 1000)));
            process.Kill();
            killSent = true;
            ++result.killsSent;
        }
        const SaveRun run = process.Finish();
        const Clock::duration took = Clock::now() - start;
        ++result.saves;
        // Counts as killed only if our SIGKILL is what ended it. A save that finished before the
        // signal is judged by its exit status.
        if (WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL && killSent) {
            ++result.killed;
            if (!journalBefore && Exists(journal)) {
                ++result.killedMidWrite;
            }
        } else if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
            ++result.failed;
            result.failures.push_back(ref + ": " + run.err);
        }
        // A killed save still counts as acknowledged if its whole line was printed before the
        // kill.
        if (const std::int64_t id = AcknowledgedId(run.out); id >= 0) {
            ++result.acknowledged;
            result.acknowledgedIds[ref] = id;
        }
        return took;
    };

    // How long an undisturbed save takes on this machine, so the kills fall across its life.
    constexpr int kCalibrationSaves = 5;
    Clock::duration calibration{};
    // These saves count toward options.saves as well.
    for (int i = 0; i < kCalibrationSaves && i < options.saves; ++i) {
        calibration += runOne(false, 0);
    }
    // Five saves totalling 40 ms give 8 ms and a kill window of 9.6 ms.
    result.calibratedSaveMs =
        std::chrono::duration<double, std::milli>(calibration).count() / kCalibrationSaves;
    const double windowMs = result.calibratedSaveMs * 1.2;
    while (number < options.saves) {
        runOne(true, windowMs);
    }
    return result;
}

RegisterContents ReadRegister(const std::string& path) {
    RegisterContents contents;
    sqlite3* db = nullptr;
    // Read-write, as the next program to open it: a journal left by a killed save is rolled back.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        contents.error = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return contents;
    }
    // Any prepare or step error is stored in contents.error, and a later error replaces an earlier
    // one.
    const auto query = [&](const char* sql, auto onRow) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            contents.error = sqlite3_errmsg(db);
            return;
        }
        int step = SQLITE_OK;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            onRow(statement);
        }
        if (step != SQLITE_DONE) {
            contents.error = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    };
    query("PRAGMA integrity_check", [&](sqlite3_stmt* row) {
        // A sound file gives the single row "ok". Otherwise each problem is one row, and the rows
        // are joined by newlines.
        contents.integrity += (contents.integrity.empty() ? "" : "\n");
        contents.integrity += reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    });
    query("SELECT ref, id FROM base", [&](sqlite3_stmt* row) {
        const auto* ref = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        // Ids are gathered per ref, so a ref stored twice shows up. A NULL ref is kept under "".
        contents.idsByRef[ref != nullptr ? ref : ""].push_back(sqlite3_column_int64(row, 1));
    });
    sqlite3_close(db);
    return contents;
}

std::vector<std::string> LostAcknowledgements(const KillBurstResult& burst,
                                              const RegisterContents& contents) {
    std::vector<std::string> lost;
    // An acknowledged ref must be stored exactly once, under the id that was printed.
    for (const auto& [ref, id] : burst.acknowledgedIds) {
        const auto stored = contents.idsByRef.find(ref);
        if (stored == contents.idsByRef.end()) {
            lost.push_back(ref + " (id " + std::to_string(id) + ") is missing");
        } else if (stored->second != std::vector<std::int64_t>{id}) {
            lost.push_back(ref + " is stored " + std::to_string(stored->second.size()) +
                           " times or under another id than " + std::to_string(id));
        }
    }
    for (const auto& [ref, ids] : contents.idsByRef) {
        // A ref that was not acknowledged may be absent or stored once, since a kill can land
        // after the commit. Stored twice, it is reported.
        if (ids.size() > 1 && burst.acknowledgedIds.count(ref) == 0) {
            lost.push_back(ref + " is stored " + std::to_string(ids.size()) + " times");
        }
    }
    return lost;
}

void PrintFigures(std::ostream& out, const KillBurstResult& burst,
                  const RegisterContents& contents) {
    // Counts every row, duplicates included.
    int stored = 0;
    for (const auto& [ref, ids] : contents.idsByRef) {
        stored += static_cast<int>(ids.size());
    }
    out << "saves started:                 " << burst.saves << "\n"
        << "undisturbed save took (ms):    " << burst.calibratedSaveMs << "\n"
        << "SIGKILLs sent:                 " << burst.killsSent << "\n"
        << "killed before finishing:       " << burst.killed << "\n"
        << "killed with a journal on disk: " << burst.killedMidWrite << "\n"
        << "failed on their own:           " << burst.failed << "\n"
        << "acknowledged:                  " << burst.acknowledged << "\n"
        << "stays in the file:             " << stored << "\n"
        << "integrity_check:               " << contents.integrity << "\n"
        << "acknowledged stays lost:       " << LostAcknowledgements(burst, contents).size()
        << "\n";
}
