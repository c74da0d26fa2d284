/*
 * Builds and runs the program's main window. The constructor lays out menus, a toolbar with a
 * pop-up, a status bar and a work area in which a welcome picture with two labels covers the
 * register grid and its query panel. Every menu item, pop-up item and toolbar button is recorded
 * with its MainCommand, and connectCommands wires each one to a handler from a single table, so
 * one command can be reached from several places. start() then runs the start-up in a fixed order
 * (folder lock, database, first operator, login, settings, print scheme, register, clock) and
 * stops at the first step that fails. Switching between the welcome picture and the register goes
 * through toggleDisplayState, hidePanel and splitterPressed, which share the check state of the
 * "数据查询" item.
 */
#include "app/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "admin/BackupWindow.h"
#include "admin/BasicInfoWindow.h"
#include "admin/ChangePasswordWindow.h"
#include "admin/DataInitialisation.h"
#include "admin/DatabaseMaintenance.h"
#include "admin/HistoryWindow.h"
#include "app/AboutWindow.h"
#include "app/FirstStartWindow.h"
#include "app/LoginWindow.h"
#include "app/WelcomePicture.h"
#include "context/AppContext.h"
#include "context/Startup.h"
#include "legacy/LegacyImportFlow.h"
#include "platform/Clock.h"
#include "widgets/Grid.h"
#include "platform/Prompter.h"
#include "platform/Shell.h"
#include "printing/PrintSchemes.h"
#include "procedure/AcceptanceSummaryWindow.h"
#include "procedure/AcceptanceWindow.h"
#include "procedure/ApprovalWindow.h"
#include "procedure/ArchiveCatalogue.h"
#include "procedure/DueApplicationsWindow.h"
#include "register/BatchCancelWindow.h"
#include "register/ExpiryDetection.h"
#include "register/QueryPanel.h"
#include "register/RegisterController.h"
#include "reports/RegisterReports.h"
#include "reports/StatisticsWindow.h"
#include "store/DatabaseFiles.h"
#include "store/Schema.h"
#include "store/Settings.h"
#include "store/Texts.h"

namespace {

const QString kProductTitle = QStringLiteral("Veskaro2014");
const QString kCredit = QStringLiteral("县级食品药品监督管理局餐饮服务许可管理专用");
const QString kShortcutDescription = QStringLiteral("本快捷方式用作测试，请删除。");
// Both the grid's width and the panel's place are taken from this width, so the grid ends exactly
// where the panel begins.
constexpr int kPanelWidth = QueryPanel::panelWidth;

} // namespace

MainWindow::MainWindow(AppContext &context, QWidget *parent)
    : QMainWindow(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("MainWindow"));
    resize(1037, 864);
    // The order matters: buildToolBar attaches m_licenceMenu from buildMenus, connectCommands
    // walks the items and buttons that both of those record, and buildWorkArea connects to status
    // part 7, which buildStatusBar creates.
    buildMenus();
    buildToolBar();
    connectCommands();
    buildStatusBar();
    buildWorkArea();
}

MainWindow::~MainWindow()
{
    // The scheme in use is remembered for the next start. Only once the settings were read: a start that ended
    // before that has no scheme to remember, and an empty value would delete the key.
    if (m_settingsLoaded && !m_context.state.printSchemeName.isEmpty())
        m_context.settings.write(settingsKeys::printSection, settingsKeys::savedScheme,
                                 m_context.state.printSchemeName);
}

QAction *MainWindow::addCommand(QMenu *menu, const QString &text, MainCommand command)
{
    // The object name is the text, which is what action(const QString &) searches for. try_emplace
    // keeps the first action given for a command, so m_actions holds the menu-bar item, while
    // m_items gets every item so that all of them are connected.
    QAction *a = menu->addAction(text);
    a->setObjectName(text);
    m_actions.try_emplace(command, a);
    m_items.emplace_back(command, a);
    return a;
}

