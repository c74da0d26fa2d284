#pragma once

// The register as MainWindow builds it, over a benchmark database but never shown, and the results the
// benchmarks measure on it, with their statements as the engine runs them.

#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "BenchClock.h"
#include "BenchDatabase.h"
#include "SilentPrompter.h"
#include "context/AppContext.h"
#include "widgets/Grid.h"
#include "platform/Office.h"
#include "platform/Shell.h"
#include "register/QueryPanel.h"
#include "register/RegisterController.h"
#include "store/Texts.h"

namespace benchRegister {

constexpr int kRowsPerPage = 22;
const QString kNameSearch = QStringLiteral("红星");
// Ten years of issues, up to the day before the register was generated.
const QDate kTenYearsFrom(2016, 3, 5);
const QDate kTenYearsTo(2026, 3, 4);

// A register over the benchmark database, built like MainWindow's but never shown.
struct RegisterSetup
{
    // Opens the million-licence database file, or what open opens (the office's server).
    explicit RegisterSetup(const std::function<bool(AppContext &)> &open = {})
    {
        context = std::make_unique<AppContext>(AppPaths{QString(), dataDir.path()}, prompter, clock, shell, office);
        opened = open ? open(*context) : context->database.openDatabase(benchDatabase::path());
        context->state.rowsPerPage = kRowsPerPage;
        grid = new Grid(&window);
        panel = new QueryPanel(clock.now().date(), &window);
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

// One result of the register: how the register is set up for it, and its statement as the engine runs it.
struct View
{
    const char *name;
    std::function<void(RegisterSetup &)> choose;
    QString condition; // the WHERE of the view, with its values
    QVariantList values;
    // The fastest count of the same rows through the file's engine: the plan the engine itself would choose is not
    // always it (a wide range taken through a date's index, a name tested row by row along another index).
    QString fastestCount = {};

    QString selectSql() const
    {
        return QStringLiteral("select * from 发证数据 where ") + condition + QStringLiteral(" order by 许可证号 asc");
    }
    QString countSql() const { return QStringLiteral("select count(*) from 发证数据 where ") + condition; }
    QString fastestCountSql() const { return fastestCount.isEmpty() ? countSql() : fastestCount; }
};

inline const QString kInForce = QStringLiteral("发证备注<>'注销'");

inline const View &view(const char *name)
{
    static const std::vector<View> list = {
            {"register", [](RegisterSetup &s) { s.context->state.registerView = RegisterView::Normal; }, kInForce, {}},
            {"unit_name",
             [](RegisterSetup &s) {
                 s.context->state.registerView = RegisterView::Query;
                 s.panel->unitNameRadio->setChecked(true);
                 s.panel->unitNameEdit->setText(kNameSearch);
             },
             QStringLiteral("单位名称 like ? and ") + kInForce,
             {QStringLiteral("%") + kNameSearch + QStringLiteral("%")},
             // Every row is read for the name: a scan of the table reads each once, in the file's order.
             QStringLiteral("select count(*) from 发证数据 not indexed where 单位名称 like ? and ") + kInForce},
            {"issue_ten_years",
             [](RegisterSetup &s) {
                 s.context->state.registerView = RegisterView::Query;
                 s.panel->issueDateRadio->setChecked(true);
                 s.panel->issueFromDate->setDate(kTenYearsFrom);
                 s.panel->issueToDate->setDate(kTenYearsTo);
             },
             QStringLiteral("发证日期 between ? and ? and ") + kInForce,
             {dayStart(kTenYearsFrom), dayEnd(kTenYearsTo)},
             // Nearly every licence: along the index of the licences in force, not one seek a row through the date's.
             QStringLiteral("select count(*) from 发证数据 where +发证日期 between ? and ? and ") + kInForce},
            {"expired",
             [](RegisterSetup &s) { s.context->state.registerView = RegisterView::Expired; },
             QStringLiteral("终止时间 <=? and ") + kInForce,
             {dayStart(BenchClock().today())},
             QStringLiteral("select count(*) from 发证数据 where +终止时间 <=? and ") + kInForce},
    };
    for (const View &v : list) {
        if (std::string(v.name) == name)
            return v;
    }
    std::abort();
}

} // namespace benchRegister
