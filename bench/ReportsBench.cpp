// The reports on the million licences: the export of every licence against libxlsxwriter writing the same strings
// from memory, the statistics against the one grouped statement, and the combined query with no box ticked against
// the count of its result.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BaselineWorkbook.h"
#include "BenchClock.h"
#include "BenchDatabase.h"
#include "Comparison.h"
#include "SilentPrompter.h"
#include "SqlitePage.h"
#include "widgets/LazyGrid.h"
#include "platform/WorkbookStream.h"
#include "reports/CombinedQuery.h"
#include "reports/LicenceExport.h"
#include "reports/Statistics.h"
#include "store/LicenceDatabase.h"
#include "store/QueryRows.h"
#include "store/Texts.h"

namespace {

// The ten years before the generation day: every licence of the register but the first days'.
const QDate kFirstDay(2016, 3, 5);
const QDate kLastDay(2026, 3, 5);

// Each pass writes the whole register through the program's own export into a new workbook in the
// temporary folder, so the timed work is the read and the write together. With Iterations(1) below
// there is one pass, and rows keeps the count the export reports for it.
void exportProgram(benchmark::State &state)
{
    benchDatabase::Connection program;
    if (!program.open(state))
        return;
    LicenceDatabase &database = program.database;
    QTemporaryDir folder;
    qint64 rows = 0;
    for (auto _ : state) {
        WorkbookStream writer(folder.path(), QStringLiteral("发证数据"), BenchClock().now());
        QString error;
        // A pass counts only if the export reports Written and the writer also finishes; otherwise
        // the benchmark stops with the export's message followed by the writer's.
        if (licenceExport::writeAllLicences(database, writer, &error, &rows) != licenceExport::Outcome::Written
            || !writer.finish()) {
            state.SkipWithError(qPrintable(error + writer.errorString()));
            return;
        }
        // The finished file is deleted after each pass, so passes do not pile up workbooks in the
        // folder.
        QFile::remove(writer.path());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The same strings the export writes, read from the database before the clock starts: one block of text and
// where each cell begins.
struct Strings
{
    std::vector<std::string> header;
    std::string text;
    std::vector<size_t> starts; // 15 per row, into text, each cell ended by a zero byte
};

const Strings &exportedStrings()
{
    // The static is built once per process, on the first call, so exportLibxlsxwriter pays for the
    // database read before its timed loop and never inside it.
    static const Strings strings = [] {
        Strings s;
        sqlitePage::Connection connection(benchDatabase::path());
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(connection.handle(), licenceExport::statement().toUtf8().constData(), -1, &statement,
                           nullptr);
        const int columns = sqlite3_column_count(statement);
        std::vector<bool> dates;
        for (int c = 0; c < columns; ++c) {
            s.header.emplace_back(sqlite3_column_name(statement, c));
            const std::string &name = s.header.back();
            // Date columns are picked out by name, so their cells go through the export's own date
            // conversion rather than being copied as stored.
            dates.push_back(name == "发证日期" || name == "起始时间" || name == "终止时间");
        }
        // This reserves 300 MiB (300 << 20 bytes) up front, so appending a million rows of cells
        // does not keep reallocating the block.
        s.text.reserve(size_t(300) << 20);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                // The offset is taken before the cell is appended, so cell (r, c) always starts at
                // starts[r * columns + c], even when the cell is empty.
                s.starts.push_back(s.text.size());
                const auto *value = reinterpret_cast<const char *>(sqlite3_column_text(statement, c));
                const int bytes = sqlite3_column_bytes(statement, c);
                const int type = sqlite3_column_type(statement, c);
                // Non-NULL dates are checked first, then floats, which get the program's number
                // text, then any other non-NULL value, copied byte for byte. A NULL leaves the
                // cell empty: only its zero byte below is added.
                if (type != SQLITE_NULL && dates[static_cast<size_t>(c)])
                    s.text += licenceExport::dateTextUtf8(QByteArrayView(value, bytes)).toStdString();
                else if (type == SQLITE_FLOAT)
                    s.text += NumberText(sqlite3_column_double(statement, c)).toStdString();
                else if (type != SQLITE_NULL)
                    s.text.append(value, static_cast<size_t>(bytes));
                // The zero byte makes every cell a C string inside text, which is what
                // worksheet_write_string reads in the timed loop.
                s.text.push_back('\0');
            }
        }
        sqlite3_finalize(statement);
        return s;
    }();
    return strings;
}

void exportLibxlsxwriter(benchmark::State &state)
{
    const Strings &strings = exportedStrings();
    const size_t columns = strings.header.size();
    // The row count comes back from the offsets: with 15 columns, 15,000,000 offsets give
    // 1,000,000 rows. With no columns, the guard gives 0 instead of dividing by zero.
    const size_t rows = columns ? strings.starts.size() / columns : 0;
    BaselineWorkbook workbook;
    for (auto _ : state) {
        // Each pass starts a new sheet and closes it below, so every pass writes the complete
        // workbook.
        lxw_worksheet *sheet = workbook.start();
        for (size_t c = 0; c < columns; ++c)
            worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), strings.header[c].c_str(), nullptr);
        for (size_t r = 0; r < rows; ++r) {
            for (size_t c = 0; c < columns; ++c)
                worksheet_write_string(sheet, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c),
                                       strings.text.c_str() + strings.starts[r * columns + c], nullptr);
        }
        if (!workbook.close()) {
            state.SkipWithError("libxlsxwriter could not write the workbook");
            return;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// What the engine gives for the period, as region → counts of 新发, 延续, 变更, 补发 in 发证数据.
std::map<QString, std::array<qint64, 4>> engineStatistics(sqlite3 *db)
{
    // The four slots follow the order of countedIssueKinds(). A new region's array starts at zero
    // because operator[] value-initialises it, so += is safe on the first row.
    std::map<QString, std::array<qint64, 4>> counts;
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db,
                       "select 所属区域, 发证备注, count(*) from 发证数据 where +发证日期 between ? and ? "
                       "group by 所属区域, 发证备注",
                       -1, &statement, nullptr);
    const std::string first = dayStart(kFirstDay).toStdString();
    const std::string last = dayEnd(kLastDay).toStdString();
    // SQLITE_STATIC is fine here because first and last live until the statement is finalised.
    sqlite3_bind_text(statement, 1, first.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, last.c_str(), -1, SQLITE_STATIC);
    const QStringList kinds = countedIssueKinds();
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto text = [statement](int column) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
        };
        // Remarks outside the counted kinds, such as 注销, are dropped here and counted in no slot.
        const qsizetype kind = kinds.indexOf(text(1));
        if (kind >= 0)
            counts[text(0)][static_cast<size_t>(kind)] += sqlite3_column_int64(statement, 2);
    }
    sqlite3_finalize(statement);
    return counts;
}

