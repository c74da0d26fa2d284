// The register as MainWindow fills it (RegisterController::refreshRegister into a Grid) against the same statements
// run through the sqlite3 C API.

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
#include "SilentPrompter.h"
#include "SqlitePage.h"
#include "context/AppContext.h"
#include "platform/Grid.h"
#include "platform/Office.h"
#include "platform/Shell.h"
#include "register/QueryPanel.h"
#include "register/RegisterController.h"
#include "store/Texts.h"

namespace {

constexpr int kRowsPerPage = 22;
const QString kNameSearch = QStringLiteral("红星");

// A register over the benchmark database, built like MainWindow's but never shown.
struct RegisterSetup
{
    RegisterSetup()
    {
        context = std::make_unique<AppContext>(AppPaths{QString(), dataDir.path()}, prompter, clock, shell, office);
        opened = context->database.openDatabase(benchDatabase::path());
        context->state.rowsPerPage = kRowsPerPage;
        grid = new Grid(&window);
        panel = new QueryPanel(&window);
        controller = new RegisterController(*context, grid, panel, &window);
    }

    // The licence numbers the grid shows, top down.
    QStringList shownNumbers() const
    {
        QStringList numbers;
        for (int row = 1; row < grid->rows() && !grid->cell(row, 2).isEmpty(); ++row)
            numbers << grid->cell(row, 2);
        return numbers;
    }

    QTemporaryDir dataDir;
    SilentPrompter prompter;
    BenchClock clock;
    DesktopShell shell;
    DesktopOffice office;
    std::unique_ptr<AppContext> context;
    bool opened = false;
    QWidget window;
    Grid *grid = nullptr;
    QueryPanel *panel = nullptr;
    RegisterController *controller = nullptr;
};

enum class Page { First, Middle, Last };

// One case: how the register is set up, which page is shown, and the statement the baseline runs for it.
struct Case
{
    const char *name;
    const char *label;
    std::function<void(RegisterSetup &)> choose;
    Page page;
    QString sql;
    QVariantList values;
};

const QString kInForce = QStringLiteral(" and 发证备注<>'注销' order by 许可证号 asc");

const std::vector<Case> &cases()
{
    static const std::vector<Case> list = {
            {"register_first",
             "refresh: normal register, page 1",
             [](RegisterSetup &s) { s.context->state.registerView = RegisterView::Normal; },
             Page::First,
             benchDatabase::normalRegisterSql(),
             {}},
            {"register_middle",
             "refresh: normal register, middle",
             [](RegisterSetup &s) { s.context->state.registerView = RegisterView::Normal; },
             Page::Middle,
             benchDatabase::normalRegisterSql(),
             {}},
            {"register_last",
             "refresh: normal register, last",
             [](RegisterSetup &s) { s.context->state.registerView = RegisterView::Normal; },
             Page::Last,
             benchDatabase::normalRegisterSql(),
             {}},
            {"query_unit_name",
             "refresh: unit name contains, page 1",
             [](RegisterSetup &s) {
                 s.context->state.registerView = RegisterView::Query;
                 s.panel->unitNameRadio->setChecked(true);
                 s.panel->unitNameEdit->setText(kNameSearch);
             },
             Page::First,
             QStringLiteral("select * from 发证数据 where 单位名称 like ?") + kInForce,
             {QStringLiteral("%") + kNameSearch + QStringLiteral("%")}},
            {"expired_view",
             "refresh: expired view, page 1",
             [](RegisterSetup &s) { s.context->state.registerView = RegisterView::Expired; },
             Page::First,
             QStringLiteral("select * from 发证数据 where 终止时间 <=?") + kInForce,
             {dayStart(BenchClock().today())}},
    };
    return list;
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

void program(benchmark::State &state, const Case &c)
{
    RegisterSetup setup;
    if (!setup.opened) {
        state.SkipWithError("the database did not open");
        return;
    }
    c.choose(setup);
    AppState &app = setup.context->state;
    // Learn the page count once, as the user would have seen it before turning to a page.
    app.currentPage = 1;
    setup.controller->refreshRegister();
    const int page = pageFor(c.page, app.pageCount);
    for (auto _ : state) {
        app.currentPage = page;
        setup.controller->refreshRegister();
    }
    if (!setup.prompter.shown.isEmpty()) {
        state.SkipWithError(qPrintable(setup.prompter.shown.first()));
        return;
    }
    // The program must have shown exactly what the engine gives for that page.
    sqlitePage::Connection connection(benchDatabase::path());
    const sqlitePage::Page expected
            = sqlitePage::read(connection.handle(), c.sql, c.values, (page - 1) * kRowsPerPage, kRowsPerPage, true);
    if (expected.count != app.resultRows || expected.numbers != setup.shownNumbers()) {
        state.SkipWithError("the grid does not show the page the engine gives");
        return;
    }
    state.counters["rows"] = app.resultRows;
    state.counters["page"] = app.currentPage;
    state.counters["page_rows"] = app.rowsOnPage;
}

void baseline(benchmark::State &state, const Case &c)
{
    sqlitePage::Connection connection(benchDatabase::path());
    if (!connection.isOpen()) {
        state.SkipWithError("the database did not open");
        return;
    }
    const sqlitePage::Page first = sqlitePage::read(connection.handle(), c.sql, c.values, 0, kRowsPerPage);
    const int pageCount = first.count <= 0 ? 1 : (first.count + kRowsPerPage - 1) / kRowsPerPage;
    const int page = pageFor(c.page, pageCount);
    sqlitePage::Page result;
    for (auto _ : state) {
        result = sqlitePage::read(connection.handle(), c.sql, c.values, (page - 1) * kRowsPerPage, kRowsPerPage);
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

const bool registered = [] {
    for (const Case &c : cases()) {
        const std::string name = c.name;
        benchmark::RegisterBenchmark((name + "/program").c_str(), [&c](benchmark::State &s) { program(s, c); })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(2.0);
        benchmark::RegisterBenchmark((name + "/sqlite3").c_str(), [&c](benchmark::State &s) { baseline(s, c); })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(2.0);
        comparison::addPair(c.label, name + "/program", name + "/sqlite3");
    }
    return true;
}();

} // namespace
