#pragma once

#include <QDialog>

class AppContext;
class QComboBox;
class QLineEdit;
class QPushButton;

// The login at start-up: an operator of 用户表 and the password, at most three attempts. Accepted after a
// successful login; rejected when the user cancels or the third password is wrong.
class LoginWindow : public QDialog
{
    Q_OBJECT
public:
    LoginWindow(AppContext &context, QWidget *parent = nullptr);

    QComboBox *operatorBox() const { return m_operators; }
    QLineEdit *passwordBox() const { return m_password; }
    QPushButton *loginButton() const { return m_login; }
    QPushButton *cancelButton() const { return m_cancel; }

    void login();
    // True once the third wrong password has ended the login.
    bool refused() const { return m_refused; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    AppContext &m_context;
    QComboBox *m_operators;
    QLineEdit *m_password;
    QPushButton *m_login;
    QPushButton *m_cancel;
    bool m_ending = false;
    bool m_refused = false;
};
