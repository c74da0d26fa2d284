#pragma once

#include <QDialog>
#include <QList>

#include "store/Acceptance.h"

class Prompter;
class QTreeWidget;

// "查询后申请人列表": the records the applicant query found, one row each with its position, application date
// and applicant. "确定" closes it with the chosen record; "返回" and the close box close it without one.
class ApplicantListWindow : public QDialog
{
    Q_OBJECT
public:
    ApplicantListWindow(QList<ApplicantEntry> entries, Prompter &prompter, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }
    // The 受理编号 of the chosen row after "确定"; empty otherwise.
    QString chosenNumber() const { return m_chosen; }

private:
    void confirm();

    QList<ApplicantEntry> m_entries;
    Prompter &m_prompter;
    QTreeWidget *m_list = nullptr;
    QString m_chosen;
};
