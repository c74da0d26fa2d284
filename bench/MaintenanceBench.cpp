// The backup and the compaction of the backup window on the benchmark register, against the sqlite3 shell doing
// the same on the same file: ".backup" and "VACUUM INTO". The shell runs in a process of its own, so the pairs are
// judged on the time on the clock; every run writes the whole database (about 450 MB) to the disk.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchClock.h"
#include "BenchDatabase.h"
#include "Comparison.h"
#include "SilentPrompter.h"
#include "admin/DatabaseMaintenance.h"
#include "context/AppContext.h"
#include "platform/Office.h"
#include "platform/Shell.h"
#include "store/DatabaseFiles.h"

namespace {

constexpr double kAllowedRatio = 1.2;
constexpr int kRepetitions = 5;

// A data folder of its own holding a copy of the benchmark register, as the program keeps it: the compaction
// replaces the database it works on, and the cached register stays as it is.
struct DataFolder
{
    DataFolder()
    {
        context = std::make_unique<AppContext>(AppPaths{QString(), folder.path()}, prompter, clock, shell, office);
        ready = QDir().mkpath(folder.path() + QStringLiteral("/data"))
                && QFile::copy(benchDatabase::path(), context->paths.databaseFile())
                && context->database.openDatabase(context->paths.databaseFile());
    }

    QTemporaryDir folder;
    SilentPrompter prompter;
    BenchClock clock;
    DesktopShell shell;
    DesktopOffice office;
    std::unique_ptr<AppContext> context;
    bool ready = false;
};

bool runShell(const QString &database, const QString &command)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {database, command});
    return shell.waitForFinished(-1) && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
}

void backupProgram(benchmark::State &state)
{
    DataFolder data;
    if (!data.ready) {
        state.SkipWithError("the database could not be copied");
        return;
    }
    const qint64 size = QFileInfo(data.context->paths.databaseFile()).size();
    for (auto _ : state) {
        const FileResult backup = backUpOfficeDatabase(*data.context);
        state.PauseTiming();
        const bool whole = backup && QFileInfo(backup.path).size() == size;
        if (backup)
            QFile::remove(backup.path);
        if (!whole) {
            state.SkipWithError(backup ? "the backup is not the size of the database" : qPrintable(backup.error));
            break;
        }
        state.ResumeTiming();
    }
}

// The sqlite3 shell writing target (a name in the data folder) from the register by command (%1: the target),
// the target removed after each run outside the timing.
void shellCopy(benchmark::State &state, const QString &target, const QString &command)
{
    DataFolder data;
    if (!data.ready) {
        state.SkipWithError("the database could not be copied");
        return;
    }
    const QString path = data.folder.filePath(target);
    for (auto _ : state) {
        const bool done = runShell(data.context->paths.databaseFile(), command.arg(path));
        state.PauseTiming();
        QFile::remove(path);
        if (!done) {
            state.SkipWithError("the sqlite3 shell failed");
            break;
        }
        state.ResumeTiming();
    }
}

void backupShell(benchmark::State &state)
{
    shellCopy(state, QStringLiteral("shell-backup.mdb"), QStringLiteral(".backup '%1'"));
}

void compactionProgram(benchmark::State &state)
{
    DataFolder data;
    if (!data.ready) {
        state.SkipWithError("the database could not be copied");
        return;
    }
    for (auto _ : state) {
        const CompactionOutcome outcome = compactDatabase(*data.context);
        if (outcome.result != 0 || !outcome.error.isEmpty()) {
            state.SkipWithError(qPrintable(outcome.engineError + outcome.error));
            break;
        }
    }
    if (!data.context->database.isOpen())
        state.SkipWithError("the compacted database is not open");
}

void compactionShell(benchmark::State &state)
{
    shellCopy(state, QStringLiteral("data/shell-vacuum.mdb"), QStringLiteral("VACUUM INTO '%1'"));
}

const bool registered = [] {
    const auto add = [](const char *name, void (*run)(benchmark::State &)) {
        benchmark::RegisterBenchmark(name, run)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1)
                ->Repetitions(kRepetitions);
    };
    add("backup/program", backupProgram);
    add("backup/sqlite3_shell", backupShell);
    add("compaction/program", compactionProgram);
    add("compaction/sqlite3_shell", compactionShell);
    comparison::addPair("backup: online backup, 1M licences", "backup/program", "backup/sqlite3_shell", kAllowedRatio,
                        comparison::Measure::Real);
    comparison::addPair("compaction: VACUUM INTO, check, swap", "compaction/program", "compaction/sqlite3_shell",
                        kAllowedRatio, comparison::Measure::Real);
    return true;
}();

} // namespace