QAction *MainWindow::action(MainCommand command) const
{
    // ExportQuery and PrintQueryList are only on the toolbar, and the pop-up items are not added
    // through addCommand, so for those two commands this returns nullptr.
    const auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

QAction *MainWindow::action(const QString &text) const
{
    // Searches the menu bar's children recursively by object name. The pop-up's items belong to a
    // menu whose parent is the window, not the menu bar, so they are not found here.
    return menuBar()->findChild<QAction *>(text);
}

QToolButton *MainWindow::toolButton(int index) const
{
    // Indices run from 0 to 9, and 8 holds nullptr for the separator, so both index 8 and an
    // out-of-range index give nullptr; the exit button is index 9.
    return index >= 0 && index < m_toolButtons.size() ? m_toolButtons.at(index) : nullptr;
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();

    QMenu *system = bar->addMenu(QStringLiteral("系统设置"));
    addCommand(system, QStringLiteral("基础信息设置"), MainCommand::BasicInfo);
    addCommand(system, QStringLiteral("修改密码"), MainCommand::ChangePassword);
    addCommand(system, QStringLiteral("许可证打印设置"), MainCommand::PrintSettings);
    addCommand(system, QStringLiteral("发证数据初始化"), MainCommand::DataInitialisation);
    system->addSeparator();
    addCommand(system, QStringLiteral("退出"), MainCommand::Exit);

    QMenu *procedure = bar->addMenu(QStringLiteral("许可受理与审批"));
    addCommand(procedure, QStringLiteral("受理登记"), MainCommand::Acceptance);
    addCommand(procedure, QStringLiteral("受理登记汇总"), MainCommand::AcceptanceSummary);
    addCommand(procedure, QStringLiteral("未办结申请时限"), MainCommand::DueApplications);
    procedure->addSeparator();
    addCommand(procedure, QStringLiteral("许可审批"), MainCommand::Approval);
    addCommand(procedure, QStringLiteral("归档目录和封面"), MainCommand::ArchiveCatalogue);

    QMenu *licences = bar->addMenu(QStringLiteral("许可证管理"));
    QMenu *issue = licences->addMenu(QStringLiteral("发放许可"));
    addCommand(issue, QStringLiteral("发放新证"), MainCommand::IssueNew);
    addCommand(issue, QStringLiteral("新证重打"), MainCommand::Reprint);
    addCommand(licences, QStringLiteral("许可证延续"), MainCommand::Renew);
    addCommand(licences, QStringLiteral("许可证变更"), MainCommand::Change);
    QMenu *cancel = licences->addMenu(QStringLiteral("许可证注销"));
    addCommand(cancel, QStringLiteral("单个注销"), MainCommand::CancelOne);
    addCommand(cancel, QStringLiteral("批量注销"), MainCommand::CancelBatch);
    licences->addSeparator();
    addCommand(licences, QStringLiteral("补发许可证"), MainCommand::Reissue);

    QMenu *data = bar->addMenu(QStringLiteral("数据管理"));
    addCommand(data, QStringLiteral("修改数据"), MainCommand::Modify);
    data->addSeparator();
    addCommand(data, QStringLiteral("数据查询"), MainCommand::DataQuery)->setCheckable(true);
    data->addSeparator();
    addCommand(data, QStringLiteral("导出全部数据"), MainCommand::ExportAll);
    data->addSeparator();
    addCommand(data, QStringLiteral("数据备份恢复与压缩"), MainCommand::BackupRestore);
    addCommand(data, QStringLiteral("数据库完整性检查"), MainCommand::IntegrityCheck);
    addCommand(data, QStringLiteral("导入旧版数据…"), MainCommand::ImportLegacy);
    data->addSeparator();
    addCommand(data, QStringLiteral("数据统计与综合查询"), MainCommand::Statistics);
    addCommand(data, QStringLiteral("即将过期检测"), MainCommand::ExpiryCheck);

    QMenu *help = bar->addMenu(QStringLiteral("帮助"));
    addCommand(help, QStringLiteral("历史操作查询"), MainCommand::History);
    help->addSeparator();
    addCommand(help, QStringLiteral("软件说明"), MainCommand::Manual);
    addCommand(help, QStringLiteral("关于Veskaro"), MainCommand::About);

    // The pop-up of toolbar button 0; not on the menu bar.
    m_licenceMenu = new QMenu(QStringLiteral("许可管理"), this);
    m_licenceMenu->setObjectName(QStringLiteral("许可管理"));
    // These items go only into m_items, not m_actions. action(MainCommand) therefore still gives
    // the menu-bar item for IssueNew, Renew, Change and CancelOne, while the pop-up items are
    // connected to the same work.
    const std::pair<const char *, MainCommand> popup[] = {{"发新证", MainCommand::IssueNew},
                                                          {"延续", MainCommand::Renew},
                                                          {"变更", MainCommand::Change},
                                                          {"注销", MainCommand::CancelOne}};
    for (const auto &[text, command] : popup) {
        // The texts are plain char literals, so they are read as UTF-8. The object name is taken
        // from the action's text so that it matches what is shown.
        QAction *a = m_licenceMenu->addAction(QString::fromUtf8(text));
        a->setObjectName(a->text());
        m_items.emplace_back(command, a);
    }
}

void MainWindow::buildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("工具条1"));
    bar->setObjectName(QStringLiteral("工具条1"));
    bar->setMovable(false);
    bar->setIconSize(QSize(32, 32));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    // A missing image file under the toolbar folder is not an error: the style's standard icon
    // takes its place.
    const auto icon = [this](const QString &file, QStyle::StandardPixmap fallback) {
        const QString path = m_context.paths.imageFile(QStringLiteral("toolbar/") + file);
        return QFile::exists(path) ? QIcon(path) : style()->standardIcon(fallback);
    };
    // Each button goes into m_toolButtons, whose position is the index toolButton() takes, and
    // into m_buttons, which connectCommands wires to the button's command.
    const auto addButton
            = [&](const QString &text, const QString &file, QStyle::StandardPixmap fallback, MainCommand command) {
                  auto *button = new QToolButton(bar);
                  button->setObjectName(text);
                  button->setText(text);
                  button->setIcon(icon(file, fallback));
                  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
                  button->setAutoRaise(true);
                  bar->addWidget(button);
                  m_toolButtons << button;
                  m_buttons.emplace_back(command, button);
                  return button;
              };
    QToolButton *licence = addButton(QStringLiteral("许可证管理"), QStringLiteral("licence.png"),
                                     QStyle::SP_FileDialogNewFolder, MainCommand::IssueNew);
    addButton(QStringLiteral("补发许可证"), QStringLiteral("reissue.png"), QStyle::SP_FileDialogContentsView,
              MainCommand::Reissue);
    addButton(QStringLiteral("数据修改"), QStringLiteral("modify.png"), QStyle::SP_FileDialogDetailedView,
              MainCommand::Modify);
    addButton(QStringLiteral("查询数据导出"), QStringLiteral("export.png"), QStyle::SP_DialogSaveButton,
              MainCommand::ExportQuery);
    addButton(QStringLiteral("打印查询清单"), QStringLiteral("print.png"), QStyle::SP_FileIcon,
              MainCommand::PrintQueryList);
    addButton(QStringLiteral("参数设置"), QStringLiteral("settings.png"), QStyle::SP_FileDialogInfoView,
              MainCommand::PrintSettings);
    addButton(QStringLiteral("数据查询"), QStringLiteral("query.png"), QStyle::SP_FileDialogListView,
              MainCommand::DataQuery);
    addButton(QStringLiteral("关于软件"), QStringLiteral("about.png"), QStyle::SP_MessageBoxInformation,
              MainCommand::About);
    bar->addSeparator();
    m_toolButtons << nullptr; // index 8 is the separator
    addButton(QStringLiteral("退出系统"), QStringLiteral("quit.png"), QStyle::SP_DialogCloseButton, MainCommand::Exit);

    // With MenuButtonPopup, a click on the button itself emits clicked and runs IssueNew, while
    // its arrow opens the four-item pop-up.
    licence->setMenu(m_licenceMenu);
    licence->setPopupMode(QToolButton::MenuButtonPopup);
}

