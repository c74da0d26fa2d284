#include "app/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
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

#include "app/AboutWindow.h"
#include "app/AppContext.h"
#include "app/FirstStartWindow.h"
#include "app/LoginWindow.h"
#include "app/Startup.h"
#include "app/WelcomePicture.h"
#include "legacy/LegacyImportFlow.h"
#include "lifecycle/EditorCommands.h"
#include "platform/Clock.h"
#include "platform/Grid.h"
#include "platform/Prompter.h"
#include "platform/Shell.h"
#include "printing/PrintSchemes.h"
#include "register/QueryPanel.h"
#include "register/RegisterController.h"
#include "store/Settings.h"
#include "store/Texts.h"

namespace {

const QString kProductTitle = QStringLiteral("Veskaro2014");
const QString kCredit = QStringLiteral("县级食品药品监督管理局餐饮服务许可管理专用");
const QString kShortcutDescription = QStringLiteral("本快捷方式用作测试，请删除。");
constexpr int kPanelWidth = QueryPanel::panelWidth;

} // namespace

MainWindow::MainWindow(AppContext &context, QWidget *parent)
    : QMainWindow(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("MainWindow"));
    resize(1037, 864);
    buildMenus();
    buildToolBar();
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

QAction *MainWindow::addAction(QMenu *menu, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(text);
    m_actions.insert(text, a);
    return a;
}

QAction *MainWindow::action(const QString &text) const
{
    return m_actions.value(text, nullptr);
}

