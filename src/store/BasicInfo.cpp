/*
 * Reads and rewrites the two one-row settings tables, 基础信息 and 期限, through Recordset and
 * LicenceDatabase::write. Each reader walks every row and keeps the last one, so an empty table
 * gives an empty optional. Each writer runs inside a Transaction: it deletes the old rows and
 * inserts one new row. Any failing step returns before commit. setUpOffice rewrites 基础信息 the same
 * way and adds the first operator in that same transaction, so both land together or neither does.
 */
#include "store/BasicInfo.h"

#include "store/Operators.h"
#include "store/Recordset.h"
#include "store/Transaction.h"

std::optional<BasicInfo> readBasicInfo(LicenceDatabase &database)
{
    std::optional<BasicInfo> info;
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select * from 基础信息"));
    // Each row overwrites info, so when the table holds several rows the last one read wins; with
    // no row, info stays empty.
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        info = BasicInfo{rs.readText(QStringLiteral("地区简称")), rs.readText(QStringLiteral("行政区域代码")),
                         rs.readText(QStringLiteral("发证机关"))};
    }
    return info;
}

std::optional<LicenceTerms> readLicenceTerms(LicenceDatabase &database)
{
    std::optional<LicenceTerms> terms;
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select * from 期限"));
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        // The integer columns are cast to int to fit the struct's fields.
        terms = LicenceTerms{static_cast<int>(rs.readInteger(QStringLiteral("许可证有效期"))),
                             rs.readDateTime(QStringLiteral("年审日期")),
                             static_cast<int>(rs.readInteger(QStringLiteral("到期提醒")))};
    }
    return terms;
}

namespace {

StoreResult replaceRow(LicenceDatabase &database, const QString &table, const QString &insert,
                       const QVariantList &values)
{
    Transaction transaction(database);
    // The begin result is returned as the failure, so the caller gets the engine's reason.
    if (!transaction.begun())
        return transaction.begun();
    // The delete comes first, so after the insert the table holds exactly one row. The table name
    // is put straight into the SQL text, and it comes only from the two callers below.
    if (StoreResult r = database.write(QStringLiteral("delete from [%1]").arg(table)); !r)
        return r;
    if (StoreResult r = database.write(insert, values); !r)
        return r;
    // Only this commit makes the delete and the insert stand; every early return above skips it.
    return transaction.commit();
}

} // namespace

StoreResult replaceBasicInfo(LicenceDatabase &database, const BasicInfo &info)
{
    return replaceRow(database, QStringLiteral("基础信息"),
                      QStringLiteral("insert into [基础信息](地区简称,行政区域代码,发证机关) values (?,?,?)"),
                      {info.regionAbbreviation, info.regionCode, info.issuingAuthority});
}

StoreResult replaceLicenceTerms(LicenceDatabase &database, const LicenceTerms &terms)
{
    return replaceRow(database, QStringLiteral("期限"),
                      QStringLiteral("insert into [期限](许可证有效期,年审日期,到期提醒) values (?,?,?)"),
                      {terms.validityYears, terms.annualReviewDate, terms.reminderMonths});
}

StoreResult setUpOffice(LicenceDatabase &database, const BasicInfo &info, const QString &operatorName,
                        const QString &password)
{
    Transaction transaction(database);
    if (!transaction.begun())
        return transaction.begun();
    if (StoreResult r = database.write(QStringLiteral("delete from [基础信息]")); !r)
        return r;
    if (StoreResult r
        = database.write(QStringLiteral("insert into [基础信息](地区简称,行政区域代码,发证机关) values (?,?,?)"),
                         {info.regionAbbreviation, info.regionCode, info.issuingAuthority});
        !r)
        return r;
    // Any count other than one added row fails the whole setup with the database's last error,
    // before commit, so the new 基础信息 row is not committed either.
    if (addOperator(database, operatorName, password) != 1)
        return StoreResult::failure(database.lastError());
    return transaction.commit();
}
