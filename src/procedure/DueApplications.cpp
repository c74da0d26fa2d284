/*
 * Reads the open applications from 受理信息 and works out, against today and the office's working
 * calendar, whether each is past its limit and how many working days remain. The other functions
 * turn that list into the list window's rows, headers, widths and state text, and into the login
 * question.
 */
#include "procedure/DueApplications.h"

#include "store/Query.h"
#include "store/Texts.h"
#include "store/WorkCalendar.h"

QList<DueApplication> dueApplications(LicenceDatabase &database, const WorkCalendar &calendar, const QDate &today,
                                      QString *error)
{
    QList<DueApplication> list;
    Query query(database);
    // 受理时限 is null is false for rows with a limit, so those sort first, by limit and then by
    // number; rows without a limit come after.
    if (!query.exec(QStringLiteral("select 受理编号, 申请人, 申请项目, 受理日期, 受理时限 from 受理信息 "
                                   "where 办结标志=? order by 受理时限 is null, 受理时限, 受理编号"),
                    {QStringLiteral("未办结")})) {
        // On a failed query the error is handed back only when a pointer was given, and the list
        // comes back empty.
        if (error)
            *error = query.error();
        return list;
    }
    while (query.next()) {
        DueApplication a;
        a.number = query.text(0);
        a.applicant = query.text(1);
        a.item = query.text(2);
        const auto day = [&query](int column) {
            return parseStoredDateTime(query.text(column)).date();
        };
        a.acceptanceDate = day(3);
        a.timeLimit = day(4);
        a.overdue = a.hasLimit() && a.timeLimit < today;
        // Without a limit there is nothing to count, so workingDaysLeft stays 0 and the row shows
        // no number.
        a.workingDaysLeft = a.hasLimit() ? calendar.workingDaysBetween(today, a.timeLimit) : 0;
        list << a;
    }
    // A failure while stepping through the rows still returns the applications read so far.
    if (query.failed() && error)
        *error = query.error();
    return list;
}

QString dueState(const DueApplication &application)
{
    if (application.overdue)
        return QStringLiteral("已超期");
    if (application.dueSoon())
        return QStringLiteral("即将到期");
    return {};
}

QStringList dueHeaders()
{
    return {QStringLiteral("序号"),       QStringLiteral("受理编号"), QStringLiteral("申请人"),
            QStringLiteral("申请项目"),   QStringLiteral("受理日期"), QStringLiteral("许可时限"),
            QStringLiteral("剩余工作日"), QStringLiteral("状态")};
}

QList<int> dueColumnWidths()
{
    return {40, 150, 200, 150, 110, 110, 80, 70};
}

QStringList dueRowTexts(const DueApplication &application, int runningNumber)
{
    const auto day = [](const QDate &date) {
        return date.isValid() ? DateText(date) : QString();
    };
    return {QString::number(runningNumber),
            application.number,
            application.applicant,
            application.item,
            day(application.acceptanceDate),
            application.hasLimit() ? DateText(application.timeLimit) : QStringLiteral("无时限"),
            application.hasLimit() ? QString::number(application.workingDaysLeft) : QString(),
            dueState(application)};
}

QString dueReminderText(const QList<DueApplication> &applications)
{
    int overdue = 0;
    int soon = 0;
    for (const DueApplication &a : applications) {
        overdue += a.overdue ? 1 : 0;
        soon += a.dueSoon() ? 1 : 0;
    }
    QStringList parts;
    if (overdue > 0)
        parts << QStringLiteral("%1件已超过许可时限").arg(overdue);
    if (soon > 0)
        parts << QStringLiteral("%1件将在%2个工作日内到期").arg(soon).arg(kDueSoonWorkingDays);
    if (parts.isEmpty())
        return {};
    // Two overdue and one due soon give 有2件已超过许可时限，1件将在3个工作日内到期 inside the question.
    return QStringLiteral("未办结的受理申请中，有%1。现在查看吗？").arg(parts.join(QStringLiteral("，")));
}