void statisticsProgram(benchmark::State &state)
{
    benchDatabase::Connection program;
    if (!program.open(state))
        return;
    LicenceDatabase &database = program.database;
    qint64 total = 0;
    // The optional is kept outside the loop, so the last pass's rows can be checked against the
    // engine once timing is over.
    std::optional<QList<StatisticsRow>> rows;
    for (auto _ : state) {
        QString error;
        rows = countStatistics(database, StatisticsStandard::Region, kFirstDay, kLastDay, &error);
        if (!rows) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        // The total is reset every pass, so the counter reports one pass's rows, not a sum over
        // all passes.
        total = 0;
        for (const StatisticsRow &row : *rows)
            total += row.total();
    }
    // The 18 regions of the list and 其他区域, each with the engine's figures (every licence has a listed region).
    sqlitePage::Connection connection(benchDatabase::path());
    // The engine's figures are read on a separate connection after the loop, so their cost is not
    // timed.
    const auto expected = engineStatistics(connection.handle());
    bool same = rows->size() == 19 && rows->last().group == otherRegionsText() && rows->last().total() == 0;
    // Each of the first 18 rows must name a region that the engine also counted, with its four
    // counts equal in the same order. A region with no licences in the period fails the check.
    for (qsizetype i = 0; same && i < 18; ++i) {
        const StatisticsRow &row = rows->at(i);
        const auto at = expected.find(row.group);
        same = at != expected.end() && std::equal(at->second.begin(), at->second.end(), row.counts.begin());
    }
    if (!same) {
        state.SkipWithError("the statistics do not give the engine's figures");
        return;
    }
    state.counters["counted"] = static_cast<double>(total);
}

