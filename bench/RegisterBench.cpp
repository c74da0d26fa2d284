// The register as MainWindow fills it (RegisterController into a Grid) against the same work done by the engine
// through the sqlite3 C API: the refresh that counts against the direct count, and the page turns that follow it.

#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "BenchClock.h"
#include "BenchDatabase.h"
#include "Comparison.h"
#include "RegisterViews.h"
#include "SilentPrompter.h"
#include "SqlitePage.h"
#include "context/AppContext.h"
#include "widgets/Grid.h"
#include "platform/Office.h"
#include "platform/Shell.h"
#include "register/QueryPanel.h"
#include "register/RegisterController.h"
#include "store/Texts.h"

namespace {

using namespace benchRegister;

enum class Page { First, Middle, Last };

const char *pageName(Page page)
{
    switch (page) {
    case Page::First:
        return "first";
    case Page::Middle:
        return "middle";
    case Page::Last:
        return "last";
    }
    return "";
}

int pageFor(Page page, int pageCount)
{
    switch (page) {
    case Page::First:
        return 1;
    case Page::Middle:
        return (pageCount + 1) / 2;
    case Page::Last:
        return pageCount;
    }
    return 1;
}

// After timing: the program must have shown exactly what the engine gives for that page.
bool showsTheEnginesPage(benchmark::State &state, RegisterSetup &setup, const View &v, int page)
{
    if (!setup.prompter.shown.isEmpty()) {
        state.SkipWithError(qPrintable(setup.prompter.shown.first()));
        return false;
    }
    const AppState &app = setup.context->state;
    sqlitePage::Connection connection(benchDatabase::path());
    const sqlitePage::Page expected = sqlitePage::read(connection.handle(), v.selectSql(), v.values,
                                                       (page - 1) * kRowsPerPage, kRowsPerPage, true);
    if (expected.count != app.resultRows || expected.numbers != setup.shownNumbers()) {
        state.SkipWithError("the grid does not show the page the engine gives");
        return false;
    }
    state.counters["rows"] = app.resultRows;
    state.counters["page"] = app.currentPage;
    state.counters["page_rows"] = app.rowsOnPage;
    return true;
}

// The same refresh straight from the engine: its fastest count of the result, then the page by offset along the
// ordered statement. The program side is the refresh of that page.
// The view refreshed once on its first page, then the page shown by show (a refresh or a page turn) in each run.
void timePage(benchmark::State &state, const View &v, Page which, void (RegisterController::*show)())
{
    RegisterSetup setup;
    if (!setup.opened) {
        state.SkipWithError("the database did not open");
        return;
    }
    v.choose(setup);
    AppState &app = setup.context->state;
    app.currentPage = 1;
    setup.controller->refreshRegister();
    const int page = pageFor(which, app.pageCount);
    for (auto _ : state) {
        app.currentPage = page;
        (setup.controller->*show)();
    }
    showsTheEnginesPage(state, setup, v, page);
}

void refreshProgram(benchmark::State &state, const View &v, Page which)
{
    timePage(state, v, which, &RegisterController::refreshRegister);
}

void refreshBaseline(benchmark::State &state, const View &v, Page which)
{
    sqlitePage::Connection connection(benchDatabase::path());
    if (!connection.isOpen()) {
        state.SkipWithError("the database did not open");
        return;
    }
    const sqlitePage::Page first = sqlitePage::read(connection.handle(), v.selectSql(), v.values, 0, kRowsPerPage);
    const int pageCount = first.count <= 0 ? 1 : (first.count + kRowsPerPage - 1) / kRowsPerPage;
    const int page = pageFor(which, pageCount);
    sqlitePage::Page result;
    for (auto _ : state) {
        result = sqlitePage::read(connection.handle(), v.selectSql(), v.values, (page - 1) * kRowsPerPage,
                                  kRowsPerPage, false, v.fastestCountSql());
        benchmark::DoNotOptimize(result.checksum);
    }
    if (result.count < 0) {
        state.SkipWithError("the statement failed");
        return;
    }
    state.counters["rows"] = result.count;
    state.counters["page"] = page;
    state.counters["page_rows"] = result.rows;
}

// The refresh that counts (page 1) against the engine's direct count with the same condition.
void countingProgram(benchmark::State &state, const View &v)
{
    RegisterSetup setup;
    if (!setup.opened) {
        state.SkipWithError("the database did not open");
        return;
    }
    v.choose(setup);
    AppState &app = setup.context->state;
    for (auto _ : state) {
        app.currentPage = 1;
        setup.controller->refreshRegister();
    }
    showsTheEnginesPage(state, setup, v, 1);
}

void countingBaseline(benchmark::State &state, const View &v)
{
    sqlitePage::Connection connection(benchDatabase::path());
    if (!connection.isOpen()) {
        state.SkipWithError("the database did not open");
        return;
    }
    int count = -1;
    for (auto _ : state) {
        count = sqlitePage::count(connection.handle(), v.fastestCountSql(), v.values);
        benchmark::DoNotOptimize(count);
    }
    if (count < 0)
        state.SkipWithError("the statement failed");
    state.counters["rows"] = count;
}

// A page turn after the refresh: the count and the positions it took serve again.
void pageTurn(benchmark::State &state, const View &v, Page which)
{
    timePage(state, v, which, &RegisterController::showPage);
}

constexpr double kCountingRatio = 1.2;
constexpr double kPageTurnMs = 20.0;

void registerPair(const std::string &name, const std::string &label, double ratio, double minTime,
                  const std::function<void(benchmark::State &)> &program,
                  const std::function<void(benchmark::State &)> &baseline)
{
    benchmark::RegisterBenchmark((name + "/program").c_str(), program)->Unit(benchmark::kMillisecond)->MinTime(minTime);
    benchmark::RegisterBenchmark((name + "/sqlite3").c_str(), baseline)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(minTime);
    comparison::addPair(label, name + "/program", name + "/sqlite3", ratio);
}

const bool registered = [] {
    // A refresh on a page of its own: the count and positions, then the page that page turns will leave from.
    const std::tuple<const char *, const char *, const char *, Page> refreshes[] = {
            {"register_first", "refresh: normal register, page 1", "register", Page::First},
            {"register_middle", "refresh: normal register, middle", "register", Page::Middle},
            {"register_last", "refresh: normal register, last", "register", Page::Last},
            {"query_unit_name", "refresh: unit name contains, page 1", "unit_name", Page::First},
            {"query_issue_dates", "refresh: issued in ten years, page 1", "issue_ten_years", Page::First},
            {"expired_view", "refresh: expired view, page 1", "expired", Page::First},
    };
    for (const auto &[name, label, viewName, page] : refreshes) {
        const View &v = view(viewName);
        registerPair(
                name, label, comparison::kAllowedRatio, 2.0,
                [&v, page](benchmark::State &s) { refreshProgram(s, v, page); },
                [&v, page](benchmark::State &s) { refreshBaseline(s, v, page); });
    }
    for (const char *viewName : {"register", "unit_name", "issue_ten_years", "expired"}) {
        const View &v = view(viewName);
        registerPair(
                std::string("count_") + viewName, std::string("counting refresh vs fastest count: ") + viewName,
                kCountingRatio, 2.0, [&v](benchmark::State &s) { countingProgram(s, v); },
                [&v](benchmark::State &s) { countingBaseline(s, v); });
        for (Page page : {Page::First, Page::Middle, Page::Last}) {
            const std::string name = std::string("turn_") + viewName + "_" + pageName(page);
            benchmark::RegisterBenchmark(name.c_str(), [&v, page](benchmark::State &s) { pageTurn(s, v, page); })
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(0.5);
            comparison::addLimit(std::string("page turn: ") + viewName + ", " + pageName(page), name, kPageTurnMs);
        }
    }
    return true;
}();

} // namespace