QToolButton *MainWindow::toolButton(int index) const
{
    return index >= 0 && index < m_toolButtons.size() ? m_toolButtons.at(index) : nullptr;
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();

    QMenu *system = bar->addMenu(QStringLiteral("系统设置"));
    addAction(system, QStringLiteral("基础信息设置"));
    addAction(system, QStringLiteral("许可证打印设置"));
    addAction(system, QStringLiteral("发证数据初始化"));
    system->addSeparator();
    addAction(system, QStringLiteral("退出"));

    QMenu *procedure = bar->addMenu(QStringLiteral("许可受理与审批"));
    addAction(procedure, QStringLiteral("受理登记"));
    addAction(procedure, QStringLiteral("受理登记汇总"));
    procedure->addSeparator();
    addAction(procedure, QStringLiteral("许可审批"));
    addAction(procedure, QStringLiteral("归档目录和封面"));

    QMenu *licences = bar->addMenu(QStringLiteral("许可证管理"));
    QMenu *issue = licences->addMenu(QStringLiteral("发放许可"));
    addAction(issue, QStringLiteral("发放新证"));
    addAction(issue, QStringLiteral("新证重打"));
    addAction(licences, QStringLiteral("许可证延续"));
    addAction(licences, QStringLiteral("许可证变更"));
    QMenu *cancel = licences->addMenu(QStringLiteral("许可证注销"));
    addAction(cancel, QStringLiteral("单个注销"));
    addAction(cancel, QStringLiteral("批量注销"));
    licences->addSeparator();
    addAction(licences, QStringLiteral("补发许可证"));

    QMenu *data = bar->addMenu(QStringLiteral("数据管理"));
    addAction(data, QStringLiteral("修改数据"));
    data->addSeparator();
    QAction *query = addAction(data, QStringLiteral("数据查询"));
    query->setCheckable(true);
    data->addSeparator();
    addAction(data, QStringLiteral("导出全部数据"));
    data->addSeparator();
    addAction(data, QStringLiteral("数据备份恢复与压缩"));
    addAction(data, QStringLiteral("导入旧版数据…"));
    data->addSeparator();
    addAction(data, QStringLiteral("数据统计与综合查询"));
    addAction(data, QStringLiteral("即将过期检测"));

    QMenu *help = bar->addMenu(QStringLiteral("帮助"));
    addAction(help, QStringLiteral("历史操作查询"));
    help->addSeparator();
    addAction(help, QStringLiteral("软件说明"));
    addAction(help, QStringLiteral("关于Veskaro"));

    // The pop-up of toolbar button 0; not on the menu bar.
    m_licenceMenu = new QMenu(QStringLiteral("许可管理"), this);
    m_licenceMenu->setObjectName(QStringLiteral("许可管理"));
    for (const QString &text :
         {QStringLiteral("发新证"), QStringLiteral("延续"), QStringLiteral("变更"), QStringLiteral("注销")}) {
        QAction *a = m_licenceMenu->addAction(text);
        a->setObjectName(text);
    }

    // Windows that arrive with their own work are listed but not yet offered.
    for (const QString &later :
         {QStringLiteral("基础信息设置"), QStringLiteral("发证数据初始化"), QStringLiteral("受理登记"),
          QStringLiteral("受理登记汇总"), QStringLiteral("许可审批"), QStringLiteral("归档目录和封面"),
          QStringLiteral("批量注销"), QStringLiteral("导出全部数据"), QStringLiteral("数据备份恢复与压缩"),
          QStringLiteral("数据统计与综合查询"), QStringLiteral("即将过期检测"), QStringLiteral("历史操作查询")})
        m_actions.value(later)->setEnabled(false);

    connect(action(QStringLiteral("退出")), &QAction::triggered, this, &QWidget::close);
    connect(action(QStringLiteral("数据查询")), &QAction::triggered, this, [this] {
        // The check mark follows the display state, not the click.
        QAction *a = action(QStringLiteral("数据查询"));
        a->setChecked(!a->isChecked());
        toggleDisplayState();
    });
    connect(action(QStringLiteral("软件说明")), &QAction::triggered, this, &MainWindow::showHelp);
    connect(action(QStringLiteral("关于Veskaro")), &QAction::triggered, this, &MainWindow::showAbout);
    connect(action(QStringLiteral("许可证打印设置")), &QAction::triggered, this,
            [this] { openPrintSettings(m_context, this); });
    connect(action(QStringLiteral("导入旧版数据…")), &QAction::triggered, this, &MainWindow::importLegacyData);

    const QList<std::pair<QString, EditorCommand>> editorItems
            = {{QStringLiteral("发放新证"), EditorCommand::IssueNew},
               {QStringLiteral("新证重打"), EditorCommand::Reprint},
               {QStringLiteral("许可证延续"), EditorCommand::Renew},
               {QStringLiteral("许可证变更"), EditorCommand::Change},
               {QStringLiteral("单个注销"), EditorCommand::Cancel},
               {QStringLiteral("补发许可证"), EditorCommand::Reissue},
               {QStringLiteral("修改数据"), EditorCommand::Modify}};
    for (const auto &[text, command] : editorItems) {
        connect(action(text), &QAction::triggered, this, [this, command] { editorCommand(static_cast<int>(command)); });
    }
    const QList<std::pair<QString, EditorCommand>> popupItems = {{QStringLiteral("发新证"), EditorCommand::IssueNew},
                                                                 {QStringLiteral("延续"), EditorCommand::Renew},
                                                                 {QStringLiteral("变更"), EditorCommand::Change},
                                                                 {QStringLiteral("注销"), EditorCommand::Cancel}};
    for (const auto &[text, command] : popupItems) {
        QAction *a = m_licenceMenu->findChild<QAction *>(text);
        connect(a, &QAction::triggered, this, [this, command] { editorCommand(static_cast<int>(command)); });
    }
}