void MainWindow::connectCommands()
{
    // What each command does, in one place: a window that arrives with its work adds its line here. A command
    // without a line is shown but not offered.
    const auto editor = [this](EditorCommand command) {
        // bind_front stores this and the command, so each call of the result runs editorCommand
        // with that command.
        return std::bind_front(&MainWindow::editorCommand, this, command);
    };
    // Entries that use m_register or m_grid are lambdas that read those members only when run,
    // because buildWorkArea creates them after this method. The bind_front entries hold the
    // context through std::ref, so they keep a reference to it rather than a copy.
    const std::map<MainCommand, std::function<void()>> work = {
            {MainCommand::BasicInfo, std::bind_front(openBasicInfo, std::ref(m_context), this)},
            {MainCommand::ChangePassword, std::bind_front(openChangePassword, std::ref(m_context), this)},
            {MainCommand::DataInitialisation,
             [this] {
                 initialiseData(m_context, this, m_register->refresher(), action(MainCommand::DataInitialisation));
             }},
            {MainCommand::BackupRestore, std::bind_front(openBackupWindow, std::ref(m_context), this)},
            {MainCommand::PrintSettings, std::bind_front(openPrintSettings, std::ref(m_context), this)},
            {MainCommand::Exit, std::bind_front(&QWidget::close, this)},
            {MainCommand::Acceptance, std::bind_front(openAcceptance, std::ref(m_context), this)},
            {MainCommand::AcceptanceSummary, std::bind_front(openAcceptanceSummary, std::ref(m_context), this)},
            {MainCommand::DueApplications, std::bind_front(openDueApplications, std::ref(m_context), this)},
            {MainCommand::Approval, std::bind_front(openApproval, std::ref(m_context), this)},
            {MainCommand::ArchiveCatalogue,
             [this] {
                 archiveCatalogue::produceForSelectedRow(m_context, *m_grid, welcomeVisible(), this);
             }},
            {MainCommand::IssueNew, editor(EditorCommand::IssueNew)},
            {MainCommand::Reprint, editor(EditorCommand::Reprint)},
            {MainCommand::Renew, editor(EditorCommand::Renew)},
            {MainCommand::Change, editor(EditorCommand::Change)},
            {MainCommand::CancelOne, editor(EditorCommand::Cancel)},
            {MainCommand::CancelBatch,
             [this] {
                 openBatchCancel(m_context, m_register->refresher(), this);
             }},
            {MainCommand::Reissue, editor(EditorCommand::Reissue)},
            {MainCommand::Modify, editor(EditorCommand::Modify)},
            {MainCommand::DataQuery, std::bind_front(&MainWindow::toggleDisplayState, this)},
            {MainCommand::ImportLegacy, std::bind_front(&MainWindow::importLegacyData, this)},
            {MainCommand::Manual, std::bind_front(&MainWindow::showHelp, this)},
            {MainCommand::About, std::bind_front(&MainWindow::showAbout, this)},
            {MainCommand::IntegrityCheck, std::bind_front(&MainWindow::checkIntegrity, this)},
            {MainCommand::ExportQuery,
             [this] {
                 exportRegisterPage(m_context, *m_grid, welcomeVisible(), this);
             }},
            {MainCommand::PrintQueryList,
             [this] {
                 printRegisterPage(m_context, *m_grid, welcomeVisible(), this);
             }},
            {MainCommand::ExportAll, std::bind_front(exportAllLicences, std::ref(m_context), this)},
            {MainCommand::Statistics, std::bind_front(openStatistics, std::ref(m_context), this)},
            {MainCommand::ExpiryCheck, std::bind_front(detectExpiry, std::ref(m_context), this)},
            {MainCommand::History, std::bind_front(openHistory, std::ref(m_context), this)},
    };
    // An item is enabled exactly when the table has work for its command. The pop-up items share
    // their commands with menu items and are handled the same way.
    for (const auto &[command, item] : m_items) {
        const auto it = work.find(command);
        item->setEnabled(it != work.end());
        if (it == work.end())
            continue;
        // run holds its own copy of the std::function, because the table is local and ends when
        // this method returns.
        connect(item, &QAction::triggered, this, [item, run = it->second] {
            // A check mark follows the state the command leaves, not the click.
            if (item->isCheckable())
                item->setChecked(!item->isChecked());
            // Worked example: "数据查询" is unchecked and is clicked. Qt checks it before emitting
            // triggered, so the lambda unchecks it again. toggleDisplayState then sees the old
            // state and sets the check to true itself as it shows the register.
            run();
        });
    }
    // Buttons connect clicked straight to the work, with no check flipping. A click on toolbar
    // button 6 leaves the action's check untouched, so toggleDisplayState reads the current state
    // directly.
    for (const auto &[command, button] : m_buttons) {
        const auto it = work.find(command);
        button->setEnabled(it != work.end());
        if (it != work.end())
            connect(button, &QToolButton::clicked, this, it->second);
    }
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("状态条1"));
    bar->setSizeGripEnabled(false);
    // start() and updateClock fill parts 1, 3 and 5 with the issuing authority, the operator name
    // and the time. start() writes part 6, whose width 0 lets it stretch. RegisterController's
    // viewShown text goes into part 7.
    const QList<std::pair<int, QString>> parts = {{100, QStringLiteral("当前用户：")},
                                                  {300, QString()},
                                                  {100, QStringLiteral("当前操作员是：")},
                                                  {150, QString()},
                                                  {100, QStringLiteral("当前系统时间：")},
                                                  {200, QString()},
                                                  {0, QString()},
                                                  {120, QString()}}; // what the register shows
    for (int i = 0; i < parts.size(); ++i) {
        auto *label = new QLabel(parts.at(i).second, bar);
        label->setObjectName(QStringLiteral("状态条1_%1").arg(i));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        // A width above zero fixes the label's size. Zero adds the label with stretch factor 1, so
        // it takes all the room the fixed parts leave.
        if (parts.at(i).first > 0) {
            label->setFixedWidth(parts.at(i).first);
            bar->addWidget(label);
        } else {
            bar->addWidget(label, 1);
        }
        m_statusParts << label;
    }
    // The timer is only set up here. start() starts it after the first updateClock, so the clock
    // does not tick before a successful login.
    m_clock = new QTimer(this);
    m_clock->setObjectName(QStringLiteral("时钟状态"));
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &MainWindow::updateClock);
}

