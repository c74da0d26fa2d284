#pragma once

#include <QDialog>

class AppContext;
class QLineEdit;
class QPlainTextEdit;

// "单位名称打印分行设计": the user breaks the unit name into the two lines of the duplicate. "确定" leaves the two
// lines in nameSplitLines; "返回" or closing the window leaves it empty.
class NameSplitWindow : public QDialog
{
    Q_OBJECT
public:
    NameSplitWindow(AppContext &context, QWidget *parent = nullptr);

private:
    void accept() override;
    void reject() override;

    AppContext &m_context;
    QPlainTextEdit *m_reference;
    QLineEdit *m_firstLine;
    QLineEdit *m_secondLine;
};
