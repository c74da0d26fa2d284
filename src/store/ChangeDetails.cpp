/*
 * Turns licence and application values into the texts that 修改明细 keeps, compares before and after
 * records column by column, and writes the differences through LicenceDatabase::write;
 * changeDetailsOf reads them back through Query. Both comparisons go through valueText, so two
 * values that show the same text count as unchanged. Licence and application changes share one
 * writer, which differs only in its key column, 许可证号 or 受理编号.
 */
#include "store/ChangeDetails.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include "store/Acceptance.h"
#include "store/Query.h"
#include "store/Texts.h"

namespace {

QString valueText(const QVariant &value)
{
    // Valid dates and date-times become DateText and invalid ones an empty text; doubles become
    // NumberText; any other null is empty and the rest go through QVariant::toString.
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime time = value.toDateTime();
        return time.isValid() ? DateText(time) : QString();
    }
    case QMetaType::QDate: {
        const QDate day = value.toDate();
        return day.isValid() ? DateText(day) : QString();
    }
    case QMetaType::Double:
        return NumberText(value.toDouble());
    default:
        return value.isNull() ? QString() : value.toString();
    }
}

// The rows of one change in one insert, so that they go in whole or not at all even outside a transaction.
StoreResult writeChanges(LicenceDatabase &database, const QString &keyColumn, const ChangeAuthor &author,
                         const QString &number, const QList<ChangedValue> &changes)
{
    if (changes.isEmpty())
        return StoreResult::success();
    QStringList rows;
    QVariantList values;
    for (const ChangedValue &change : changes) {
        // Each change adds one six-placeholder group and six values in the same order. Two changes
        // give (?,?,?,?,?,?),(?,?,?,?,?,?) with twelve values.
        rows << QStringLiteral("(?,?,?,?,?,?)");
        values << author.time << author.operatorName << number << change.column << change.before << change.after;
    }
    // keyColumn is put into the SQL text; it comes only from the two wrappers below.
    return database.write(QStringLiteral("insert into 修改明细(时间,操作员,%1,字段,修改前,修改后) values %2")
                                  .arg(keyColumn, rows.join(QLatin1Char(','))),
                          values);
}

} // namespace

QString licenceValueText(const LicenceRecord &licence, LicenceColumn column)
{
    return valueText(licence.value(column));
}

QList<ChangedValue> licenceChanges(const LicenceRecord &before, const LicenceRecord &after,
                                   const QList<LicenceColumn> &columns)
{
    QList<ChangedValue> changes;
    for (LicenceColumn column : columns) {
        const QString was = licenceValueText(before, column);
        const QString is = licenceValueText(after, column);
        // Compared as shown texts, so a null value and an empty text are both empty and count as
        // no change.
        if (was != is)
            changes.append({columnName(column), was, is});
    }
    return changes;
}

QList<ChangedValue> acceptanceChanges(const AcceptanceRecord &before, const AcceptanceRecord &after)
{
    QList<ChangedValue> changes;
    const QVariantList was = before.values();
    const QVariantList is = after.values();
    const QStringList &columns = acceptanceColumns();
    // Both values() lists must have at least as many entries as acceptanceColumns(), in the same
    // order, or at(i) reads past their end.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString a = valueText(was.at(i));
        const QString b = valueText(is.at(i));
        if (a != b)
            changes.append({columns.at(i), a, b});
    }
    return changes;
}

StoreResult writeLicenceChanges(LicenceDatabase &database, const ChangeAuthor &author, const QString &licenceNumber,
                                const QList<ChangedValue> &changes)
{
    return writeChanges(database, QStringLiteral("许可证号"), author, licenceNumber, changes);
}

StoreResult writeAcceptanceChanges(LicenceDatabase &database, const ChangeAuthor &author,
                                   const QString &acceptanceNumber, const QList<ChangedValue> &changes)
{
    return writeChanges(database, QStringLiteral("受理编号"), author, acceptanceNumber, changes);
}

StoreResult writeLicenceColumnChanges(LicenceDatabase &database, const ChangeAuthor &author, const QString &column,
                                      const QStringList &numbers, const QStringList &before, const QString &after)
{
    if (numbers.isEmpty())
        return StoreResult::success();
    // Each list becomes one compact JSON array bound as a single parameter, so the statement's
    // text and parameter count stay the same however many licences there are.
    const auto json = [](const QStringList &texts) {
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
    };
    // The two lists are joined on key, their position, so numbers[i] pairs with before[i]. Time,
    // operator, column and after are the same in every row.
    return database.write(
            QStringLiteral("insert into 修改明细(时间,操作员,许可证号,字段,修改前,修改后) "
                           "select ?, ?, n.value, ?, b.value, ? from %1 join %2 on b.key = n.key order by n.key")
                    .arg(database.boundListTable(QStringLiteral("n")), database.boundListTable(QStringLiteral("b"))),
            {author.time, author.operatorName, column, after, json(numbers), json(before)});
}

QList<ChangeDetail> changeDetailsOf(LicenceDatabase &database, const QString &number, QString *error)
{
    QList<ChangeDetail> details;
    Query query(database);
    // Rows of the same second keep the order in which they were written.
    if (!query.exec(QStringLiteral("select 时间, 操作员, 字段, 修改前, 修改后 from 修改明细 "
                                   "where 许可证号=? or 受理编号=? order by 时间, rowid"),
                    {number, number})) {
        // A query that cannot run returns an empty list and, when error is given, the engine's
        // message.
        if (error)
            *error = query.error();
        return details;
    }
    while (query.next()) {
        details.append(
                {parseStoredDateTime(query.text(0)), query.text(1), query.text(2), query.text(3), query.text(4)});
    }
    // A read that fails partway returns the rows read so far, with the error filled in.
    if (query.failed() && error)
        *error = query.error();
    return details;
}