void MainWindow::buildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("工具条1"));
    bar->setObjectName(QStringLiteral("工具条1"));
    bar->setMovable(false);
    bar->setIconSize(QSize(32, 32));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    const auto icon = [this](const QString &file, QStyle::StandardPixmap fallback) {
        const QString path = m_context.paths.imageFile(QStringLiteral("toolbar/") + file);
        return QFile::exists(path) ? QIcon(path) : style()->standardIcon(fallback);
    };
    const QList<std::tuple<QString, QString, QStyle::StandardPixmap>> buttons = {
            {QStringLiteral("许可证管理"), QStringLiteral("licence.png"), QStyle::SP_FileDialogNewFolder},
            {QStringLiteral("补发许可证"), QStringLiteral("reissue.png"), QStyle::SP_FileDialogContentsView},
            {QStringLiteral("数据修改"), QStringLiteral("modify.png"), QStyle::SP_FileDialogDetailedView},
            {QStringLiteral("查询数据导出"), QStringLiteral("export.png"), QStyle::SP_DialogSaveButton},
            {QStringLiteral("打印查询清单"), QStringLiteral("print.png"), QStyle::SP_FileIcon},
            {QStringLiteral("参数设置"), QStringLiteral("settings.png"), QStyle::SP_FileDialogInfoView},
            {QStringLiteral("数据查询"), QStringLiteral("query.png"), QStyle::SP_FileDialogListView},
            {QStringLiteral("关于软件"), QStringLiteral("about.png"), QStyle::SP_MessageBoxInformation},
    };
    for (const auto &[text, file, fallback] : buttons) {
        auto *button = new QToolButton(bar);
        button->setObjectName(text);
        button->setText(text);
        button->setIcon(icon(file, fallback));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        bar->addWidget(button);
        m_toolButtons << button;
    }
    bar->addSeparator();
    m_toolButtons << nullptr; // index 8 is the separator
    auto *quit = new QToolButton(bar);
    quit->setObjectName(QStringLiteral("退出系统"));
    quit->setText(QStringLiteral("退出系统"));
    quit->setIcon(icon(QStringLiteral("quit.png"), QStyle::SP_DialogCloseButton));
    quit->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    quit->setAutoRaise(true);
    bar->addWidget(quit);
    m_toolButtons << quit;

    QToolButton *licence = m_toolButtons.at(0);
    licence->setMenu(m_licenceMenu);
    licence->setPopupMode(QToolButton::MenuButtonPopup);
    connect(licence, &QToolButton::clicked, this, [this] { editorCommand(static_cast<int>(EditorCommand::IssueNew)); });
    connect(m_toolButtons.at(1), &QToolButton::clicked, this,
            [this] { editorCommand(static_cast<int>(EditorCommand::Reissue)); });
    connect(m_toolButtons.at(2), &QToolButton::clicked, this,
            [this] { editorCommand(static_cast<int>(EditorCommand::Modify)); });
    m_toolButtons.at(3)->setEnabled(false);
    m_toolButtons.at(4)->setEnabled(false);
    connect(m_toolButtons.at(5), &QToolButton::clicked, this, [this] { openPrintSettings(m_context, this); });
    connect(m_toolButtons.at(6), &QToolButton::clicked, this, &MainWindow::toggleDisplayState);
    connect(m_toolButtons.at(7), &QToolButton::clicked, this, &MainWindow::showAbout);
    connect(quit, &QToolButton::clicked, this, &QWidget::close);
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("状态条1"));
    bar->setSizeGripEnabled(false);
    const QList<std::pair<int, QString>> parts = {{100, QStringLiteral("当前用户：")},
                                                  {300, QString()},
                                                  {100, QStringLiteral("当前操作员是：")},
                                                  {150, QString()},
                                                  {100, QStringLiteral("当前系统时间：")},
                                                  {200, QString()},
                                                  {0, QString()}};
    for (int i = 0; i < parts.size(); ++i) {
        auto *label = new QLabel(parts.at(i).second, bar);
        label->setObjectName(QStringLiteral("状态条1_%1").arg(i));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        if (parts.at(i).first > 0) {
            label->setFixedWidth(parts.at(i).first);
            bar->addWidget(label);
        } else {
            bar->addWidget(label, 1);
        }
        m_statusParts << label;
    }
    m_clock = new QTimer(this);
    m_clock->setObjectName(QStringLiteral("时钟状态"));
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &MainWindow::updateClock);
}

QString MainWindow::statusText(int part) const
{
    return part >= 0 && part < m_statusParts.size() ? m_statusParts.at(part)->text() : QString();
}

