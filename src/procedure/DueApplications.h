#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class LicenceDatabase;
class WorkCalendar;

// The applications still open (办结标志 未办结) against their time limit: how many working days are left, and which
// are close to the limit or past it. Working days are those of the office's calendar, as the limit itself was
// counted.

// Within this many working days of its limit, an open application is due soon.
constexpr int kDueSoonWorkingDays = 3;

struct DueApplication
{
    QString number;    // 受理编号
    QString applicant; // 申请人
    QString item;      // 申请项目
    QDate acceptanceDate;
    QDate timeLimit; // invalid for a record stored without one (an import, a row typed elsewhere)
    // The working days after today up to and including the limit (0 on its last day); for an application past its
    // limit, minus the working days since.
    int workingDaysLeft = 0;
    bool overdue = false; // the limit lies before today

    bool hasLimit() const { return timeLimit.isValid(); }
    bool dueSoon() const { return hasLimit() && !overdue && workingDaysLeft <= kDueSoonWorkingDays; }
};

// The open applications, the soonest limit first; those without a limit, which cannot run late, last.
QList<DueApplication> dueApplications(LicenceDatabase &database, const WorkCalendar &calendar, const QDate &today,
                                      QString *error = nullptr);

// What the list shows of an application: its state ("已超期", "即将到期" or nothing) and the texts of its row.
QString dueState(const DueApplication &application);
QStringList dueHeaders();
QList<int> dueColumnWidths();
QStringList dueRowTexts(const DueApplication &application, int runningNumber);

// The question at login when applications are past their limit or due soon: how many of each, and whether to see
// the list. Empty when there are none.
QString dueReminderText(const QList<DueApplication> &applications);
