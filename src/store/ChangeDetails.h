#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "store/LicenceDatabase.h"
#include "store/LicenceRecord.h"

struct AcceptanceRecord;

// 修改明细: for every change of a licence or an application, who made it, when, and each changed column with its
// value before and after, written in the transaction of the change itself. Values are kept as the program shows
// them: texts as they are, dates as DateText (2014年3月5日), the area as NumberText, nothing for none.

// Who changes and when: the logged-in operator and the clock, as the log row of the same change has them.
struct ChangeAuthor
{
    QDateTime time;
    QString operatorName;
};

// One changed column.
struct ChangedValue
{
    QString column; // 字段: the column's name (单位地址 …)
    QString before;
    QString after;

    bool operator==(const ChangedValue &) const = default;
};

// A licence column's value as the details keep it.
QString licenceValueText(const LicenceRecord &licence, LicenceColumn column);

// The columns, among those given and in their order, whose values differ.
QList<ChangedValue> licenceChanges(const LicenceRecord &before, const LicenceRecord &after,
                                   const QList<LicenceColumn> &columns);
// The columns of an application whose values differ, in table order.
QList<ChangedValue> acceptanceChanges(const AcceptanceRecord &before, const AcceptanceRecord &after);

// Writes one row per changed value, all in one statement; nothing to write succeeds at once. The caller's
// transaction holds the change they belong to.
StoreResult writeLicenceChanges(LicenceDatabase &database, const ChangeAuthor &author, const QString &licenceNumber,
                                const QList<ChangedValue> &changes);
StoreResult writeAcceptanceChanges(LicenceDatabase &database, const ChangeAuthor &author,
                                   const QString &acceptanceNumber, const QList<ChangedValue> &changes);

// The same change of one column of many licences (a batch cancellation), in one statement whatever their number:
// the licence numbers[i] changed the column from before[i] to after.
StoreResult writeLicenceColumnChanges(LicenceDatabase &database, const ChangeAuthor &author, const QString &column,
                                      const QStringList &numbers, const QStringList &before, const QString &after);

// One row of 修改明细.
struct ChangeDetail
{
    QDateTime time;
    QString operatorName;
    QString column;
    QString before;
    QString after;
};
// The details of the changes of a licence (rows with this 许可证号) and of an application (rows with this 受理编号),
// oldest first, each change's columns in the order they were written. None with the engine's message in error
// when the table cannot be read.
QList<ChangeDetail> changeDetailsOf(LicenceDatabase &database, const QString &number, QString *error = nullptr);
