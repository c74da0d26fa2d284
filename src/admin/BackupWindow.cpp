/*
 * Implements the backup, restore and compaction dialog. The constructor builds three tabs above
 * one shared row holding a work label, a progress bar and the exit button. Each button's slot runs
 * a database operation through whileWorking (progress shown inline, controls blocked) or
 * cancellable (a modal progress window with a cancel button), then reports the outcome through the
 * context's prompter. Both helpers hold m_working true while the work runs, and reject and
 * closeEvent refuse to close during that time. A successful restore sets m_restored and accepts,
 * and openBackupWindow then restarts the program.
 */
#include "admin/BackupWindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "admin/DatabaseMaintenance.h"
#include "admin/LongWork.h"
#include "admin/Restart.h"
#include "context/AppContext.h"
#include "widgets/NamedControl.h"
#include "widgets/WorkProgressWindow.h"
#include "platform/Prompter.h"

namespace {

// kBackupTitle heads the backup messages for cancellation and success. kBackupFailedTitle heads
// the messages for lack of space and for errors.
const QString kBackupTitle = QStringLiteral("备份数据");
const QString kBackupFailedTitle = QStringLiteral("数据备份");
const QString kRestoreTitle = QStringLiteral("数据恢复");
const QString kCheckTitle = QStringLiteral("数据检查");
// Appended to every restore failure that leaves the data as it was.
const QString kUnchanged = QStringLiteral("现有数据没有改动。");

QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// A folder as the manual writes it: under the home folder as "~/…".
QString shownPath(const QString &path)
{
    // Both paths are cleaned so that trailing slashes or ".." parts cannot defeat the prefix test.
    const QString home = QDir::cleanPath(QDir::homePath());
    const QString clean = QDir::cleanPath(path);
    // The '/' after home stops a sibling such as /home/ann2 from matching /home/ann. For example,
    // /home/ann/data/backup is shown as "~/data/backup", while paths outside home come back with
    // native separators.
    if (!home.isEmpty() && home != QStringLiteral("/") && clean.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + clean.mid(home.size());
    return QDir::toNativeSeparators(clean);
}

// Gives the message for a restore refused because of the file's kind. Ours is not a refusal and
// gives an empty string.
QString refusal(DatabaseFileKind kind, const QString &file)
{
    const QString name = QDir::toNativeSeparators(file);
    switch (kind) {
    case DatabaseFileKind::Missing:
        return QStringLiteral("文件“%1”不存在。").arg(name);
    case DatabaseFileKind::LegacyAccess:
        return QStringLiteral("“%1”是旧版的Access数据库，不能用来恢复。").arg(name);
    case DatabaseFileKind::Foreign:
        return QStringLiteral("“%1”不是本程序的数据库，或者已经损坏。").arg(name);
    case DatabaseFileKind::Newer:
        return QStringLiteral("“%1”是较新版本的程序的数据库（%2），不能用来恢复。").arg(name, newerSchemaText(file));
    case DatabaseFileKind::Folder:
        return QStringLiteral("“%1”是一个文件夹，不是数据库文件。").arg(name);
    case DatabaseFileKind::Unreadable:
        return QStringLiteral("文件“%1”无法读取。").arg(name);
    case DatabaseFileKind::Ours:
        break;
    }
    return {};
}

} // namespace

template<class Work>
auto BackupWindow::whileWorking(const QString &text, Work work)
{
    // Set before LongWork takes over the controls, so reject and closeEvent turn away any attempt
    // to close during the work.
    m_working = true;
    // LongWork receives the tabs, the exit button, the bar and the label; work reports through its
    // progress().
    LongWork longWork({m_tabs, m_exit}, m_progress, m_workLabel, text);
    auto result = work(longWork.progress());
    m_working = false;
    return result;
}

template<class Work>
auto BackupWindow::cancellable(const QString &text, Work work)
{
    m_working = true;
    // The immediately invoked lambda scopes the progress window, so it is destroyed before
    // m_working is cleared and before the caller shows its message.
    auto result = [&] {
        WorkProgressWindow window(text, this);
        return work(window.progress());
    }();
    m_working = false;
    return result;
}

BackupWindow::BackupWindow(AppContext &context, QWidget *parent, RenameFile rename)
    : QDialog(parent)
    , m_context(context)
    , m_rename(std::move(rename))
{
    setWindowTitle(QStringLiteral("备份恢复与压缩"));
    setMinimumWidth(520);

    // The restore tab fills its list while it is being built, so the context and its paths must
    // already be usable here.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("选择夹1"));
    m_tabs->addTab(buildBackupTab(), QStringLiteral("数据备份"));
    m_tabs->addTab(buildRestoreTab(), QStringLiteral("数据恢复"));
    m_tabs->addTab(buildCompactionTab(), QStringLiteral("数据库压缩"));
    m_tabs->setCurrentIndex(0);

    m_workLabel = new QLabel(this);
    m_workLabel->setObjectName(QStringLiteral("进度说明"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("进度条"));
    m_progress->setTextVisible(false);
    // Hidden at rest; only work run through whileWorking passes them to LongWork.
    m_workLabel->hide();
    m_progress->hide();
    m_exit = namedControl<QPushButton>(QStringLiteral("退出"), this);
    // Goes through the overridden reject, so the button does nothing while work runs.
    connect(m_exit, &QPushButton::clicked, this, &BackupWindow::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_workLabel);
    bottom->addWidget(m_progress, 1);
    bottom->addStretch();
    bottom->addWidget(m_exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(bottom);
}

QWidget *BackupWindow::buildBackupTab()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(QStringLiteral("备份在数据文件夹中的backup目录下。"), page));
    // The folder is shown with "~" for home and can be selected, so it can be copied.
    auto *where = wrappedLabel(QStringLiteral("备份文件夹：%1").arg(shownPath(m_context.paths.backupDir())), page);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    where->setStyleSheet(QStringLiteral("color: #555555;"));
    layout->addWidget(where);
    layout->addStretch();
    auto *backupButton = namedControl<QPushButton>(QStringLiteral("备份"), page);
    auto *check = namedControl<QPushButton>(QStringLiteral("检查数据库"), page);
    check->setToolTip(QStringLiteral("逐页检查数据库文件和它的每个索引是否完好"));
    connect(backupButton, &QPushButton::clicked, this, &BackupWindow::backup);
    connect(check, &QPushButton::clicked, this, &BackupWindow::checkIntegrity);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(check);
    buttons->addWidget(backupButton);
    layout->addLayout(buttons);
    return page;
}

QWidget *BackupWindow::buildRestoreTab()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *warning = wrappedLabel(QStringLiteral("数据恢复后，现有数据将丢失！"), page);
    warning->setStyleSheet(QStringLiteral("color: #b00000;"));
    layout->addWidget(warning);
    layout->addWidget(wrappedLabel(QStringLiteral("备份文件（最新的在前）："), page));
    m_backups = new QListWidget(page);
    m_backups->setObjectName(QStringLiteral("备份列表"));
    // An item chosen in the list fills the file field with its full native path. An empty name is
    // skipped, so clearing the list leaves the typed path as it is.
    connect(m_backups, &QListWidget::currentTextChanged, this, [this](const QString &name) {
        if (!name.isEmpty())
            m_file->setText(QDir::toNativeSeparators(QDir(m_context.paths.backupDir()).filePath(name)));
    });
    layout->addWidget(m_backups, 1);
    m_file = new QLineEdit(page);
    m_file->setObjectName(QStringLiteral("编辑框2"));
    auto *choose = namedControl<QPushButton>(QStringLiteral("..."), page);
    choose->setFixedWidth(40);
    connect(choose, &QPushButton::clicked, this, &BackupWindow::chooseFile);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(choose);
    layout->addLayout(fileRow);
    // Called only after m_file exists, because the list's handler writes into it.
    listBackups();
    auto *restoreButton = namedControl<QPushButton>(QStringLiteral("恢复"), page);
    connect(restoreButton, &QPushButton::clicked, this, &BackupWindow::restore);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(restoreButton);
    layout->addLayout(buttons);
    return page;
}

