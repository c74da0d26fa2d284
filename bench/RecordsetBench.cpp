// The register's cursor against the engine itself: counting the normal register and reading one page deep in it, and
// the count alone.

#include <benchmark/benchmark.h>

#include "BenchDatabase.h"
#include "Comparison.h"
#include "SilentPrompter.h"
#include "SqlitePage.h"
#include "store/LicenceDatabase.h"
#include "store/Recordset.h"

namespace {

// The page is read this many rows into the ordered register, so both sides pay for reaching a deep
// position; the SQL side uses the same number as its offset.
constexpr int kPosition = 900000;
// Rows on one register page, matching the 22 in the comparison's label.
constexpr int kPageRows = 22;

// The fifteen reads the register makes for one row, in its order and with its kinds.
qint64 readRow(Recordset &cursor)
{
    // The lengths, days and area are summed only so the reads produce a value that DoNotOptimize
    // keeps alive.
    qint64 sum = 0;
    sum += cursor.readText(QStringLiteral("单位名称")).size();
    sum += cursor.readText(QStringLiteral("许可证号")).size();
    sum += cursor.readText(QStringLiteral("法定人")).size();
    sum += cursor.readText(QStringLiteral("单位地址")).size();
    sum += cursor.readText(QStringLiteral("许可类别")).size();
    sum += cursor.readText(QStringLiteral("范围备注")).size();
    sum += cursor.readText(QStringLiteral("联系电话")).size();
    sum += cursor.readDateTime(QStringLiteral("发证日期")).date().day();
    sum += cursor.readText(QStringLiteral("发证备注")).size();
    sum += cursor.readDateTime(QStringLiteral("起始时间")).date().day();
    sum += cursor.readDateTime(QStringLiteral("终止时间")).date().day();
    sum += cursor.readText(QStringLiteral("所属区域")).size();
    sum += cursor.readText(QStringLiteral("单位性质")).size();
    sum += static_cast<qint64>(cursor.readReal(QStringLiteral("营业面积")));
    sum += cursor.readText(QStringLiteral("受理编号")).size();
    return sum;
}

// Each iteration opens the ordered statement, counts it, moves to the deep position and reads up
// to one page. The loop stops early if the register ends first.
void registerPageProgram(benchmark::State &state)
{
    benchDatabase::Connection program;
    if (!program.open(state))
        return;
    LicenceDatabase &database = program.database;
    Recordset cursor(database);
    int count = 0;
    int read = 0;
    for (auto _ : state) {
        cursor.openQuery(benchDatabase::normalRegisterSql());
        count = cursor.recordCount();
        cursor.moveToPosition(kPosition);
        qint64 sum = 0;
        // Reset each iteration, so the counter reports the rows read in the last run.
        read = 0;
        for (int row = 0; row < kPageRows && !cursor.atEnd(); ++row, ++read) {
            sum += readRow(cursor);
            cursor.moveNext();
        }
        benchmark::DoNotOptimize(sum);
        cursor.closeQuery();
    }
    // Any message raised through the prompter during the run marks the result as invalid.
    if (!program.prompter.shown.isEmpty())
        state.SkipWithError(qPrintable(program.prompter.shown.first()));
    state.counters["rows"] = count;
    state.counters["page_rows"] = read;
}

// The engine's best count of the register: the condition alone, counted along the index of the licences in force.
QString bestCountSql()
{
    // Carries only the condition, with no ordering, so the engine can count along an index.
    return QStringLiteral("select count(*) from 发证数据 where 发证备注<>'注销'");
}

void registerPageSqlite(benchmark::State &state)
{
    sqlitePage::Connection connection(benchDatabase::path());
    if (!connection.isOpen()) {
        state.SkipWithError("the database did not open");
        return;
    }
    // The same ordered statement as the cursor, cut to one page by limit and offset.
    const QString pageSql
            = benchDatabase::normalRegisterSql() + QStringLiteral(" limit %1 offset %2").arg(kPageRows).arg(kPosition);
    // Starting at -1 makes a failed statement, or a run with no iterations, show up in the check
    // after the loop.
    int count = -1;
    int read = -1;
    for (auto _ : state) {
        qint64 checksum = 0;
        count = sqlitePage::count(connection.handle(), bestCountSql(), {});
        // Reads fifteen columns per row, as readRow does.
        read = sqlitePage::readRows(connection.handle(), pageSql, {}, 15, &checksum);
        benchmark::DoNotOptimize(checksum);
    }
    if (count < 0 || read < 0)
        state.SkipWithError("the statement failed");
    state.counters["rows"] = count;
    state.counters["page_rows"] = read;
}

// The cursor's count of the register's ordered statement.
void registerCountProgram(benchmark::State &state)
{
    benchDatabase::Connection program;
    if (!program.open(state))
        return;
    Recordset cursor(program.database);
    int count = 0;
    for (auto _ : state) {
        cursor.openQuery(benchDatabase::normalRegisterSql());
        count = cursor.recordCount();
        cursor.closeQuery();
    }
    // After timing, the cursor's count must equal the engine's condition-only count, or the
    // comparison is rejected.
    sqlitePage::Connection connection(benchDatabase::path());
    if (!program.prompter.shown.isEmpty() || count != sqlitePage::count(connection.handle(), bestCountSql(), {})) {
        state.SkipWithError("the cursor's count is not the engine's");
        return;
    }
    state.counters["rows"] = count;
}

void registerCountSqlite(benchmark::State &state)
{
    sqlitePage::Connection connection(benchDatabase::path());
    int count = -1;
    for (auto _ : state) {
        count = sqlitePage::count(connection.handle(), bestCountSql(), {});
        benchmark::DoNotOptimize(count);
    }
    if (count < 0)
        state.SkipWithError("the statement failed");
    state.counters["rows"] = count;
}

// Runs during static initialisation, so the benchmarks and their comparisons are registered before
// the benchmark runner starts.
const bool registered = [] {
    benchmark::RegisterBenchmark("register_page/program", registerPageProgram)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(3.0);
    benchmark::RegisterBenchmark("register_page/sqlite3", registerPageSqlite)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(3.0);
    comparison::addPair("cursor: count + 22 rows at 900000", "register_page/program", "register_page/sqlite3");
    benchmark::RegisterBenchmark("register_count/program", registerCountProgram)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    benchmark::RegisterBenchmark("register_count/sqlite3", registerCountSqlite)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    // The count comparison allows the cursor to be at most 1.2 times slower than the engine's
    // indexed count.
    comparison::addPair("cursor: count of the register vs count along the index", "register_count/program",
                        "register_count/sqlite3", 1.2);
    return true;
}();

} // namespace