QString MainWindow::statusText(int part) const
{
    // An index outside 0 to 7 gives an empty string instead of failing.
    return part >= 0 && part < m_statusParts.size() ? m_statusParts.at(part)->text() : QString();
}

void MainWindow::buildWorkArea()
{
    m_workArea = new QWidget(this);
    m_workArea->setObjectName(QStringLiteral("工作区"));
    setCentralWidget(m_workArea);

    m_grid = new Grid(m_workArea);
    // The panel is given today's date from the context's clock when it is built.
    m_panel = new QueryPanel(m_context.clock.now().date(), m_workArea);
    m_register = new RegisterController(m_context, m_grid, m_panel, this);
    // A double-click edit from the register runs as the DoubleClick editor command, with the same
    // welcome check as the menu commands.
    connect(m_register, &RegisterController::editRequested, this,
            [this] { editorCommand(EditorCommand::DoubleClick); });
    connect(m_register, &RegisterController::changeDetailsRequested, this,
            [this](const QString &number) { openChangeDetails(m_context, this, number); });
    // Part 7 follows whatever view the register reports and replaces any text it had.
    connect(m_register, &RegisterController::viewShown, m_statusParts.at(7), &QLabel::setText);

    m_splitter = new SplitterBar(m_workArea);
    // The splitter bar appears only after hidePanel, as a handle for bringing the panel back.
    m_splitter->hide();
    connect(m_splitter, &SplitterBar::pressed, this, &MainWindow::splitterPressed);

    // The welcome picture lies over the grid and the panel at start.
    m_welcome = new WelcomePicture(m_workArea);
    m_titleLabel = new QLabel(m_workArea);
    m_titleLabel->setObjectName(QStringLiteral("透明标签1"));
    m_titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_titleLabel->setWordWrap(true);
    // Mouse events pass through both labels to the widgets beneath them.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_creditLabel = new QLabel(m_workArea);
    m_creditLabel->setObjectName(QStringLiteral("透明标签2"));
    m_creditLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_creditLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QLabel *label : {m_titleLabel, m_creditLabel}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, QColor(255, 0, 0));
        label->setPalette(p);
    }
    QFont title(QStringLiteral("楷体_GB2312"), 36);
    title.setBold(true);
    m_titleLabel->setFont(title);
    m_creditLabel->setFont(QFont(QStringLiteral("宋体"), 24));
    // The raise order sets the stacking: the welcome picture above the grid and panel, the labels
    // above the welcome picture, and the splitter bar above everything, so it can still be pressed
    // while the welcome picture shows.
    m_welcome->raise();
    m_titleLabel->raise();
    m_creditLabel->raise();
    m_splitter->raise();

    connect(m_panel->leaveQueryButton, &QPushButton::clicked, this, &MainWindow::toggleDisplayState);
    connect(m_panel->hideButton, &QPushButton::clicked, this, &MainWindow::hidePanel);
}