QWidget *BackupWindow::buildCompactionTab()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(QStringLiteral("数据库压缩可使数据库文件占用空间变小。"), page));
    layout->addStretch();
    auto *compactButton = namedControl<QPushButton>(QStringLiteral("压缩"), page);
    connect(compactButton, &QPushButton::clicked, this, &BackupWindow::compact);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(compactButton);
    layout->addLayout(buttons);
    return page;
}

void BackupWindow::listBackups()
{
    m_backups->clear();
    m_backups->addItems(backupsByTime(m_context.paths.backupDir()));
}

bool BackupWindow::roomFor(const QString &folder, const QString &title, const QString &what)
{
    // There must be room in the folder for a file the size of the current database.
    const SpaceCheck space = spaceFor(folder, QFileInfo(m_context.paths.databaseFile()).size());
    if (space.enough)
        return true;
    m_context.prompter.inform(QStringLiteral("磁盘空间不足，%1。\n").arg(what) + spaceShortage(folder, space), title,
                              this, Prompter::Icon::Warning);
    return false;
}

void BackupWindow::backup()
{
    // A backup is refused before it starts if space is short, and nothing is written.
    if (!roomFor(m_context.paths.backupDir(), kBackupFailedTitle, QStringLiteral("没有备份")))
        return;
    const FileResult result = cancellable(QStringLiteral("正在备份…"), [&](const Progress &progress) {
        return backUpOfficeDatabase(m_context, progress);
    });
    // The list is refreshed whatever the outcome, so a new backup appears at the top.
    listBackups();
    if (result.cancelled)
        m_context.prompter.inform(QStringLiteral("已取消，没有写入备份文件。"), kBackupTitle, this,
                                  Prompter::Icon::Information);
    else if (result)
        m_context.prompter.inform(QStringLiteral("备份文件“%1”备份完成").arg(QFileInfo(result.path).fileName()),
                                  kBackupTitle, this, Prompter::Icon::Information);
    else
        m_context.prompter.inform(QStringLiteral("备份时发生未知错误\n请重新备份\n") + result.error, kBackupFailedTitle,
                                  this, Prompter::Icon::Critical);
}

