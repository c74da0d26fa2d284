// The lazy list over a million rows (the licences in force, as the combined query with no box ticked lists them):
// opening it against the engine's count and one block, and scrolling it to the end and back.

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchDatabase.h"
#include "Comparison.h"
#include "LazyListSetup.h"
#include "SilentPrompter.h"
#include "SqlitePage.h"
#include "widgets/LazyGrid.h"
#include "store/LicenceDatabase.h"
#include "store/QueryRows.h"

namespace {

void openProgram(benchmark::State &state)
{
    benchDatabase::Connection program;
    if (!program.open(state))
        return;
    LicenceDatabase &database = program.database;
    LazyGrid grid;
    lazyList::setColumns(grid);
    // The first list a process shows also pays for setting up the view's header; that is not the list's cost.
    auto warm = lazyList::licencesInForce(database);
    warm->open();
    grid.setSource(std::move(warm));
    grid.clear();
    QString first;
    for (auto _ : state) {
        // From an empty list each time, so that the view takes the new row count as it does for a new query.
        grid.clear();
        auto rows = lazyList::licencesInForce(database);
        if (!rows->open()) {
            state.SkipWithError("the list did not open");
            return;
        }
        grid.setSource(std::move(rows));
        first = grid.cell(1, 2);
    }
    sqlitePage::Connection connection(benchDatabase::path());
    const int count = sqlitePage::count(connection.handle(), lazyList::countSql(), {});
    if (grid.rows() - 1 != count || first != lazyList::firstNumber(connection.handle())) {
        state.SkipWithError("the list does not show what the engine gives");
        return;
    }
    state.counters["rows"] = count;
}

void openBaseline(benchmark::State &state)
{
    sqlitePage::Connection connection(benchDatabase::path());
    if (!connection.isOpen()) {
        state.SkipWithError("the database did not open");
        return;
    }
    int count = -1;
    int read = -1;
    for (auto _ : state) {
        qint64 checksum = 0;
        count = sqlitePage::count(connection.handle(), lazyList::countSql(), {});
        read = sqlitePage::readRows(connection.handle(), lazyList::firstBlockSql(LazyGrid::kBlockRows), {}, 15,
                                    &checksum);
        benchmark::DoNotOptimize(checksum);
    }
    if (count < 0 || read != LazyGrid::kBlockRows)
        state.SkipWithError("the statements failed");
    state.counters["rows"] = count;
}

// Every licence in force in the grid, shown at 1200 × 800 and painted; false (the benchmark skipped) when the list
// did not open.
bool showLicencesInForce(benchmark::State &state, LicenceDatabase &database, LazyGrid &grid)
{
    lazyList::setColumns(grid);
    auto rows = lazyList::licencesInForce(database);
    if (!rows->open()) {
        state.SkipWithError("the list did not open");
        return false;
    }
    grid.setSource(std::move(rows));
    grid.resize(1200, 800);
    grid.show();
    QApplication::processEvents();
    return true;
}

// Scrolled to the last row and back to the first, with nothing cached: the list reads the blocks that come into
// view and paints them.
void scrollToEndAndBack(benchmark::State &state)
{
    benchDatabase::Connection program;
    if (!program.open(state))
        return;
    LazyGrid grid;
    if (!showLicencesInForce(state, program.database, grid))
        return;
    const int last = grid.rows() - 1;
    QString bottom;
    QString top;
    for (auto _ : state) {
        grid.reload();
        grid.scrollToBottom();
        QApplication::processEvents();
        bottom = grid.model()->index(last - 1, 2).data().toString();
        grid.scrollToTop();
        QApplication::processEvents();
        top = grid.model()->index(0, 2).data().toString();
    }
    sqlitePage::Connection connection(benchDatabase::path());
    if (top != lazyList::firstNumber(connection.handle()) || bottom != lazyList::lastNumber(connection.handle())) {
        state.SkipWithError("the list does not show what the engine gives");
        return;
    }
    state.counters["rows"] = last;
}

// Ctrl+A in the shown list, the view and its header repainted; the selection is cleared outside the timing.
void selectAll(benchmark::State &state)
{
    benchDatabase::Connection program;
    if (!program.open(state))
        return;
    LazyGrid grid;
    if (!showLicencesInForce(state, program.database, grid))
        return;
    grid.setFocus();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        grid.clearSelection();
        QApplication::processEvents();
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(&grid, &press);
        grid.repaint();
        grid.horizontalHeader()->repaint();
        QApplication::processEvents();
    }
    if (grid.selectedRowCount() != grid.rows() - 1 || grid.rows() < 2) {
        state.SkipWithError("Ctrl+A did not select every row");
        return;
    }
    state.counters["rows"] = grid.rows() - 1;
}

const bool registered = [] {
    benchmark::RegisterBenchmark("lazy_open/program", openProgram)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("lazy_open/sqlite3", openBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    comparison::addPair("lazy list open vs count + one block", "lazy_open/program", "lazy_open/sqlite3", 1.2);
    benchmark::RegisterBenchmark("lazy_scroll", scrollToEndAndBack)->Unit(benchmark::kMillisecond)->MinTime(1.0);
    comparison::addLimit("lazy list: scroll to the end and back", "lazy_scroll", 100.0);
    benchmark::RegisterBenchmark("lazy_select_all", selectAll)->Unit(benchmark::kMillisecond)->MinTime(1.0);
    comparison::addLimit("lazy list: Ctrl+A over 980,083 rows, repainted", "lazy_select_all", 20.0);
    return true;
}();

} // namespace