QWidget *MainWindow::welcomePicture() const
{
    return m_welcome;
}

QWidget *MainWindow::splitterBar() const
{
    return m_splitter;
}

bool MainWindow::welcomeVisible() const
{
    // isHidden reflects the widget's own state, so the answer holds even before the window is
    // shown, when isVisible would be false.
    return !m_welcome->isHidden();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutWorkArea();
}

void MainWindow::layoutWorkArea()
{
    // W is the width of the area between toolbar and status bar, B its bottom (the status bar's top).
    const int W = m_workArea->width();
    const int B = m_workArea->height();
    const int gridTop = 0;
    // Worked example: with W 1000 the grid is 1000 wide while the panel is hidden, and 1000 minus
    // kPanelWidth otherwise. The panel is placed at the right edge either way.
    m_grid->setGeometry(0, gridTop, m_panel->isHidden() ? W : W - kPanelWidth, B - gridTop);
    m_panel->setGeometry(W - kPanelWidth, gridTop, kPanelWidth, B - gridTop);
    m_panel->relayout(B - gridTop);
    m_welcome->setGeometry(0, gridTop, W, B - gridTop);
    // With B 700, labelsTop is 700 / 3 = 233, a third of the way down.
    const int labelsTop = gridTop + (B - gridTop) / 3;
    m_titleLabel->setGeometry(0, labelsTop, W, B - gridTop);
    // The credit line sits in the same rectangle, below the title's three lines.
    const int titleHeight = QFontMetrics(m_titleLabel->font()).lineSpacing() * 3;
    // If the title font's line spacing is 50, titleHeight is 150 and the credit line starts at 233
    // + 150 + 24 = 407.
    m_creditLabel->setGeometry(0, labelsTop + titleHeight + 24, W, B - gridTop);
    // The splitter bar is 5 pixels wide at W − 20, which is 980 for W 1000, the same x that
    // hidePanel moves it to.
    m_splitter->setGeometry(W - 20, gridTop, 5, B - gridTop);
}