void BackupWindow::chooseFile()
{
    // A database on a server takes dump files and a local one takes .mdb files; the dialog opens
    // in the backup folder.
    const QString filter = m_context.database.onServer() ? QStringLiteral("数据库服务器的备份文件(*.dump)")
                                                         : QStringLiteral("数据库文件(*.mdb)");
    const QString path
            = m_context.prompter.openFileName(this, QStringLiteral("打开"), m_context.paths.backupDir(), filter);
    if (!path.isEmpty())
        m_file->setText(QDir::toNativeSeparators(path));
}

void BackupWindow::restore()
{
    const QString chosen = m_file->text();
    // Only an empty or all-blank field is refused. Any other text goes to restoreDatabase
    // unchecked, converted back from native separators.
    if (chosen.trimmed().isEmpty()) {
        m_context.prompter.inform(QStringLiteral("内容填写不完整"), kBackupTitle, this, Prompter::Icon::Critical);
        return;
    }
    // A restore runs inline and cannot be cancelled, unlike backup and compaction.
    const RestoreOutcome outcome = whileWorking(QStringLiteral("正在恢复…"), [&](const Progress &progress) {
        return restoreDatabase(m_context, QDir::fromNativeSeparators(chosen), progress, m_rename);
    });
    Prompter &prompter = m_context.prompter;
    switch (outcome.result) {
    case RestoreOutcome::Result::Restored:
        prompter.inform(
                QStringLiteral("数据恢复成功，需退出并重新运行程序方能生效，确认退出！！\n恢复前的数据已备份为“%1”。")
                        .arg(QDir::toNativeSeparators(outcome.safetyCopy)),
                kRestoreTitle, this, Prompter::Icon::Information);
        // Set before accept so that openBackupWindow, reading restored() after the dialog ends,
        // restarts the program.
        m_restored = true;
        accept();
        return;
    case RestoreOutcome::Result::SameFile:
        prompter.inform(QStringLiteral("所选的文件就是正在使用的数据库，不需要恢复。"), kRestoreTitle, this,
                        Prompter::Icon::Information);
        return;
    case RestoreOutcome::Result::NotOurs:
        prompter.inform(
                QStringLiteral("数据库恢复失败\n%1\n%2")
                        .arg(outcome.error.isEmpty() ? refusal(outcome.kind, chosen) : outcome.error, kUnchanged),
                kRestoreTitle, this, Prompter::Icon::Critical);
        return;
    case RestoreOutcome::Result::Damaged:
        prompter.inform(QStringLiteral("数据库恢复失败\n“%1”已经损坏，不能用来恢复：\n%2\n%3")
                                .arg(QDir::toNativeSeparators(chosen), outcome.error, kUnchanged),
                        kRestoreTitle, this, Prompter::Icon::Critical);
        return;
    case RestoreOutcome::Result::NoSpace:
        prompter.inform(QStringLiteral("磁盘空间不足，没有恢复。\n") + outcome.error, kRestoreTitle, this,
                        Prompter::Icon::Warning);
        return;
    case RestoreOutcome::Result::Failed:
        prompter.inform(QStringLiteral("数据库恢复失败\n%1\n%2").arg(outcome.error, kUnchanged), kRestoreTitle, this,
                        Prompter::Icon::Critical);
        return;
    }
}

