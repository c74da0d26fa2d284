#include "app/CommandLine.h"

#include <optional>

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
        return message.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    bool choosePrinter(QPrinter &, QWidget *) override { return false; }
    std::optional<QFont> chooseFont(const QFont &, QWidget *) override { return std::nullopt; }
    int runDialog(QDialog &) override { return 0; }

private:
    QTextStream &m_err;
};

class NoShell : public Shell
{
public:
    bool openFile(const QString &) override { return false; }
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
    return QStringLiteral("veskaro %1\n").arg(QStringLiteral(VESKARO_VERSION));
}

QString commandLineHelp()
{
    return QStringLiteral("用法：veskaro [选项]\n"
                          "餐饮服务许可证管理程序。不带选项时打开程序窗口。\n"
                          "\n"
                          "选项：\n"
                          "  --import <旧版数据库.mdb> [--ini <cyfw.ini>]\n"
                          "                 不打开窗口，把旧版程序的数据库（和设置文件）导入数据文件夹；\n"
                          "                 原有数据库先备份到 backup/。成功时退出状态为 0，失败为 1。\n"
                          "  --check        不打开窗口，检查程序文件夹（image/、normal/）是否完整、\n"
                          "                 能否打开生成的文书（xdg-open），并在数据文件夹中打开数据库\n"
                          "                 （第一次运行时新建）。\n"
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
    out.flush();

    ConsolePrompter prompter(err);
    SystemClock clock;
    NoShell shell;
    NoOffice office;
    AppContext context(paths, prompter, clock, shell, office);
    const bool opened = openOfficeDatabase(context);
    if (opened)
        out << "数据库：" << QDir::toNativeSeparators(paths.databaseFile()) << "\n";
    const bool ok = complete && opened;
    (ok ? out : err) << (ok ? "检查通过。\n" : "检查未通过。\n");
    out.flush();
    err.flush();
    return ok ? 0 : 1;
}
