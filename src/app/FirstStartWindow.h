#pragma once

#include <QDialog>

class AppContext;
class QLineEdit;
class QPushButton;

// Shown while 用户表 is empty: the office's identity (基础信息) and its first operator. There is no built-in
// operator or password.
class FirstStartWindow : public QDialog
{
    Q_OBJECT
public:
    FirstStartWindow(AppContext &context, QWidget *parent = nullptr);

    QLineEdit *abbreviationBox() const { return m_abbreviation; }
    QLineEdit *regionCodeBox() const { return m_regionCode; }
    QLineEdit *authorityBox() const { return m_authority; }
    QLineEdit *operatorBox() const { return m_operator; }
    QLineEdit *passwordBox() const { return m_password; }
    QLineEdit *repeatBox() const { return m_repeat; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

    void save();
    // "从旧版数据库导入…": the office's old database instead of typing its identity and first operator.
    void importLegacyData();

private:
    bool refuse(const QString &text, QLineEdit *box);

    AppContext &m_context;
    QLineEdit *m_abbreviation;
    QLineEdit *m_regionCode;
    QLineEdit *m_authority;
    QLineEdit *m_operator;
    QLineEdit *m_password;
    QLineEdit *m_repeat;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QPushButton *m_import;
};