void BackupWindow::compact()
{
    const CompactionOutcome outcome = cancellable(QStringLiteral("正在压缩…"), [&](const Progress &progress) {
        return compactDatabase(m_context, progress, m_rename);
    });
    Prompter &prompter = m_context.prompter;
    if (outcome.cancelled) {
        prompter.inform(QStringLiteral("已取消压缩，数据库没有改动。"), Prompter::tipTitle(), this,
                        Prompter::Icon::Information);
        return;
    }
    // Result code 4 is answered with the server message alone; no sizes or errors are shown.
    if (outcome.result == 4) {
        prompter.inform(
                QStringLiteral("数据保存在数据库服务器上，服务器会自动整理数据（autovacuum），不需要在这里压缩。"),
                Prompter::tipTitle(), this, Prompter::Icon::Information);
        return;
    }
    if (outcome.noSpace) {
        prompter.inform(QStringLiteral("磁盘空间不足，没有压缩。\n") + outcome.error, Prompter::tipTitle(), this,
                        Prompter::Icon::Warning);
        return;
    }
    // Any engine error is shown first, on success as well as on failure.
    if (!outcome.engineError.isEmpty())
        prompter.inform(outcome.engineError, Prompter::defaultTitle(), this, Prompter::Icon::None);
    // Code 0 is success and reports the file size before and after. An error that comes with
    // success adds a request to restart the program.
    if (outcome.result == 0) {
        QString text = QStringLiteral("压缩成功\n数据库文件由%1变为%2。")
                               .arg(sizeText(outcome.sizeBefore), sizeText(outcome.sizeAfter));
        if (!outcome.error.isEmpty())
            text += QLatin1Char('\n') + outcome.error + QStringLiteral("\n请退出并重新运行程序。");
        prompter.inform(text, Prompter::tipTitle(), this, Prompter::Icon::Information);
        return;
    }
    // Every other code reports failure and says the database is unchanged.
    QString text = QStringLiteral("压缩失败了，请检查！\n");
    if (!outcome.error.isEmpty())
        text += outcome.error + QLatin1Char('\n');
    prompter.inform(text + QStringLiteral("数据库没有改动，仍可照常使用。"), Prompter::tipTitle(), this,
                    Prompter::Icon::Warning);
}

void BackupWindow::checkIntegrity()
{
    const IntegrityResult result = whileWorking(QStringLiteral("正在检查…"), [&](const Progress &progress) {
        return checkOfficeDatabase(m_context, progress);
    });
    Prompter &prompter = m_context.prompter;
    // Three cases: the check could not run, it ran and found nothing, or it found problems. In the
    // last case only the first five problems are listed.
    if (!result.checked)
        prompter.inform(QStringLiteral("数据库检查没能进行：") + result.error, kCheckTitle, this,
                        Prompter::Icon::Warning);
    else if (result.sound())
        prompter.inform(QStringLiteral("数据库检查完毕，没有发现问题。"), kCheckTitle, this,
                        Prompter::Icon::Information);
    else
        prompter.inform(QStringLiteral("数据库检查发现问题，数据库可能已经损坏：\n%1\n请从以前的备份中恢复数据。")
                                .arg(result.problems.mid(0, 5).join(QLatin1Char('\n'))),
                        kCheckTitle, this, Prompter::Icon::Critical);
}

// Covers the exit button and the Escape key.
void BackupWindow::reject()
{
    // Long work runs to its end; it keeps the database whole whatever happens to it, not when it is left midway.
    if (!m_working)
        QDialog::reject();
}

// The window's own close button is refused in the same way while work runs.
void BackupWindow::closeEvent(QCloseEvent *event)
{
    if (m_working)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void openBackupWindow(AppContext &context, QWidget *mainWindow)
{
    // The window lives on the stack and is modal; restartProgram runs only after a successful
    // restore.
    BackupWindow window(context, mainWindow);
    context.prompter.runDialog(window);
    if (window.restored())
        restartProgram(context, mainWindow);
}
