// The register's cursor against the engine itself: counting the normal register and reading one page deep in it.

#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "BenchDatabase.h"
#include "Comparison.h"
#include "SilentPrompter.h"
#include "store/LicenceDatabase.h"
#include "store/Recordset.h"

namespace {

constexpr int kPosition = 900000;
constexpr int kPageRows = 22;

// The fifteen reads the register makes for one row, in its order and with its kinds.
qint64 readRow(Recordset &cursor)
{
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

void registerPageProgram(benchmark::State &state)
{
    SilentPrompter prompter;
    LicenceDatabase database(&prompter);
    if (!database.openDatabase(benchDatabase::path())) {
        state.SkipWithError("the database did not open");
        return;
    }
    Recordset cursor(database);
    int count = 0;
    int read = 0;
    for (auto _ : state) {
        cursor.openQuery(benchDatabase::normalRegisterSql());
        count = cursor.recordCount();
        cursor.moveToPosition(kPosition);
        qint64 sum = 0;
        read = 0;
        for (int row = 0; row < kPageRows && !cursor.atEnd(); ++row, ++read) {
            sum += readRow(cursor);
            cursor.moveNext();
        }
        benchmark::DoNotOptimize(sum);
        cursor.closeQuery();
    }
    if (!prompter.shown.isEmpty())
        state.SkipWithError(qPrintable(prompter.shown.first()));
    state.counters["rows"] = count;
    state.counters["page_rows"] = read;
}

struct Statement
{
    Statement(sqlite3 *db, const QByteArray &sql) { sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr); }
    ~Statement() { sqlite3_finalize(statement); }
    sqlite3_stmt *statement = nullptr;
};

void registerPageSqlite(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(benchDatabase::path()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        state.SkipWithError("the database did not open");
        return;
    }
    const QByteArray countSql = ("select count(*) from (" + benchDatabase::normalRegisterSql() + ")").toUtf8();
    const QByteArray pageSql = (benchDatabase::normalRegisterSql() + " limit 22 offset 900000").toUtf8();
    int count = 0;
    int read = 0;
    for (auto _ : state) {
        {
            Statement counting(db, countSql);
            if (sqlite3_step(counting.statement) == SQLITE_ROW)
                count = sqlite3_column_int(counting.statement, 0);
        }
        Statement page(db, pageSql);
        qint64 sum = 0;
        read = 0;
        while (sqlite3_step(page.statement) == SQLITE_ROW) {
            for (int column = 0; column < 15; ++column) {
                if (column == 13)
                    sum += static_cast<qint64>(sqlite3_column_double(page.statement, column));
                else if (const unsigned char *text = sqlite3_column_text(page.statement, column))
                    sum += text[0] + sqlite3_column_bytes(page.statement, column);
            }
            ++read;
        }
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
    state.counters["rows"] = count;
    state.counters["page_rows"] = read;
}

const bool registered = [] {
    benchmark::RegisterBenchmark("register_page/program", registerPageProgram)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(3.0);
    benchmark::RegisterBenchmark("register_page/sqlite3", registerPageSqlite)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(3.0);
    comparison::addPair("cursor: count + 22 rows at 900000", "register_page/program", "register_page/sqlite3");
    return true;
}();

} // namespace