// The one grouped statement over one pass of the table: the period holds nearly every licence, so that is the
// engine's fastest way ("+" keeps it off the date's index, through which it would seek every row and sort them).
void statisticsBaseline(benchmark::State &state)
{
    // The statement is prepared once, outside the loop; only stepping through its groups is timed.
    sqlitePage::Connection connection(benchDatabase::path());
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(connection.handle(),
                           "select 所属区域, 发证备注, count(*) from 发证数据 where +发证日期 between ? and ? "
                           "group by 所属区域, 发证备注",
                           -1, &statement, nullptr)
        != SQLITE_OK) {
        state.SkipWithError("the statement failed");
        return;
    }
    const std::string first = dayStart(kFirstDay).toStdString();
    const std::string last = dayEnd(kLastDay).toStdString();
    qint64 total = 0;
    for (auto _ : state) {
        // Reset comes before binding on every pass, because SQLite will not bind values to a
        // statement that has already run. The reset on the first pass, before any step, does
        // nothing.
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, first.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, last.c_str(), -1, SQLITE_STATIC);
        total = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            total += sqlite3_column_int64(statement, 2);
    }
    sqlite3_finalize(statement);
    state.counters["counted"] = static_cast<double>(total);
}

void combinedQueryProgram(benchmark::State &state)
{
    benchDatabase::Connection program;
    if (!program.open(state))
        return;
    LicenceDatabase &database = program.database;
    LazyGrid grid;
    grid.setColumns(combinedQueryHeaders(), combinedQueryWidths());
    QString first;
    for (auto _ : state) {
        // Each pass builds a fresh result for the combined query with an empty selection, opens
        // it, hands it to the grid and reads one cell of the first data row. The grid owns the
        // rows once they are moved in.
        auto rows = std::make_unique<QueryRows>(database, *combinedQuery({}), combinedQueryColumns());
        if (!rows->open()) {
            state.SkipWithError("the query did not open");
            return;
        }
        grid.setSource(std::move(rows));
        first = grid.cell(1, 2);
    }
    sqlitePage::Connection connection(benchDatabase::path());
    // The count uses the same in-force condition as the register. It is compared with the grid's
    // rows minus the header row, and the cell read above must not be empty.
    const int count = sqlitePage::count(connection.handle(),
                                        QStringLiteral("select count(*) from 发证数据 where 发证备注<>'注销'"), {});
    if (grid.rows() - 1 != count || first.isEmpty()) {
        state.SkipWithError("the list does not show what the engine counts");
        return;
    }
    state.counters["rows"] = count;
}

void combinedQueryCount(benchmark::State &state)
{
    sqlitePage::Connection connection(benchDatabase::path());
    int count = 0;
    // The baseline repeats the count on one open connection, so each pass measures the engine's
    // count alone.
    for (auto _ : state)
        count = sqlitePage::count(connection.handle(),
                                  QStringLiteral("select count(*) from 发证数据 where 1=1 and 发证备注<>'注销'"), {});
    state.counters["rows"] = count;
}

// The lambda runs during static initialisation, so these benchmarks and their comparison pairs are
// registered before the benchmark library parses its arguments. The export runs exactly once, and
// the combined query runs for at least two seconds.
const bool registered = [] {
    benchmark::RegisterBenchmark("export_all/program", exportProgram)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("export_all/libxlsxwriter", exportLibxlsxwriter)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    comparison::addPair("export every licence vs libxlsxwriter", "export_all/program", "export_all/libxlsxwriter", 0.3);
    benchmark::RegisterBenchmark("statistics/program", statisticsProgram)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("statistics/sqlite3", statisticsBaseline)->Unit(benchmark::kMillisecond);
    comparison::addPair("statistics, 18 regions, ten years", "statistics/program", "statistics/sqlite3", 1.2);
    benchmark::RegisterBenchmark("combined_query/program", combinedQueryProgram)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    benchmark::RegisterBenchmark("combined_query/count", combinedQueryCount)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    comparison::addPair("combined query, no box, first rows vs count", "combined_query/program", "combined_query/count",
                        1.2);
    return true;
}();

} // namespace
