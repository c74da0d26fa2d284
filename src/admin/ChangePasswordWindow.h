#pragma once

#include <QDialog>

class AppContext;
class QLineEdit;

// "修改密码": the logged-in operator changes their own password, giving the old one and the new one twice. The
// password is stored as the login compares it, the MD5 digest of its GBK bytes.
class ChangePasswordWindow : public QDialog
{
    Q_OBJECT
public:
    ChangePasswordWindow(AppContext &context, QWidget *parent = nullptr);

    // "确定".
    void change();

private:
    void tell(const QString &text, QLineEdit *focus);

    AppContext &m_context;
    QLineEdit *m_old = nullptr;     // 编辑框原密码
    QLineEdit *m_new = nullptr;     // 编辑框新密码
    QLineEdit *m_confirm = nullptr; // 编辑框确认密码
};

// Opens the window modally, from the menu "系统设置" and from the tab "当前用户信息".
void openChangePassword(AppContext &context, QWidget *parent);
