/*
 * Reads acceptance records for the approval window through a Recordset over the licence database.
 * approvalNumbers lists the acceptance numbers whose finished flag matches the issue state.
 * lookUpForApproval runs one of two queries and turns each row into an ApprovalValues.
 */
#include "procedure/ApprovalLookup.h"

#include "store/Recordset.h"

QStringList approvalNumbers(LicenceDatabase &database, IssueState state)
{
    QStringList numbers;
    Recordset rs(database);
    // The issue state picks the flag value: Issued asks for "已办结", NotIssued for "未办结". Ordering
    // by rowid keeps the numbers in the order the records were inserted.
    rs.openQuery(QStringLiteral("select 受理编号 from 受理信息 where 办结标志=? order by rowid"),
                 {state == IssueState::Issued ? QStringLiteral("已办结") : QStringLiteral("未办结")});
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        numbers << rs.readText(QStringLiteral("受理编号"));
    return numbers;
}

QList<ApprovalValues> lookUpForApproval(LicenceDatabase &database, const QString &number, IssueState state)
{
    Recordset rs(database);
    if (state == IssueState::Issued) {
        // The same number is bound twice, once for each table, so each 发证数据 row of that number
        // pairs with its acceptance record. A record with no licence therefore gives no rows under
        // Issued.
        rs.openQuery(QStringLiteral("select a.受理编号,a.申请项目,a.申请人,a.地址,a.单位邮编,a.法定人,a.法定人联系,"
                                    "a.申请日期,a.受理日期,b.许可类别,b.许可证号 from 受理信息 a,发证数据 b "
                                    "where b.受理编号=? and a.受理编号=? order by b.rowid"),
                     {number, number});
    } else {
        // Under NotIssued only the acceptance table is read, so at most the matching acceptance
        // record comes back.
        rs.openQuery(QStringLiteral("select * from 受理信息 where 受理编号=?"), {number});
    }
    QList<ApprovalValues> rows;
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        // Column names are written as UTF-8 literals; the lambda converts each one before handing
        // it to readText.
        const auto text = [&rs](const char *column) {
            return rs.readText(QString::fromUtf8(column));
        };
        rows << ApprovalValues{text("受理编号"),
                               text("申请项目"),
                               text("申请人"),
                               text("法定人"),
                               text("地址"),
                               text("法定人联系"),
                               text("单位邮编"),
                               rs.readDateTime(QStringLiteral("申请日期")).date(),
                               rs.readDateTime(QStringLiteral("受理日期")).date(),
                               text("许可类别"),
                               text("许可证号")};
    }
    return rows;
}