void MainWindow::toggleDisplayState()
{
    // The check of "数据查询" is the display state: checked means the register is shown. Callers must
    // arrive with the check as it was before the click, and the triggered handler in
    // connectCommands restores it for that.
    QAction *query = action(MainCommand::DataQuery);
    // Showing the panel and narrowing the grid first undoes hidePanel's full-width grid, so both
    // branches start from the register with its panel.
    m_panel->show();
    m_grid->resize(m_workArea->width() - kPanelWidth, m_grid->height());
    if (query->isChecked()) {
        // Back to the welcome picture: the grid and panel are hidden, and the splitter bar is left
        // as it was.
        m_grid->hide();
        m_panel->hide();
        query->setChecked(false);
        m_welcome->show();
        m_creditLabel->show();
        m_titleLabel->show();
    } else {
        // Showing the register always hides the splitter bar, since the panel it would bring back
        // is now visible.
        m_grid->show();
        m_panel->show();
        query->setChecked(true);
        m_welcome->hide();
        m_creditLabel->hide();
        m_titleLabel->hide();
        m_splitter->hide();
    }
}

void MainWindow::hidePanel()
{
    // The grid takes the whole width and the splitter bar moves to the right edge, raised over the
    // grid so it can be pressed to reopen the panel.
    m_panel->hide();
    m_grid->resize(m_workArea->width(), m_grid->height());
    m_splitter->move(m_workArea->width() - 20, m_splitter->y());
    m_splitter->show();
    m_splitter->raise();
}

