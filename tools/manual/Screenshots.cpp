/*
 * Produces the manual's pictures from the running program on sample data. captureScreenshots gives
 * the process a temporary home, opens the office database in its data folder, fills it through
 * fillSampleOffice, and starts MainWindow, whose login the prompter answers with the sample
 * password. It then walks shots() in order. For each dialog shot it arms CapturingPrompter with a
 * handler that prepares, grabs and rejects the next dialog, runs the shot's open step, and checks
 * that this dialog, and no other prompt, appeared. The fixed clock, quiet shell and quiet office
 * keep every run alike and keep anything from leaving the program.
 */
#include "Screenshots.h"

#include <functional>
#include <optional>
#include <tuple>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include "admin/BasicInfoWindow.h"
#include "app/FirstStartWindow.h"
#include "app/LoginWindow.h"
#include "app/MainWindow.h"
#include "context/AppContext.h"
#include "context/Startup.h"
#include "platform/Clock.h"
#include "widgets/Grid.h"
#include "platform/Office.h"
#include "platform/Prompter.h"
#include "platform/Shell.h"
#include "store/Acceptance.h"
#include "store/ChangeDetails.h"
#include "store/LicenceRecord.h"
#include "store/Operators.h"
#include "store/Transaction.h"
#include "store/WorkCalendar.h"

namespace {

// The size of the main window in the pictures: a common office screen, small enough to read on a printed page.
const QSize kMainWindowSize(1280, 760);
// The operator the sample office adds and logs in as; it is also the author of the second recorded
// change.
const QString kOperator = QStringLiteral("李明");
// The sample's first licence, whose changes the manual shows.
const QString kChangedLicence = QStringLiteral("青餐证字（2023）330102000001号");
// Stored for the sample operator by addOperator and typed into the login window by
// captureScreenshots; the two must agree for the program to start.
const QString kPassword = QStringLiteral("manual-sample");

// Every picture shows the same day. On 16 March 2026, the February application limited to 11 March
// is five days past its limit, and the one limited to 18 March is two days away.
class FixedDayClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 16), QTime(9, 30, 0)); }
};

// Nothing leaves the program while the pictures are taken: no document opens, no desktop entry is written.
class QuietShell : public Shell
{
public:
    // Each request reports success and does nothing, so commands carry on as if the file opened or
    // the shortcut was made.
    bool openFile(const QString &) override { return true; }
    bool restartProgram() override { return true; }
    bool createDesktopShortcut(const QString &) override { return true; }
};

class QuietOffice : public Office
{
public:
    // Reports both programs as present and every document as shown, without starting anything.
    bool hasWordProcessor() const override { return true; }
    bool hasSpreadsheet() const override { return true; }
    bool showDocument(const QString &) override { return true; }
};

// Takes the picture of the next window the program opens and closes it again; windows opened from inside it and
// message boxes are answered "no" and reported, so that a changed window shows up as a failed build.
class CapturingPrompter : public Prompter
{
public:
    using DialogHandler = std::function<int(QDialog &)>;

    // Holds one handler at a time: a second call replaces one that was never used, and an empty
    // handler disarms the prompter.
    void expectDialog(DialogHandler handler) { m_next = std::move(handler); }
    // Stays true after a shot whose window never reached runDialog, which captureScreenshots
    // counts as a failure.
    bool expecting() const { return bool(m_next); }
    QStringList unexpected;

