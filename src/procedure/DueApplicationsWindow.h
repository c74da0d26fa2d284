#pragma once

#include <QDialog>
#include <QList>

#include "procedure/DueApplications.h"

class AppContext;
class Grid;
class QLabel;

// "未办结申请时限": the applications still open, the soonest time limit first, with the working days left; those
// past their limit in red, those due soon marked. Applications that will see no licence (refused, withdrawn, or
// long settled in an imported register) are closed here, so that they no longer count as running late.
class DueApplicationsWindow : public QDialog
{
    Q_OBJECT
public:
    DueApplicationsWindow(AppContext &context, QWidget *parent = nullptr);

    Grid *grid() const { return m_grid; }
    const QList<DueApplication> &applications() const { return m_applications; }

    // The buttons' work.
    void refresh();
    void print();
    // "办结": closes the applications of the selected rows after asking, all in one transaction.
    void finishSelected();

private:
    AppContext &m_context;
    Grid *m_grid = nullptr;
    QLabel *m_summary = nullptr;
    QList<DueApplication> m_applications;
};

// Opens the list modally: from the menu, from 受理登记汇总 and from the reminder at login.
void openDueApplications(AppContext &context, QWidget *parent);

// At login: when open applications are past their limit or within kDueSoonWorkingDays working days of it, one
// question says how many and opens the list on "是". Nothing when there are none.
void remindOfDueApplications(AppContext &context, QWidget *parent);
