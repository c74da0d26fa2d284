#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QMainWindow>

#include "app/EditorCommands.h"

class AppContext;
class Grid;
class QAction;
class QLabel;
class QLockFile;
class QMenu;
class QTimer;
class QToolButton;
class QueryPanel;
class RegisterController;
class WelcomePicture;
class SplitterBar;

// The commands of the menus and the toolbar; each is one menu item or toolbar button, or several.
enum class MainCommand {
    BasicInfo,          // 基础信息设置
    ChangePassword,     // 修改密码
    PrintSettings,      // 许可证打印设置, toolbar 参数设置
    DataInitialisation, // 发证数据初始化
    Exit,               // 退出, toolbar 退出系统
    Acceptance,         // 受理登记
    AcceptanceSummary,  // 受理登记汇总
    DueApplications,    // 未办结申请时限
    Approval,           // 许可审批
    ArchiveCatalogue,   // 归档目录和封面
    IssueNew,           // 发放新证, toolbar 许可证管理 and its 发新证
    Reprint,            // 新证重打
    Renew,              // 许可证延续, 延续
    Change,             // 许可证变更, 变更
    CancelOne,          // 单个注销, 注销
    CancelBatch,        // 批量注销
    Reissue,            // 补发许可证, toolbar 补发许可证
    Modify,             // 修改数据, toolbar 数据修改
    DataQuery,          // 数据查询, toolbar 数据查询
    ExportAll,          // 导出全部数据
    BackupRestore,      // 数据备份恢复与压缩
    IntegrityCheck,     // 数据库完整性检查
    ImportLegacy,       // 导入旧版数据…
    Statistics,         // 数据统计与综合查询
    ExpiryCheck,        // 即将过期检测
    History,            // 历史操作查询
    Manual,             // 软件说明
    About,              // 关于Veskaro, toolbar 关于软件
    ExportQuery,        // toolbar 查询数据导出
    PrintQueryList,     // toolbar 打印查询清单
};

// The program's one main window: menus, toolbar, status bar with its clock, the register with its query panel,
// and the welcome picture that covers them until "数据查询" switches to the register.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(AppContext &context, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Runs the start-up after the window is created: database, login, settings, print scheme, register, terms,
    // caption and welcome picture. False when the program must end (login cancelled or failed, unusable database).
    bool start();
    // After a start that returned false: true when the program refused to run (another copy open, an unusable
    // database, three wrong passwords), false when the user chose to end it.
    bool startRefused() const { return m_startRefused; }

    // The menu-bar item of a command.
    QAction *action(MainCommand command) const;
    // A menu item by its given text; nullptr for an unknown text.
    QAction *action(const QString &text) const;
    // A toolbar button by its place on the toolbar (8 is the separator).
    QToolButton *toolButton(int index) const;
    QMenu *licenceMenu() const { return m_licenceMenu; }
    QString statusText(int part) const;

    Grid *registerGrid() const { return m_grid; }
    QueryPanel *queryPanel() const { return m_panel; }
    RegisterController *registerController() const { return m_register; }
    QWidget *welcomePicture() const;
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *creditLabel() const { return m_creditLabel; }
    QWidget *splitterBar() const;
    bool welcomeVisible() const;

    // The display-state toggle of "数据查询", toolbar button 6 and "退出查询".
    void toggleDisplayState();
    // The panel button "隐藏".
    void hidePanel();
    // A left press on the splitter bar.
    void splitterPressed();
    // Writes the clock's DateText into status bar part 5.
    void updateClock();
    // Reads 期限 into the state.
    void loadTermSettings();
    // Reads the settings file into the state and shows or hides "发证数据初始化".
    void loadSettings();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void buildWorkArea();
    void layoutWorkArea();
    QAction *addCommand(QMenu *menu, const QString &text, MainCommand command);
    void connectCommands();
    void editorCommand(EditorCommand command);
    void importLegacyData();
    void showHelp();
    void showAbout();
    void checkIntegrity();

    AppContext &m_context;
    std::map<MainCommand, QAction *> m_actions; // the menu-bar item of each command
    // Every menu item, pop-up item and toolbar button with its command.
    std::vector<std::pair<MainCommand, QAction *>> m_items;
    std::vector<std::pair<MainCommand, QToolButton *>> m_buttons;
    QList<QToolButton *> m_toolButtons;
    QMenu *m_licenceMenu = nullptr; // "许可管理", the pop-up of toolbar button 0
    QList<QLabel *> m_statusParts;
    QTimer *m_clock = nullptr;
    QWidget *m_workArea = nullptr;
    Grid *m_grid = nullptr;
    QueryPanel *m_panel = nullptr;
    RegisterController *m_register = nullptr;
    WelcomePicture *m_welcome = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_creditLabel = nullptr;
    SplitterBar *m_splitter = nullptr;
    bool m_settingsLoaded = false;
    bool m_startRefused = false;
    std::unique_ptr<QLockFile> m_folderLock;
};
