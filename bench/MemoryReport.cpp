#include "MemoryReport.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

#include "BenchClock.h"
#include "BenchServer.h"
#include "BenchDatabase.h"
#include "LazyListSetup.h"
#include "RegisterGenerator.h"
#include "SilentPrompter.h"
#include "context/AppContext.h"
#include "app/LoginWindow.h"
#include "app/MainWindow.h"
#include "widgets/Grid.h"
#include "widgets/LazyGrid.h"
#include "platform/Office.h"
#include "platform/Shell.h"
#include "register/QueryPanel.h"
#include "platform/WorkbookStream.h"
#include "register/RegisterController.h"
#include "reports/CombinedQueryTab.h"
#include "reports/LicenceExport.h"
#include "reports/StatisticsWindow.h"
#include "store/QueryRows.h"

namespace {

constexpr double kLimitMb = 150.0;
// The export of every licence streams a million rows straight into the package; the peak of the whole run, the
// export included, stays within the same limit.
constexpr double kExportLimitMb = 150.0;

// Logs in as the generated database's operator; every other prompt is answered silently.
class LoginPrompter : public SilentPrompter
{
public:
    int runDialog(QDialog &dialog) override
    {
        auto *login = dynamic_cast<LoginWindow *>(&dialog);
        if (!login)
            return SilentPrompter::runDialog(dialog);
        login->operatorBox()->setCurrentText(registerGenerator::operatorName());
        login->passwordBox()->setText(registerGenerator::operatorPassword());
        login->login();
        return login->result();
    }
};

// kB figures of /proc/self/status.
double statusMb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void print(const char *moment)
{
    std::printf("%-58s VmRSS %7.1f MB   VmHWM %7.1f MB\n", moment, statusMb("VmRSS"), statusMb("VmHWM"));
    std::fflush(stdout);
}

} // namespace

int memoryReport(bool onServer)
{
    const QString program = QCoreApplication::applicationFilePath();
    // Where the measuring process finds the server that this one started and holds.
    const char *serverVariable = "VESKARO_BENCH_SERVER";
    if (onServer && qEnvironmentVariableIsEmpty(serverVariable)) {
        // Starting the server copies the register there through this process; measure in a fresh one.
        const benchServer::Server &server = benchServer::server();
        if (!server.ready) {
            std::fprintf(stderr, "the benchmark server did not start\n");
            return 2;
        }
        qputenv(serverVariable, server.address.joined().toUtf8());
        return QProcess::execute(program, {QStringLiteral("--memory"), QStringLiteral("--server")});
    }
    if (!onServer && !registerGenerator::isCached(benchDatabase::kLicences)) {
        // Generating leaves the generator's page cache in this process's heap; measure in a fresh process.
        benchDatabase::path();
        return QProcess::execute(program, {QStringLiteral("--memory")});
    }
    print("application object only");

    QTemporaryDir dataDir;
    QDir().mkpath(dataDir.path() + QStringLiteral("/data"));
    AppPaths paths{QCoreApplication::applicationDirPath(), dataDir.path()};
    if (onServer) {
        benchServer::pointAt(paths, benchServer::Address::parse(qEnvironmentVariable(serverVariable)));
        std::printf("the register on the office's server (PostgreSQL over a local socket)\n");
    } else {
        // A copy, so that the login's log row does not change the cached register.
        const QString source = benchDatabase::path();
        if (!QFile::copy(source, paths.databaseFile())) {
            std::fprintf(stderr, "cannot copy %s into %s\n", qPrintable(source), qPrintable(paths.databaseFile()));
            return 2;
        }
    }
    LoginPrompter prompter;
    BenchClock clock;
    DesktopShell shell;
    DesktopOffice office;
    AppContext context(paths, prompter, clock, shell, office);

    QElapsedTimer timer;
    timer.start();
    MainWindow window(context);
    if (!window.start()) {
        std::fprintf(stderr, "the main window did not start: %s\n", qPrintable(prompter.shown.join(QLatin1Char('|'))));
        return 2;
    }
    if (window.welcomeVisible())
        window.toggleDisplayState();
    settle();
    std::printf("start-up with %d licences took %.1f s; page %d of %d shown\n", context.state.resultRows,
                timer.elapsed() / 1000.0, context.state.currentPage, context.state.pageCount);
    print("MainWindow started, register shown (page 1)");

    RegisterController &controller = *window.registerController();
    controller.lastPage();
    settle();
    context.state.currentPage = context.state.pageCount / 2;
    controller.refreshRegister();
    settle();
    QueryPanel &panel = *window.queryPanel();
    panel.unitNameRadio->setChecked(true);
    panel.unitNameEdit->setText(QStringLiteral("红星"));
    controller.runQuery();
    settle();
    controller.showExpired();
    settle();
    controller.refreshData();
    settle();
    print("after last, middle page, a query, the expired view, refresh");

    // A long list of every licence in force, as the combined query with no box ticked shows it.
    LazyGrid list;
    lazyList::setColumns(list);
    auto rows = lazyList::licencesInForce(context.database);
    if (!rows->open()) {
        std::fprintf(stderr, "the long list did not open\n");
        return 2;
    }
    list.setSource(std::move(rows));
    list.resize(1200, 800);
    list.show();
    settle();
    list.scrollToBottom();
    settle();
    list.scrollToTop();
    settle();
    list.selectAll();
    settle();
    std::printf("long list of %d rows opened, scrolled to the end and back, all selected\n", list.rows() - 1);
    print("with the long list");

    // The combined query with no box ticked lists every licence in force.
    {
        StatisticsWindow statistics(context);
        statistics.tabs()->setCurrentWidget(statistics.queryTab());
        statistics.show();
        settle();
        statistics.query();
        settle();
        statistics.queryTab()->grid()->scrollToBottom();
        settle();
        std::printf("combined query with no box ticked: %d rows\n", statistics.queryTab()->grid()->rows() - 1);
        print("with the combined query");
    }
    const double rss = statusMb("VmRSS");
    bool within = prompter.shown.isEmpty() && rss >= 0 && rss < kLimitMb;
    if (!prompter.shown.isEmpty())
        std::printf("unexpected messages: %s\n", qPrintable(prompter.shown.join(QLatin1Char('|'))));
    std::printf("resident size %.1f MB, limit %.0f MB: %s\n", rss, kLimitMb, within ? "within" : "OVER");

    // The export of every licence: the peak of the whole run must stay under its own limit.
    {
        QTemporaryDir output;
        WorkbookStream writer(output.path(), QStringLiteral("发证数据"), clock.now());
        qint64 exported = 0;
        const bool written = licenceExport::writeAllLicences(context.database, writer, nullptr, &exported)
                                     == licenceExport::Outcome::Written
                             && writer.finish();
        std::printf("every licence exported: %lld rows, %s\n", static_cast<long long>(exported),
                    written ? "written" : "FAILED");
        print("after exporting every licence");
        const double peak = statusMb("VmHWM");
        const bool exportWithin = written && peak >= 0 && peak < kExportLimitMb;
        std::printf("peak resident size %.1f MB, limit %.0f MB: %s\n", peak, kExportLimitMb,
                    exportWithin ? "within" : "OVER");
        within = within && exportWithin;
    }
    std::fflush(stdout);
    return within ? 0 : 1;
}
