/*
 * Runs the program's console modes: the version and help texts, the installation check, and
 * creating or filling a server database. The check gives AppContext console versions of the
 * prompter, shell and office, so the same startup code runs without a window. Messages are written
 * to err, yes/no questions are answered No, and no dialog, file, printer or font is ever opened.
 * The server modes use only the console prompter. Every run function returns the process exit
 * status, 0 on success and 1 otherwise, and sends its closing line to out or err to match.
 */
#include "app/CommandLine.h"

#include <optional>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "context/AppContext.h"
#include "context/Startup.h"
#include "platform/Clock.h"
#include "platform/FileOpener.h"
#include "platform/Office.h"
#include "platform/Prompter.h"
#include "platform/Shell.h"
#include "store/ServerSetup.h"

namespace {

// What the program would have said in a message box goes to the terminal; nothing is asked and nothing opened.
class ConsolePrompter : public Prompter
{
public:
    explicit ConsolePrompter(QTextStream &err)
        : m_err(err)
    {}
    Answer show(const Message &message, QWidget *) override
    {
        m_err << message.text << "\n";
        // A YesNo question is always answered No, so anything the store asks during a console run
        // is declined. Every other message returns Ok.
        return message.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    bool choosePrinter(QPrinter &, QWidget *) override { return false; }
    std::optional<QFont> chooseFont(const QFont &, QWidget *) override { return std::nullopt; }
    // 0 is QDialog::Rejected, so any dialog counts as cancelled.
    int runDialog(QDialog &) override { return 0; }

private:
    QTextStream &m_err;
};

class NoShell : public Shell
{
public:
    bool openFile(const QString &) override { return false; }
    // Restarting always fails here, as do opening files and making shortcuts.
    bool restartProgram() override { return false; }
    bool createDesktopShortcut(const QString &) override { return false; }
};

class NoOffice : public Office
{
public:
    bool hasWordProcessor() const override { return false; }
    bool hasSpreadsheet() const override { return false; }
    bool showDocument(const QString &) override { return false; }
};

// What ships in the program folder.
const char *const kShippedFiles[] = {
        "image/main.jpg",
        "image/bt.jpg",
        "image/xkz.jpg",
        "normal/餐饮服务许可申请材料接收单.docx",
        "normal/餐饮服务许可申请受理决定书.docx",
        "normal/准予行政许可决定书.docx",
        "normal/不予餐饮服务许可决定书.docx",
        "normal/餐饮服务许可审批表.docx",
        "normal/送达回执.docx",
        "normal/归档目录和封面.docx",
        "normal/受理登记表.xltx",
};

} // namespace

QString versionText()
{
    // VESKARO_VERSION must expand to a string literal, because QStringLiteral takes only literals.
    return QStringLiteral("veskaro %1\n").arg(QStringLiteral(VESKARO_VERSION));
}

QString commandLineHelp()
{
    return QStringLiteral(
            "用法：veskaro [选项]\n"
            "餐饮服务许可证管理程序。不带选项时打开程序窗口。\n"
            "\n"
            "选项：\n"
            "  --import <旧版数据库.mdb> [--ini <cyfw.ini>]\n"
            "                 不打开窗口，把旧版程序的数据库（和设置文件）导入数据文件夹；\n"
            "                 原有数据库先备份到 backup/。成功时退出状态为 0，失败为 1。\n"
            "  --check        不打开窗口，检查程序文件夹（image/、normal/）是否完整、\n"
            "                 能否打开生成的文书（xdg-open），并打开数据库（数据文件夹中的\n"
            "                 数据库第一次运行时新建；cyfw.ini 的 [数据库] 一节指定了服务器时，\n"
            "                 连接服务器）。\n"
            "  --create-server-database <连接串>\n"
            "                 在数据库服务器（PostgreSQL）的空数据库中建立本程序的数据表，\n"
            "                 例如 \"host=192.168.1.10 dbname=veskaro user=veskaro sslmode=verify-full\"。\n"
            "  --copy-to-server <连接串> [--from <数据库文件>]\n"
            "                 把本机的数据库（或指定的文件）全部复制到服务器上的空数据库，\n"
            "                 复制后逐项核对，并列出每个表的行数。\n"
            "  --version      显示版本后退出。\n"
            "  --help         显示本说明后退出。\n"
            "\n"
            "数据文件夹：$XDG_DATA_HOME/veskaro（通常是 ~/.local/share/veskaro）。\n");
}

int runSelfCheck(const AppPaths &paths, QTextStream &out, QTextStream &err)
{
    const QDir program(paths.programDir);
    out << "程序文件夹：" << QDir::toNativeSeparators(paths.programDir) << "\n";
    bool complete = true;
    // Every missing file is reported, not just the first. complete turns false, but the database
    // is still checked.
    for (const char *name : kShippedFiles) {
        if (!QFileInfo(program.filePath(QString::fromUtf8(name))).isFile()) {
            err << "缺少程序文件：" << QDir::toNativeSeparators(program.filePath(QString::fromUtf8(name))) << "\n";
            complete = false;
        }
    }
    out << "数据文件夹：" << QDir::toNativeSeparators(paths.dataDir) << "\n";
    // The documents, the lists and the manual are handed to xdg-open, which the package depends on; LibreOffice
    // alone still opens the documents, but not everything the desktop would.
    const FileOpener opener = FileOpener::find();
    // A missing xdg-open fails the check even when an office program was found. Only the wording
    // of the error differs.
    if (!opener.xdgOpen().isEmpty()) {
        out << "打开文件：" << QDir::toNativeSeparators(opener.xdgOpen()) << "\n";
    } else {
        err << "缺少打开文件的程序 xdg-open（软件包 xdg-utils）：";
        if (opener.office().isEmpty())
            err << "生成的文书、表格和软件说明都不能打开。\n";
        else
            err << "文书和表格将直接由 " << QDir::toNativeSeparators(opener.office()) << " 打开。\n";
        complete = false;
    }
    // out is flushed before the database opens, so its lines come before anything the console
    // prompter writes to err.
    out.flush();

    ConsolePrompter prompter(err);
    SystemClock clock;
    NoShell shell;
    NoOffice office;
    AppContext context(paths, prompter, clock, shell, office);
    // openOfficeDatabase creates the database on a first run or connects to the server, as the
    // windowed start does.
    const bool opened = openOfficeDatabase(context);
    if (opened)
        out << "数据库：" << QDir::toNativeSeparators(context.database.displayName()) << "\n";
    // Both parts must pass. With all files present but a database that fails to open, "检查未通过" goes
    // to err and the status is 1.
    const bool ok = complete && opened;
    (ok ? out : err) << (ok ? "检查通过。\n" : "检查未通过。\n");
    out.flush();
    err.flush();
    return ok ? 0 : 1;
}

namespace {

// The value after an option, or an empty text.
QString valueAfter(const QStringList &arguments, const QString &option)
{
    // Only the first occurrence counts. An option that is the last argument has no value, so
    // ["--copy-to-server", "x", "--from"] gives an empty --from.
    const qsizetype at = arguments.indexOf(option);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

} // namespace

int runCreateServerDatabase(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const QString conninfo = valueAfter(arguments, QStringLiteral("--create-server-database"));
    if (conninfo.isEmpty()) {
        err << "用法：veskaro --create-server-database <连接串>\n";
        return 1;
    }
    ConsolePrompter prompter(err);
    // Today's date is passed in, and the store's messages go through the console prompter to err.
    const SetupResult r = createServerRegister(conninfo.toUtf8(), QDate::currentDate(), &prompter);
    (r.ok ? out : err) << r.message << "\n";
    return r.ok ? 0 : 1;
}

int runCopyToServer(const QStringList &arguments, const AppPaths &paths, QTextStream &out, QTextStream &err)
{
    const QString conninfo = valueAfter(arguments, QStringLiteral("--copy-to-server"));
    if (conninfo.isEmpty()) {
        err << "用法：veskaro --copy-to-server <连接串> [--from <数据库文件>]\n";
        return 1;
    }
    QString file = valueAfter(arguments, QStringLiteral("--from"));
    // With no --from value, the data folder's own database file is copied.
    if (file.isEmpty())
        file = paths.databaseFile();
    ConsolePrompter prompter(err);
    const SetupResult r = copyToServer(file, conninfo.toUtf8(), &prompter);
    // The row counts are printed before the closing message, whether or not the copy succeeded.
    for (const SetupResult::TableCount &count : r.counts)
        out << count.table << "：" << count.rows << "\n";
    (r.ok ? out : err) << r.message << "\n";
    return r.ok ? 0 : 1;
}