void MainWindow::splitterPressed()
{
    // On the register, a press brings the panel back. When the grid is hidden, the welcome picture
    // is showing, and the press switches to the register instead.
    if (!m_grid->isHidden()) {
        m_panel->show();
        m_grid->resize(m_workArea->width() - kPanelWidth, m_grid->height());
        m_splitter->hide();
    } else {
        toggleDisplayState();
    }
}

void MainWindow::updateClock()
{
    // m_clock calls this every second, and start() calls it once directly.
    m_statusParts.at(5)->setText(DateText(m_context.clock.now()));
}

void MainWindow::loadTermSettings()
{
    ::loadTermSettings(m_context);
}

void MainWindow::loadSettings()
{
    ::loadSettings(m_context, this);
    // This is set only after the read, so the destructor writes the print scheme back only for a
    // session whose settings were loaded.
    m_settingsLoaded = true;
    // The item is hidden whenever initialisedFlag equals settingsKeys::yes. action() cannot return
    // nullptr here, because buildMenus added this command.
    action(MainCommand::DataInitialisation)->setVisible(m_context.state.initialisedFlag != settingsKeys::yes);
}

void MainWindow::editorCommand(EditorCommand command)
{
    // welcomeVisible() tells runEditorCommand whether the welcome picture covers the register.
    runEditorCommand(m_context, *m_register, this, command, welcomeVisible());
}

void MainWindow::importLegacyData()
{
    // The flow works with the context's prompter, clock, data folder and database.
    LegacyImportFlow flow(m_context.prompter, m_context.clock, m_context.paths.dataDir, &m_context.database);
    flow.setClosingNote(QStringLiteral("程序将重新启动，以使用导入的数据。"));
    // When run reports false, nothing in this session changes.
    if (!flow.run(this))
        return;
    // The logged-in operator and everything read at start-up belong to the replaced data, and the imported
    // settings must not be overwritten by this session's print scheme at exit. The data folder is let go first, so
    // that the new copy takes it at once instead of waiting for this one to end.
    m_settingsLoaded = false;
    m_folderLock.reset();
    // The new copy is started before this window closes.
    m_context.shell.restartProgram();
    close();
}

void MainWindow::showHelp()
{
    // The manual that ships (and an office's own .doc beside it, as the office always kept one there).
    const QDir program(m_context.paths.programDir);
    // found records whether either file exists. Each file that exists is opened in turn, so with
    // both present both open, and a file that fails to open gets its own message.
    bool found = false;
    for (const QString &name : {QStringLiteral("Veskaro2014.doc"), QStringLiteral("Veskaro2014.pdf")}) {
        const QString path = program.filePath(name);
        if (!QFile::exists(path))
            continue;
        found = true;
        if (!m_context.shell.openFile(path))
            m_context.prompter.inform(QStringLiteral("软件说明不能打开，文件在：\n") + QDir::toNativeSeparators(path),
                                      Prompter::tipTitle(), this);
    }
    // When neither file exists, the message names only the .pdf path.
    if (!found)
        m_context.prompter.inform(
                QStringLiteral("软件说明文件不存在：\n")
                        + QDir::toNativeSeparators(program.filePath(QStringLiteral("Veskaro2014.pdf"))),
                Prompter::tipTitle(), this);
}

