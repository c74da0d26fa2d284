#pragma once

#include <QGroupBox>

class AppContext;
class QLineEdit;
class QTreeWidget;

// The frame "人员管理" of the basic-information window: the operators by name, adding one with a password typed
// twice, and deleting one, never the last.
class OperatorsFrame : public QGroupBox
{
    Q_OBJECT
public:
    OperatorsFrame(AppContext &context, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }
    void fillList();
    void add();
    void remove();

private:
    void tell(const QString &text);

    AppContext &m_context;
    QTreeWidget *m_list;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QLineEdit *m_confirm; // the password again
};