void MainWindow::buildWorkArea()
{
    m_workArea = new QWidget(this);
    m_workArea->setObjectName(QStringLiteral("工作区"));
    setCentralWidget(m_workArea);

    m_grid = new Grid(m_workArea);
    m_panel = new QueryPanel(m_workArea);
    m_register = new RegisterController(m_context, m_grid, m_panel, this);
    connect(m_register, &RegisterController::editRequested, this,
            [this] { editorCommand(static_cast<int>(EditorCommand::DoubleClick)); });

    m_splitter = new SplitterBar(m_workArea);
    m_splitter->hide();
    connect(m_splitter, &SplitterBar::pressed, this, &MainWindow::splitterPressed);

    // The welcome picture lies over the grid and the panel at start.
    m_welcome = new WelcomePicture(m_workArea);
    m_titleLabel = new QLabel(m_workArea);
    m_titleLabel->setObjectName(QStringLiteral("透明标签1"));
    m_titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_titleLabel->setWordWrap(true);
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
    m_grid->setGeometry(0, gridTop, m_panel->isHidden() ? W : W - kPanelWidth, B - gridTop);
    m_panel->setGeometry(W - kPanelWidth, gridTop, kPanelWidth, B - gridTop);
    m_panel->relayout(B - gridTop);
    m_welcome->setGeometry(0, gridTop, W, B - gridTop);
    const int labelsTop = gridTop + (B - gridTop) / 3;
    m_titleLabel->setGeometry(0, labelsTop, W, B - gridTop);
    // The credit line sits in the same rectangle, below the title's three lines.
    const int titleHeight = QFontMetrics(m_titleLabel->font()).lineSpacing() * 3;
    m_creditLabel->setGeometry(0, labelsTop + titleHeight + 24, W, B - gridTop);
    m_splitter->setGeometry(W - 20, gridTop, 5, B - gridTop);
}

void MainWindow::toggleDisplayState()
{
    QAction *query = action(QStringLiteral("数据查询"));
    m_panel->show();
    m_grid->resize(m_workArea->width() - kPanelWidth, m_grid->height());
    if (query->isChecked()) {
        m_grid->hide();
        m_panel->hide();
        query->setChecked(false);
        m_welcome->show();
        m_creditLabel->show();
        m_titleLabel->show();
    } else {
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
    m_panel->hide();
    m_grid->resize(m_workArea->width(), m_grid->height());
    m_splitter->move(m_workArea->width() - 20, m_splitter->y());
    m_splitter->show();
    m_splitter->raise();
}

void MainWindow::splitterPressed()
{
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
    m_statusParts.at(5)->setText(DateText(m_context.clock.now()));
}

void MainWindow::loadTermSettings()
{
    ::loadTermSettings(m_context);
}

void MainWindow::loadSettings()
{
    ::loadSettings(m_context);
    m_settingsLoaded = true;
    action(QStringLiteral("发证数据初始化"))->setVisible(m_context.state.initialisedFlag != settingsKeys::yes);
}

void MainWindow::editorCommand(int command)
{
    runEditorCommand(m_context, *m_register, this, static_cast<EditorCommand>(command), welcomeVisible());
}

void MainWindow::importLegacyData()
{
    LegacyImportFlow flow(m_context.prompter, m_context.clock, m_context.paths.dataDir, &m_context.database);
    flow.setClosingNote(QStringLiteral("程序将重新启动，以使用导入的数据。"));
    if (!flow.run(this))
        return;
    // The logged-in operator and everything read at start-up belong to the replaced data, and the imported
    // settings must not be overwritten by this session's print scheme at exit.
    m_settingsLoaded = false;
    m_context.shell.restartProgram();
    close();
}

void MainWindow::showHelp()
{
    // The manual, when the office has put one beside the program; a missing file opens nothing.
    for (const QString &name : {QStringLiteral("Veskaro2014.doc"), QStringLiteral("Veskaro2014.pdf")}) {
        const QString path = QDir(m_context.paths.programDir).filePath(name);
        if (QFile::exists(path))
            m_context.shell.openFile(path);
    }
}

void MainWindow::showAbout()
{
    AboutWindow about(m_context, this);
    m_context.prompter.runDialog(about);
}

bool MainWindow::start()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Sized to the screen first, so that the window fills it even where no window manager maximises it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    show();

    if (!openOfficeDatabase(m_context))
        return false;
    m_context.state.currentPage = 1;

    if (needsFirstOperator(m_context)) {
        FirstStartWindow first(m_context, this);
        if (m_context.prompter.runDialog(first) != QDialog::Accepted)
            return false;
    }

    LoginWindow login(m_context, this);
    if (m_context.prompter.runDialog(login) != QDialog::Accepted)
        return false;
    m_statusParts.at(1)->setText(m_context.state.issuingAuthority);
    m_statusParts.at(3)->setText(m_context.state.operatorName);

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
    m_panel->rowsPerPageEdit->setText(QString::number(m_context.state.rowsPerPage));

    updateClock();
    m_clock->start();
    layoutWorkArea();
    return true;
}
