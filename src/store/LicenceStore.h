#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>

#include "store/ChangeDetails.h"
#include "store/LicenceDatabase.h"
#include "store/LicenceRecord.h"

// The writes and look-ups of licences. Each write is one statement and reports success with the engine's message;
// the caller shows what the user must know, and wraps writes that belong together in a Transaction.

// The tables that take a positional copy of a licence before it changes.
enum class ArchiveTable {
    Renewal,     // 延续备份
    Change,      // 变更备份
    Cancellation // 注销存档
};
QString archiveTableName(ArchiveTable table);

// Inserts the licence into 发证数据 with all fifteen columns.
StoreResult insertLicence(LicenceDatabase &database, const LicenceRecord &licence);

// Writes the given columns of the licence into the row of 发证数据 whose 许可证号 is the licence's number. A number
// that no row has changes nothing and still succeeds, as the engine reports it; see licenceNumberExists.
StoreResult updateLicence(LicenceDatabase &database, const LicenceRecord &licence, const QList<LicenceColumn> &columns);

// updateLicence, with a row of 修改明细 for each of the columns whose value it changes (the stored row before, the
// licence after). The caller's transaction keeps the two together.
StoreResult updateLicenceWithDetails(LicenceDatabase &database, const ChangeAuthor &author,
                                     const LicenceRecord &licence, const QList<LicenceColumn> &columns);

// Copies the row of 发证数据 with this number, as it stands, into the archive table.
StoreResult copyToArchive(LicenceDatabase &database, ArchiveTable table, const QString &licenceNumber);

// Marks the licence cancelled: 发证备注 "注销" and 发证日期 the cancellation date. The row stays in 发证数据.
StoreResult markCancelled(LicenceDatabase &database, const QString &licenceNumber, const QDate &cancellationDate);
// The same, with the rows of 修改明细 for 发证备注 and 发证日期.
StoreResult markCancelledWithDetails(LicenceDatabase &database, const ChangeAuthor &author,
                                     const QString &licenceNumber, const QDate &cancellationDate);

// The licence of 发证数据 with exactly this number, as stored; none when no licence has it.
std::optional<LicenceRecord> storedLicence(LicenceDatabase &database, const QString &licenceNumber);

// Whether 发证数据 holds a licence with exactly this number, or with exactly this unit name (cancelled ones count).
bool licenceNumberExists(LicenceDatabase &database, const QString &licenceNumber);
bool unitNameExists(LicenceDatabase &database, const QString &unitName);

// The licences of 发证数据, cancelled ones included.
qint64 countLicences(LicenceDatabase &database);
