/*
 * Builds each licence statement from the column table and hands it to LicenceDatabase::write or to
 * a Recordset. Only column and archive table names are spliced into the SQL; every value is bound
 * as a parameter. The WithDetails variants read the stored row, run the plain write, and only then
 * log the differences through writeLicenceChanges. A failed write is returned unchanged.
 */
#include "store/LicenceStore.h"

#include <QStringList>

#include "store/Recordset.h"

namespace {

// Only whether a first row exists matters; the rest of the result is not read.
bool anyRow(LicenceDatabase &database, const QString &sql, const QVariantList &values)
{
    Recordset rs(database);
    rs.openQuery(sql, values);
    return !rs.atEnd();
}

} // namespace

QString archiveTableName(ArchiveTable table)
{
    switch (table) {
    case ArchiveTable::Renewal:
        return QStringLiteral("延续备份");
    case ArchiveTable::Change:
        return QStringLiteral("变更备份");
    case ArchiveTable::Cancellation:
        return QStringLiteral("注销存档");
    }
    return {};
}

StoreResult insertLicence(LicenceDatabase &database, const LicenceRecord &licence)
{
    // One mark per column, giving values (?,?,…,?) with fifteen marks, in step with
    // licence.values().
    const QStringList marks(licenceColumns().size(), QStringLiteral("?"));
    return database.write(QStringLiteral("insert into 发证数据(%1) values (%2)")
                                  .arg(licenceColumnList(), marks.join(QLatin1Char(','))),
                          licence.values());
}

StoreResult updateLicence(LicenceDatabase &database, const LicenceRecord &licence, const QList<LicenceColumn> &columns)
{
    QStringList assignments;
    for (LicenceColumn column : columns)
        assignments << columnName(column) + QStringLiteral("=?");
    QVariantList values = licence.values(columns);
    // The number is bound last, for the where clause after the assignments. For example, the
    // columns {Address, Telephone} bind the address, the telephone and then the number.
    values << licence.licenceNumber;
    return database.write(
            QStringLiteral("update 发证数据 set %1 where 许可证号=?").arg(assignments.join(QLatin1Char(','))), values);
}

StoreResult updateLicenceWithDetails(LicenceDatabase &database, const ChangeAuthor &author,
                                     const LicenceRecord &licence, const QList<LicenceColumn> &columns)
{
    // Read before the update, so it holds the row as it was. When no row has the number, the
    // update still runs and no details are written.
    const std::optional<LicenceRecord> stored = storedLicence(database, licence.licenceNumber);
    if (const StoreResult updated = updateLicence(database, licence, columns); !updated || !stored)
        return updated;
    return writeLicenceChanges(database, author, licence.licenceNumber, licenceChanges(*stored, licence, columns));
}

StoreResult copyToArchive(LicenceDatabase &database, ArchiveTable table, const QString &licenceNumber)
{
    // With no column list, the archive takes the selected columns by position in table order. The
    // number is the only bound value.
    return database.write(QStringLiteral("insert into %1 select %2 from 发证数据 where 许可证号=?")
                                  .arg(archiveTableName(table), licenceColumnList()),
                          {licenceNumber});
}

StoreResult markCancelled(LicenceDatabase &database, const QString &licenceNumber, const QDate &cancellationDate)
{
    return database.write(QStringLiteral("update 发证数据 set 发证备注='注销',发证日期=? where 许可证号=?"),
                          {cancellationDate, licenceNumber});
}

StoreResult markCancelledWithDetails(LicenceDatabase &database, const ChangeAuthor &author,
                                     const QString &licenceNumber, const QDate &cancellationDate)
{
    const std::optional<LicenceRecord> stored = storedLicence(database, licenceNumber);
    if (const StoreResult marked = markCancelled(database, licenceNumber, cancellationDate); !marked || !stored)
        return marked;
    LicenceRecord cancelled = *stored;
    cancelled.issueKind = QStringLiteral("注销");
    // The expected row after the write: the stored row with 发证备注 and 发证日期 replaced, the date taken
    // at midnight. licenceChanges compares only those two columns.
    cancelled.issueDate = QDateTime(cancellationDate, QTime(0, 0));
    return writeLicenceChanges(
            database, author, licenceNumber,
            licenceChanges(*stored, cancelled, {LicenceColumn::IssueDate, LicenceColumn::IssueKind}));
}

std::optional<LicenceRecord> storedLicence(LicenceDatabase &database, const QString &licenceNumber)
{
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select %1 from 发证数据 where 许可证号=?").arg(licenceColumnList()), {licenceNumber});
    if (rs.atEnd())
        return std::nullopt;
    // Only the first row is read into the record.
    return LicenceRecord::fromRow(rs);
}

bool licenceNumberExists(LicenceDatabase &database, const QString &licenceNumber)
{
    // The engine compares texts byte for byte, as the check must.
    return anyRow(database, QStringLiteral("select 许可证号 from 发证数据 where 许可证号=?"), {licenceNumber});
}

bool unitNameExists(LicenceDatabase &database, const QString &unitName)
{
    return anyRow(database, QStringLiteral("select * from 发证数据 where 单位名称=?"), {unitName});
}

qint64 countLicences(LicenceDatabase &database)
{
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select 许可证号 from 发证数据"));
    return rs.recordCount();
}
