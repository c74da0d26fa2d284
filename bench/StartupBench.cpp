// Starting the program on the register of a million licences against starting it on an empty one: up to the
// login window (which must not grow with the file), and up to the first register page (which counts the register);
// and turning a page in the real main window that start leaves.

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchClock.h"
#include "BenchDatabase.h"
#include "Comparison.h"
#include "RegisterGenerator.h"
#include "SilentPrompter.h"
#include "SqlitePage.h"
#include "app/LoginWindow.h"
#include "app/MainWindow.h"
#include "context/AppContext.h"
#include "platform/Office.h"
#include "platform/Shell.h"
#include "register/RegisterController.h"
#include "widgets/Grid.h"

namespace {

// A data folder of its own holding a database, so that the logins' log rows never reach the cached register.
struct DataFolder
{
    explicit DataFolder(int licences)
    {
        QDir().mkpath(dir.path() + QStringLiteral("/data"));
        paths = AppPaths{QCoreApplication::applicationDirPath(), dir.path()};
        QString error;
        ready = licences > 0 ? QFile::copy(benchDatabase::path(), paths.databaseFile())
                             : registerGenerator::generate(paths.databaseFile(), 0, &error);
    }
    QTemporaryDir dir;
    AppPaths paths;
    bool ready = false;
};

const DataFolder &folder(bool large)
{
    static const DataFolder millionFolder(benchDatabase::kLicences);
    static const DataFolder emptyFolder(0);
    return large ? millionFolder : emptyFolder;
}

// Stops the start at the login window, or logs in as the generated database's operator.
class StartPrompter : public SilentPrompter
{
public:
    explicit StartPrompter(bool logIn)
        : m_logIn(logIn)
    {}

    int runDialog(QDialog &dialog) override
    {
        auto *login = dynamic_cast<LoginWindow *>(&dialog);
        if (!login)
            return SilentPrompter::runDialog(dialog);
        reachedLogin = true;
        if (!m_logIn)
            return QDialog::Rejected;
        login->operatorBox()->setCurrentText(registerGenerator::operatorName());
        login->passwordBox()->setText(registerGenerator::operatorPassword());
        login->login();
        return login->result();
    }

    bool reachedLogin = false;

private:
    bool m_logIn;
};

void start(benchmark::State &state, bool large, bool toRegister)
{
    const DataFolder &data = folder(large);
    if (!data.ready) {
        state.SkipWithError("the data folder could not be made");
        return;
    }
    BenchClock clock;
    DesktopShell shell;
    DesktopOffice office;
    int rows = -1;
    for (auto _ : state) {
        StartPrompter prompter(toRegister);
        AppContext context(data.paths, prompter, clock, shell, office);
        MainWindow window(context);
        const bool started = window.start();
        if (!prompter.reachedLogin || started != toRegister || prompter.shown.size() > 0) {
            state.SkipWithError(prompter.shown.isEmpty() ? "the start did not reach the login window"
                                                         : qPrintable(prompter.shown.first()));
            return;
        }
        rows = context.state.resultRows;
    }
    if (toRegister)
        state.counters["rows"] = rows;
}

// A page turn in the register of the real main window, shown (offscreen) and logged in on the million licences:
// "下一页" and "上一页" in turn between two pages in the middle, each followed by the repaint it causes.
void turnPage(benchmark::State &state)
{
    const DataFolder &data = folder(true);
    if (!data.ready) {
        state.SkipWithError("the data folder could not be made");
        return;
    }
    BenchClock clock;
    DesktopShell shell;
    DesktopOffice office;
    StartPrompter prompter(true);
    AppContext context(data.paths, prompter, clock, shell, office);
    MainWindow window(context);
    if (!window.start()) {
        state.SkipWithError("the start did not reach the register");
        return;
    }
    window.resize(1280, 900);
    window.show();
    QApplication::processEvents();
    AppState &app = context.state;
    const int middle = (app.pageCount + 1) / 2;
    app.currentPage = middle;
    window.registerController()->showPage();
    QApplication::processEvents();
    for (auto _ : state) {
        if (app.currentPage == middle)
            window.registerController()->nextPage();
        else
            window.registerController()->previousPage();
        QApplication::processEvents();
    }
    if (!prompter.shown.isEmpty()) {
        state.SkipWithError(qPrintable(prompter.shown.first()));
        return;
    }
    // The page on display is the engine's.
    QStringList shown;
    const Grid *grid = window.registerGrid();
    for (int row = 1; row < grid->rows() && !grid->cell(row, 2).isEmpty(); ++row)
        shown << grid->cell(row, 2);
    sqlitePage::Connection connection(data.paths.databaseFile());
    const sqlitePage::Page expected = sqlitePage::read(
            connection.handle(), QStringLiteral("select * from 发证数据 where 发证备注<>'注销' order by 许可证号 asc"),
            {}, (app.currentPage - 1) * app.rowsPerPage, app.rowsPerPage, true);
    if (expected.numbers != shown) {
        state.SkipWithError("the window does not show the page the engine gives");
        return;
    }
    state.counters["page"] = app.currentPage;
    state.counters["rows"] = app.resultRows;
}

const bool registered = [] {
    for (const bool toRegister : {false, true}) {
        const std::string name = toRegister ? "startup_register" : "startup_login";
        for (const bool large : {true, false}) {
            benchmark::RegisterBenchmark((name + (large ? "/million" : "/empty")).c_str(),
                                         [large, toRegister](benchmark::State &s) { start(s, large, toRegister); })
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(2.0);
        }
    }
    // The login window comes before anything that reads the register.
    comparison::addPair("start to login: 1,000,000 vs empty", "startup_login/million", "startup_login/empty", 1.2);
    // The first page counts the register, so it grows with it; shown, not judged.
    comparison::addPair("start to first page: 1,000,000 vs empty", "startup_register/million", "startup_register/empty",
                        0);
    benchmark::RegisterBenchmark("register_window_turn", turnPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    comparison::addLimit("register window: page turn with its repaint", "register_window_turn", 5.0);
    return true;
}();

} // namespace
