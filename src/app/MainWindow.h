#pragma once

#include <QHash>
#include <QMainWindow>

class AppContext;
class Grid;
class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class QueryPanel;
class RegisterController;
class WelcomePicture;
class SplitterBar;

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

    // Menu items and toolbar buttons by their texts; nullptr for an unknown text.
    QAction *action(const QString &text) const;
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
    QAction *addAction(QMenu *menu, const QString &text);
    void editorCommand(int command);
    void importLegacyData();
    void showHelp();
    void showAbout();

    AppContext &m_context;
    QHash<QString, QAction *> m_actions;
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
};