void MainWindow::showAbout()
{
    AboutWindow about(m_context, this);
    m_context.prompter.runDialog(about);
}

// The start reads only the beginning of the database file; this reads all of it, which takes a while on a large
// register.
void MainWindow::checkIntegrity()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Reads every page, which takes a while on a large register: it runs only when asked for.
    const IntegrityResult result = checkOfficeDatabase(m_context);
    QApplication::restoreOverrideCursor();
    // When the check could not run, its error becomes the only line, so it is shown in the same
    // critical message as damage that was found.
    const QStringList problems = result.checked ? result.problems : QStringList{result.error};
    // Only an empty list leads to the success message.
    if (problems.isEmpty()) {
        m_context.prompter.inform(QStringLiteral("数据库完整性检查完毕，数据完好无损！"), Prompter::tipTitle(), this);
        return;
    }
    m_context.prompter.inform(
            QStringLiteral("数据库完整性检查发现数据文件已经损坏：\n%1\n请先不要修改数据，尽快从备份中恢复。")
                    .arg(problems.join(QLatin1Char('\n'))),
            Prompter::tipTitle(), this, Prompter::Icon::Critical);
}

bool MainWindow::start()
{
    // The Fusion style is set for the whole application before anything is shown.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Sized to the screen first, so that the window fills it even where no window manager maximises it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    show();

    // m_folderLock keeps the lock until the window ends or importLegacyData releases it. If the
    // lock cannot be taken, the start ends with startRefused true.
    if (!lockDataFolder(m_context.paths, m_folderLock)) {
        m_context.prompter.inform(QStringLiteral("程序已经在运行，不能同时打开两个。"), Prompter::tipTitle(), this,
                                  Prompter::Icon::Warning);
        m_startRefused = true;
        return false;
    }
    // The folder is tidied only after the lock is held.
    tidyDataFolder(m_context.paths, m_folderLock.get());
    // An unusable database also counts as refused.
    if (!openOfficeDatabase(m_context)) {
        m_startRefused = true;
        return false;
    }
    // The register starts on its first page.
    m_context.state.currentPage = 1;

    // Cancelling the first-operator window ends the start without setting m_startRefused, so it
    // counts as the user's choice.
    if (needsFirstOperator(m_context)) {
        FirstStartWindow first(m_context, this);
        if (m_context.prompter.runDialog(first) != QDialog::Accepted)
            return false;
    }

    LoginWindow login(m_context, this);
    if (m_context.prompter.runDialog(login) != QDialog::Accepted) {
        // login.refused() separates a third wrong password, which counts as refused, from a
        // cancel, which does not.
        m_startRefused = login.refused();
        return false;
    }
    m_statusParts.at(1)->setText(m_context.state.issuingAuthority);
    m_statusParts.at(3)->setText(m_context.state.operatorName);

    // The settings are read before shortcutFlag is tested below. loadSettings also sets
    // m_settingsLoaded, which lets the destructor save the scheme.
    loadSettings();
    if (m_context.state.shortcutFlag == settingsKeys::yes)
        m_context.shell.createDesktopShortcut(kShortcutDescription);
    loadPrintScheme(m_context);
    m_register->refreshRegister();
    loadTermSettings();

    setWindowTitle(m_context.state.issuingAuthority + kProductTitle);
    m_statusParts.at(6)->setText(QStringLiteral("当前程序为最新版本"));
    m_welcome->setPicture(QPixmap(m_context.paths.imageFile(QStringLiteral("main.jpg"))));
    m_titleLabel->setText(m_context.state.issuingAuthority + QStringLiteral("\n\n") + kProductTitle);
    m_creditLabel->setText(kCredit);
    // The panel's rows-per-page field shows the value now in the state.
    m_panel->rowsPerPageEdit->setText(QString::number(m_context.state.rowsPerPage));

    // Called once here so the time is shown at once instead of a second later.
    updateClock();
    m_clock->start();
    layoutWorkArea();
    // The reminder comes last, over a window that is fully set up.
    remindOfDueApplications(m_context, this);
    return true;
}
