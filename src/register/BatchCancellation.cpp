/*
 * Cancels a batch of licences inside one exclusive transaction. The numbers go to the engine as a
 * single compact JSON array, bound as one parameter and read through boundListTable, so each step
 * covers the whole batch in one statement. Under the lock it first asks the caller's staleness
 * test, then archives the licences in force into 注销存档, and writes history rows and change details
 * while the rows still hold their old values. Only then does it mark the licences 注销 with the
 * cancellation date. Any failed step returns without committing, and the counts of copied and
 * updated rows must agree.
 */
#include "register/BatchCancellation.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "store/ChangeDetails.h"
#include "store/LicenceDatabase.h"
#include "store/LicenceRecord.h"
#include "store/Query.h"
#include "store/Texts.h"
#include "store/Transaction.h"

namespace {

BatchCancelOutcome failed(BatchCancelOutcome::Failure failure, const QString &message)
{
    BatchCancelOutcome outcome;
    outcome.failure = failure;
    outcome.engineMessage = message;
    return outcome;
}

// The rows of 修改明细 of the licences in force among the listed ones: 发证备注 becomes 注销, and 发证日期 the
// cancellation date where it was another.
StoreResult writeDetails(LicenceDatabase &database, const QString &list, const QDate &cancellationDate,
                         const ChangeAuthor &author)
{
    QStringList numbers, kinds, datedNumbers, dates;
    // Comparing DateText forms means only licences whose date really changes get a 发证日期 detail; a
    // licence issued on the cancellation date gets only its 发证备注 detail.
    const QString cancelledOn = DateText(cancellationDate);
    {
        Query query(database);
        // Same join, filter and j.key order as the history insert, so the details line up with the
        // log rows.
        if (!query.exec(QStringLiteral("select d.许可证号, d.发证备注, d.发证日期 from %1 join 发证数据 d "
                                       "on d.许可证号 = j.value where d.发证备注<>'注销' order by j.key")
                                .arg(database.boundListTable(QStringLiteral("j"))),
                        {list}))
            return StoreResult::failure(query.error());
        while (query.next()) {
            numbers << query.text(0);
            kinds << query.text(1);
            const QString stored = query.text(2);
            // An empty stored date stays empty, never equals cancelledOn, and so is recorded as a
            // changed date.
            const QString issued = stored.isEmpty() ? QString() : DateText(parseStoredDateTime(stored));
            if (issued != cancelledOn) {
                datedNumbers << query.text(0);
                dates << issued;
            }
        }
        // After the loop, failed() tells a read error apart from the plain end of the rows.
        if (query.failed())
            return StoreResult::failure(query.error());
    }
    // The 发证日期 details go first; if they fail, no 发证备注 details are written.
    const StoreResult dated
            = writeLicenceColumnChanges(database, author, QStringLiteral("发证日期"), datedNumbers, dates, cancelledOn);
    if (!dated)
        return dated;
    return writeLicenceColumnChanges(database, author, QStringLiteral("发证备注"), numbers, kinds,
                                     QStringLiteral("注销"));
}

} // namespace

BatchCancelOutcome cancelLicences(LicenceDatabase &database, const QStringList &numbers, const QDate &cancellationDate,
                                  const QDateTime &logTime, const QString &operatorName,
                                  const std::function<bool()> &listStillCurrent)
{
    using Failure = BatchCancelOutcome::Failure;
    BatchCancelOutcome outcome;
    // An empty list starts no transaction and reports no failure, with 0 cancelled and 0 skipped.
    if (numbers.isEmpty())
        return outcome;

    // The numbers go to the engine as one bound list, so that the three writes each handle the whole batch.
    const QString list
            = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(numbers)).toJson(QJsonDocument::Compact));
    const QString chosen = QStringLiteral("许可证号 in (select value from %1) and 发证备注<>'注销'")
                                   .arg(database.boundListTable(QStringLiteral("j")));

    // The lock is taken before the staleness check, so no other writer can change the register
    // between the check and the writes.
    Transaction transaction(database, Transaction::Lock::Exclusive);
    if (!transaction.begun())
        return failed(Failure::Archive, transaction.begun().message);
    if (listStillCurrent && !listStillCurrent())
        return failed(Failure::Changed, {});

    const StoreResult copied = database.write(
            QStringLiteral("insert into 注销存档 select %1 from 发证数据 where %2").arg(licenceColumnList(), chosen),
            {list});
    if (!copied)
        return failed(Failure::Archive, copied.message);
    // Kept so that it can be compared with the rows the update marks.
    const qint64 copies = database.changedRows();

    // Logged before the update, while the licences are still told apart from those cancelled earlier. A
    // cancellation without its log rows is not done.
    const StoreResult logged
            = database.write(QStringLiteral("insert into 历史记录(时间,登录人,行为记录) select ?, ?, "
                                            "'注销了' || d.许可证号 || '许可证' from %1 join 发证数据 d "
                                            "on d.许可证号 = j.value where d.发证备注<>'注销' order by j.key")
                                     .arg(database.boundListTable(QStringLiteral("j"))),
                             {logTime, operatorName, list});
    if (!logged)
        return failed(Failure::Update, logged.message);

    // The details of each licence's change, from the rows as they stand before it.
    if (const StoreResult detailed = writeDetails(database, list, cancellationDate, {logTime, operatorName}); !detailed)
        return failed(Failure::Update, detailed.message);

    const StoreResult marked
            = database.write(QStringLiteral("update 发证数据 set 发证备注='注销',发证日期=? where %1").arg(chosen),
                             {QDateTime(cancellationDate, QTime(0, 0)), list});
    if (!marked)
        return failed(Failure::Update, marked.message);
    const qint64 updates = database.changedRows();
    // Both statements use the same filter inside the lock, so any difference between the counts is
    // treated as a failed update and nothing is committed.
    if (updates != copies)
        return failed(Failure::Update, QStringLiteral("%1 licences copied, %2 marked").arg(copies).arg(updates));

    const StoreResult committed = transaction.commit();
    if (!committed)
        return failed(Failure::Update, committed.message);
    outcome.cancelled = static_cast<int>(updates);
    // Numbers that matched nothing, or that matched a licence already cancelled, count as skipped;
    // a number given twice is counted once as cancelled and once as skipped.
    outcome.skipped = static_cast<int>(numbers.size()) - outcome.cancelled;
    return outcome;
}