    // Every message box counts as unexpected. A yes/no question gets No, so nothing it guards goes
    // ahead; any other box gets Ok.
    Answer show(const Message &message, QWidget *) override
    {
        unexpected << QStringLiteral("消息框：") + message.text;
        return message.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    QString openFileName(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        unexpected << QStringLiteral("文件对话框：") + caption;
        return {};
    }
    bool choosePrinter(QPrinter &, QWidget *) override { return false; }
    std::optional<QFont> chooseFont(const QFont &, QWidget *) override { return std::nullopt; }
    // std::exchange empties m_next before the handler runs, so a window opened from inside the
    // handled one finds nothing armed and is recorded and rejected.
    int runDialog(QDialog &dialog) override
    {
        if (!m_next) {
            unexpected << QStringLiteral("窗口：") + dialog.windowTitle();
            return QDialog::Rejected;
        }
        return std::exchange(m_next, {})(dialog);
    }

private:
    DialogHandler m_next;
};

// Processing events after show lets the window lay itself out and paint before grab takes the
// picture.
QPixmap picture(QWidget &window)
{
    window.show();
    QApplication::processEvents();
    return window.grab();
}

// One picture of the manual: what the clerk does in the main window to open the window, and what the clerk does in
// that window before the picture is taken. Without a window to open, the picture is of the main window.
struct Shot
{
    QString name;
    std::function<void(MainWindow &, AppContext &)> open;
    // With these defaults, a table row need give only a name and an open step.
    std::function<void(QDialog &)> prepare = {};
    bool ofMainWindow = false;
};

void run(MainCommand command, MainWindow &window)
{
    window.action(command)->trigger();
}

std::function<void(MainWindow &, AppContext &)> command(MainCommand command)
{
    return [command](MainWindow &window, AppContext &) {
        run(command, window);
    };
}

// For windows that no menu command opens: the window is built on the stack, with the main window
// as its parent, and run through the prompter so the armed handler captures it like any other.
template<typename Window>
std::function<void(MainWindow &, AppContext &)> constructed()
{
    return [](MainWindow &window, AppContext &context) {
        Window dialog(context, &window);
        context.prompter.runDialog(dialog);
    };
}

// Picks the tab by its visible text. Without a tab widget, or without a matching tab, the dialog
// is captured as it opened.
std::function<void(QDialog &)> tab(const QString &text)
{
    return [text](QDialog &dialog) {
        auto *tabs = dialog.findChild<QTabWidget *>();
        for (int i = 0; tabs && i < tabs->count(); ++i) {
            if (tabs->tabText(i) == text)
                tabs->setCurrentIndex(i);
        }
    };
}

// findChild matches the object name, not the caption, so text must be the button's object name.
// When nothing matches, nothing is clicked.
std::function<void(QDialog &)> click(const QString &text)
{
    return [text](QDialog &dialog) {
        if (auto *button = dialog.findChild<QPushButton *>(text))
            button->click();
    };
}

// The pictures in the order the manual meets them. A window that arrives is one more line here and one image line in
// docs/manual/manual.md.
const std::vector<Shot> &shots()
{
    // Built once, on the first call. The main-welcome row has no open step and so pictures the
    // main window just as the login left it.
    static const std::vector<Shot> table = {
            {QStringLiteral("first-start"), constructed<FirstStartWindow>()},
            {QStringLiteral("login"), constructed<LoginWindow>()},
            {QStringLiteral("main-welcome"), {}, {}, true},
            {QStringLiteral("main-register"),
             [](MainWindow &window, AppContext &) {
                 run(MainCommand::DataQuery, window);
                 window.registerGrid()->setCurrentDataRow(3);
             },
             {},
             true},
            {QStringLiteral("editor-issue"), command(MainCommand::IssueNew)},
            {QStringLiteral("editor-modify"), command(MainCommand::Modify)},
            {QStringLiteral("editor-renew"), command(MainCommand::Renew)},
            {QStringLiteral("editor-change"), command(MainCommand::Change)},
            {QStringLiteral("editor-cancel"), command(MainCommand::CancelOne)},
            {QStringLiteral("editor-reissue"), command(MainCommand::Reissue)},
            {QStringLiteral("print-settings"), command(MainCommand::PrintSettings)},
            {QStringLiteral("acceptance"), command(MainCommand::Acceptance)},
            {QStringLiteral("acceptance-summary"), command(MainCommand::AcceptanceSummary),
             [](QDialog &dialog) {
                 // The month so far, which holds the sample's applications.
                 if (auto *from = dialog.findChild<QDateEdit *>(QStringLiteral("日期框开始")))
                     from->setDate(QDate(2026, 3, 1));
                 // click returns the step; calling it at once lets this row both set a date and
                 // press the button.
                 click(QStringLiteral("查询"))(dialog);
             }},
            {QStringLiteral("due-applications"), command(MainCommand::DueApplications)},
            {QStringLiteral("approval"), command(MainCommand::Approval)},
            {QStringLiteral("statistics"), command(MainCommand::Statistics), tab(QStringLiteral("报表统计"))},
            {QStringLiteral("combined-query"), command(MainCommand::Statistics), tab(QStringLiteral("综合查询"))},
            {QStringLiteral("batch-cancel"), command(MainCommand::CancelBatch), click(QStringLiteral("超期数据显示"))},
            {QStringLiteral("backup"), command(MainCommand::BackupRestore)},
            {QStringLiteral("basic-info"), command(MainCommand::BasicInfo), tab(QStringLiteral("当前用户信息"))},
            {QStringLiteral("operators"), command(MainCommand::BasicInfo), tab(QStringLiteral("单位及人员管理"))},
            {QStringLiteral("terms"), command(MainCommand::BasicInfo), tab(QStringLiteral("许可管理信息"))},
            {QStringLiteral("lookup-lists"), command(MainCommand::BasicInfo), tab(QStringLiteral("辅助管理信息"))},
            {QStringLiteral("calendar"), command(MainCommand::BasicInfo), tab(QStringLiteral("节假日设置"))},
            {QStringLiteral("history"), command(MainCommand::History), click(QStringLiteral("显示历史记录"))},
            {QStringLiteral("change-details"), command(MainCommand::History),
             [](QDialog &dialog) {
                 // Enters the licence that the sample gives two changes, so the details window has
                 // rows to show.
                 if (auto *number = dialog.findChild<QLineEdit *>(QStringLiteral("编辑框编号")))
                     number->setText(kChangedLicence);
                 click(QStringLiteral("变更明细"))(dialog);
             }},
            {QStringLiteral("about"), command(MainCommand::About)},
    };
    return table;
}

// A small office with a register worth looking at: licences of several kinds and places, and applications in
// progress.
bool fillSampleOffice(AppContext &context, QTextStream &err)
{
    // Writes the database's last error under the step's name and returns false, so each step can
    // end with return failed(...).
    LicenceDatabase &db = context.database;
    const auto failed = [&](const QString &what) {
        err << "示例数据写入失败（" << what << "）：" << db.lastError() << "\n";
        return false;
    };
    // The statement's result is compared with 1, and any other count is treated as a failure.
    if (db.executeStatement(
                QStringLiteral("insert into [基础信息](地区简称,行政区域代码,发证机关) values (?,?,?)"),
                {QStringLiteral("青"), QStringLiteral("330102"), QStringLiteral("青山县食品药品监督管理局")})
        != 1)
        return failed(QStringLiteral("基础信息"));
    if (addOperator(db, kOperator, kPassword) != 1)
        return failed(QStringLiteral("操作员"));

    const QStringList units = {
            QStringLiteral("青山县东街饭店"),
            QStringLiteral("青山县第一中学食堂"),
            QStringLiteral("老街面馆"),
            QStringLiteral("湖畔农家乐"),
            QStringLiteral("青山县人民医院食堂"),
            QStringLiteral("好味快餐店"),
            QStringLiteral("城南小吃店"),
            QStringLiteral("青山宾馆"),
            QStringLiteral("聚福楼酒家"),
            QStringLiteral("实验小学食堂"),
            QStringLiteral("山水茶餐厅"),
            QStringLiteral("家常菜馆"),
            QStringLiteral("工业园区职工食堂"),
            QStringLiteral("渔家乐饭庄"),
            QStringLiteral("早点铺"),
            QStringLiteral("青山县机关食堂"),
            QStringLiteral("米线小馆"),
            QStringLiteral("新城大酒店"),
            QStringLiteral("饺子馆"),
            QStringLiteral("火锅城"),
    };
    const QStringList categories = {QStringLiteral("小型餐馆"), QStringLiteral("单位食堂"), QStringLiteral("快餐店"),
                                    QStringLiteral("中型餐馆"), QStringLiteral("小吃店")};
    const QStringList regions = {QStringLiteral("城关镇"), QStringLiteral("东山乡"), QStringLiteral("南湖镇")};
    const QStringList kinds = {QStringLiteral("新发"), QStringLiteral("新发"), QStringLiteral("延续"),
                               QStringLiteral("变更"), QStringLiteral("新发")};
    Transaction transaction(db);
    // The number of placeholders has to match the columns licenceColumnList names and the values
    // l.values() gives.
    const QString insert = QStringLiteral("insert into 发证数据(%1) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                                   .arg(licenceColumnList());
    for (int i = 0; i < units.size(); ++i) {
        // Issue dates fall 41 days apart from 9 January 2023; i = 19 is 779 days later, 26
        // February 2025, so the numbers carry the years 2023 to 2025.
        const QDateTime issued(QDate(2023, 1, 9).addDays(i * 41), QTime(0, 0));
        LicenceRecord l;
        l.unitName = units.at(i);
        // The unit's index is padded to six digits: i = 0 gives 青餐证字（2023）330102000001号, which is
        // kChangedLicence.
        l.licenceNumber = QStringLiteral("青餐证字（%1）330102%2号")
                                  .arg(issued.date().year())
                                  .arg(i + 1, 6, 10, QLatin1Char('0'));
        l.legalPerson = QStringList{QStringLiteral("王建国"), QStringLiteral("陈丽"), QStringLiteral("刘海"),
                                    QStringLiteral("赵敏"), QStringLiteral("孙强")}
                                .at(i % 5);
        l.address
                = regions.at(i % 3)
                  + QStringLiteral("%1路%2号")
                            .arg(QStringList{QStringLiteral("人民"), QStringLiteral("解放"), QStringLiteral("建设")}.at(
                                    i % 3))
                            .arg(10 + i);
        l.category = categories.at(i % categories.size());
        l.scopeNote = i % 2 ? QStringLiteral("含凉菜") : QStringLiteral("不含凉菜");
        l.telephone = QStringLiteral("0571-8%1").arg(6120000 + i * 731);
        l.issueDate = issued;
        l.issueKind = kinds.at(i % kinds.size());
        l.startDate = issued;
        // Three years less a day: issued 2023-01-09, the licence ends 2026-01-08.
        l.endDate = issued.addYears(3).addDays(-1);
        l.region = regions.at(i % 3);
        l.nature = i % 4 == 1 ? QStringLiteral("单位") : QStringLiteral("个体");
        l.businessArea = 60.0 + 15 * i;
        // Year and a three-digit index: i = 0 gives 2023001, i = 19 gives 2025020.
        l.acceptanceNumber = QStringLiteral("%1%2").arg(issued.date().year()).arg(i + 1, 3, 10, QLatin1Char('0'));
        if (db.executeStatement(insert, l.values()) != 1)
            return failed(QStringLiteral("发证数据"));
    }
    if (!transaction.commit())
        return failed(QStringLiteral("发证数据"));

    // Three applications, of 10, 11 and 12 March, numbered 2026101 to 2026103, each with a limit
    // 20 days after application, from 30 March to 1 April.
    for (int i = 0; i < 3; ++i) {
        AcceptanceRecord a;
        a.number = QStringLiteral("2026%1").arg(i + 101, 3, 10, QLatin1Char('0'));
        a.item = QStringLiteral("餐饮服务许可（新办）");
        a.applicant = QStringList{QStringLiteral("春风面点坊"), QStringLiteral("南湖渔村"),
                                  QStringLiteral("青山县第二中学食堂")}
                              .at(i);
        a.address = QStringLiteral("城关镇建设路%1号").arg(30 + i);
        a.legalPerson = QStringLiteral("周平");
        a.legalPersonContact = QStringLiteral("13800001234");
        a.receptionMode = QStringLiteral("来人");
        a.applicationDate = QDate(2026, 3, 10 + i);
        a.acceptanceDate = a.applicationDate;
        a.timeLimit = a.applicationDate.addDays(20);
        if (!saveAcceptance(db, a, AcceptanceWrite::Insert, {}).ok)
            return failed(QStringLiteral("受理信息"));
    }
    // Two applications of February, one past its limit and one close to it.
    for (const auto &[number, applicant, limit] :
         {std::tuple(QStringLiteral("2026045"), QStringLiteral("河西烧烤店"), QDate(2026, 3, 11)),
          std::tuple(QStringLiteral("2026052"), QStringLiteral("青山县幼儿园食堂"), QDate(2026, 3, 18))}) {
        AcceptanceRecord a;
        a.number = number;
        a.item = QStringLiteral("餐饮服务许可（新办）");
        a.applicant = applicant;
        // Accepted 26 days before the limit: 11 March gives 13 February, and 18 March gives 20
        // February.
        a.acceptanceDate = limit.addDays(-26);
        a.applicationDate = a.acceptanceDate;
        a.timeLimit = limit;
        if (!saveAcceptance(db, a, AcceptanceWrite::Insert, {}).ok)
            return failed(QStringLiteral("受理信息"));
    }

    // The year's arrangement of holidays, as the office loads it from a file.
    const CalendarFile arrangement = parseCalendarFile(QByteArrayLiteral(
            "2026-01-01,休\n2026-01-02,休\n2026-01-03,休\n2026-01-04,班\n2026-02-14,班\n2026-02-15,休\n"
            "2026-02-16,休\n2026-02-17,休\n2026-02-18,休\n2026-02-19,休\n2026-02-20,休\n2026-02-21,休\n"
            "2026-02-22,休\n2026-02-23,休\n2026-02-28,班\n2026-04-04,休\n2026-04-05,休\n2026-04-06,休\n"
            "2026-05-01,休\n2026-05-02,休\n2026-05-03,休\n2026-05-04,休\n2026-05-05,休\n2026-05-09,班\n"
            "2026-06-19,休\n2026-06-20,休\n2026-06-21,休\n2026-09-20,班\n2026-09-25,休\n2026-09-26,休\n"
            "2026-09-27,休\n2026-10-01,休\n2026-10-02,休\n2026-10-03,休\n2026-10-04,休\n2026-10-05,休\n"
            "2026-10-06,休\n2026-10-07,休\n2026-10-10,班\n"));
    // The parsed days replace the calendar's stored years, so the holiday window shows this
    // arrangement.
    if (!replaceCalendarYears(db, arrangement.days))
        return failed(QStringLiteral("节假日"));

    // A licence changed twice, as its change details list it.
    const ChangeAuthor first{QDateTime(QDate(2025, 6, 3), QTime(10, 15)), QStringLiteral("王芳")};
    const ChangeAuthor second{QDateTime(QDate(2026, 3, 2), QTime(15, 40)), kOperator};
    // The first change predates the clock's day and comes from another clerk; the second is the
    // sample operator's. A failure of either is reported under one name.
    if (!writeLicenceChanges(
                db, first, kChangedLicence,
                {{QStringLiteral("联系电话"), QStringLiteral("0571-86110000"), QStringLiteral("0571-86120000")}})
        || !writeLicenceChanges(
                db, second, kChangedLicence,
                {{QStringLiteral("单位地址"), QStringLiteral("城关镇人民路8号"), QStringLiteral("城关镇人民路10号")},
                 {QStringLiteral("法定人"), QStringLiteral("王建军"), QStringLiteral("王建国")}}))
        return failed(QStringLiteral("修改明细"));
    return true;
}

// Gives the process a home of its own for as long as it lives, and the previous one back afterwards.
class SampleHome
{
public:
    // XDG_DATA_HOME is unset so that the data location follows the new HOME, to its .local/share
    // folder.
    explicit SampleHome(const QString &path)
        : m_saved(qgetenv("HOME"))
        , m_savedData(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("HOME", QFile::encodeName(path));
        qunsetenv("XDG_DATA_HOME");
    }
    ~SampleHome()
    {
        qputenv("HOME", m_saved);
        // qgetenv gives a null array for an unset variable, so only a variable that existed
        // beforehand is put back.
        if (!m_savedData.isNull())
            qputenv("XDG_DATA_HOME", m_savedData);
    }
    // A copy would restore the environment a second time when it is destroyed.
    SampleHome(const SampleHome &) = delete;
    SampleHome &operator=(const SampleHome &) = delete;

private:
    QByteArray m_saved;
    QByteArray m_savedData;
};

} // namespace

bool captureScreenshots(const QString &programDir, const QString &folder, QTextStream &err)
{
    // The sample office keeps its data where a clerk's is, in the data folder under a home of its own, so that a
    // window showing the data folder shows it as the manual names it ("~/.local/share/veskaro"), not as a build's
    // temporary folder.
    QTemporaryDir home;
    const QString dataDir = home.filePath(QStringLiteral(".local/share/veskaro"));
    // The folder for the pictures is made here too, so taken.save later has somewhere to write.
    if (!home.isValid() || !QDir().mkpath(dataDir) || !QDir().mkpath(folder)) {
        err << "无法建立临时文件夹。\n";
        return false;
    }
    // Declared after home, so it is destroyed first: the environment is restored before the
    // temporary folder is removed.
    const SampleHome sampleHome(home.path());
    CapturingPrompter prompter;
    FixedDayClock clock;
    QuietShell shell;
    QuietOffice office;
    AppContext context(AppPaths{programDir, dataDir}, prompter, clock, shell, office);
    if (!openOfficeDatabase(context) || !fillSampleOffice(context, err))
        return false;

    MainWindow window(context);
    // Armed before start so the login window finds its answer. Returning the dialog's result tells
    // the program whether the login was accepted.
    prompter.expectDialog([](QDialog &dialog) {
        auto &login = static_cast<LoginWindow &>(dialog);
        login.passwordBox()->setText(kPassword);
        login.loginButton()->click();
        return login.result();
    });
    // Any prompt the start raised is reported, since that is what a failed start leaves behind.
    if (!window.start()) {
        err << "程序没有启动：" << prompter.unexpected.join(QStringLiteral("；")) << "\n";
        return false;
    }
    // A maximised window ignores resize, so its state is cleared first to give the pictures their
    // fixed size.
    window.setWindowState(Qt::WindowNoState);
    window.resize(kMainWindowSize);

    bool ok = true;
    for (const Shot &shot : shots()) {
        const QString file = QDir(folder).filePath(shot.name + QStringLiteral(".png"));
        QPixmap taken;
        // Cleared for each shot, so a report names only the prompts of that shot.
        prompter.unexpected.clear();
        if (!shot.ofMainWindow) {
            // Captures shot and taken by reference; both outlive the open step that triggers the
            // handler. Rejecting closes the window without doing what accepting it would.
            prompter.expectDialog([&](QDialog &dialog) {
                if (shot.prepare)
                    shot.prepare(dialog);
                taken = picture(dialog);
                dialog.hide();
                return int(QDialog::Rejected);
            });
        }
        if (shot.open)
            shot.open(window, context);
        if (shot.ofMainWindow)
            taken = picture(window);
        // A shot fails when no picture was taken, when an unarmed prompt appeared, or when the
        // armed handler was never used because its window never opened.
        if (taken.isNull() || !prompter.unexpected.isEmpty() || prompter.expecting()) {
            err << shot.name << "：窗口没有打开。" << prompter.unexpected.join(QStringLiteral("；")) << "\n";
            // Disarms the prompter so an unused handler cannot capture a later shot's unrelated
            // window, above all in the main-window shots, which arm nothing.
            prompter.expectDialog({});
            ok = false;
            continue;
        }
        // The format comes from the .png suffix of the file name.
        if (!taken.save(file)) {
            err << "无法写入" << file << "\n";
            ok = false;
        }
    }
    // A failed shot does not stop the rest: every picture is attempted, and the result is false if
    // any one of them failed.
    return ok;
}
