#pragma once

#include <QDialog>

class AppContext;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTabWidget;

// "基础信息设置": the logged-in operator and the office's identity, the operators, the licence terms and the
// workstation's options, the lookup lists and the office's calendar of holidays, on five tabs.
class BasicInfoWindow : public QDialog
{
    Q_OBJECT
public:
    BasicInfoWindow(AppContext &context, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }
    // The office's identity was saved: the program must end and start again with a login.
    bool restartRequested() const { return m_restart; }

    // "修改并保存" of the frame "单位信息".
    void saveOffice();
    // "保存" of the tab "许可管理信息".
    void saveTerms();

private:
    QWidget *buildUserTab();
    QWidget *buildOfficeTab();
    QWidget *buildTermsTab();
    void showSettings();
    void showTerms();
    void backWithNotice();
    void tell(const QString &text);
    void writeFlag(const QString &key, bool on);

    AppContext &m_context;
    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_abbreviation = nullptr; // 编辑框12
    QLineEdit *m_regionCode = nullptr;   // 编辑框13
    QLineEdit *m_authority = nullptr;    // 编辑框11
    QLineEdit *m_validity = nullptr;     // 编辑框8
    QDateEdit *m_reviewDate = nullptr;   // 日期框1
    QLineEdit *m_months = nullptr;       // 编辑框9
    QLineEdit *m_note = nullptr;         // 编辑框15
    QLineEdit *m_startNumber = nullptr;  // 编辑框14
    QCheckBox *m_review = nullptr;       // 年审时间
    QCheckBox *m_expiry = nullptr;       // 即将过期提醒时间
    QCheckBox *m_noteFlag = nullptr;     // 提醒文字备注
    QCheckBox *m_fixedNumber = nullptr;  // 指定许可证开始号码
    QCheckBox *m_shortcut = nullptr;     // 在桌面显示快捷启动方式
    bool m_restart = false;
};

// Opens BasicInfoWindow modally from the main window; after a saved identity the program starts again.
void openBasicInfo(AppContext &context, QWidget *mainWindow);
