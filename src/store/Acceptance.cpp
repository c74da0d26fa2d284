#include "store/Acceptance.h"

#include "store/Recordset.h"

QStringList loadOpenAcceptanceNumbers(LicenceDatabase &database)
{
    QStringList numbers;
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select 受理编号 from 受理信息 where 办结标志=?"), {QStringLiteral("未办结")});
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        numbers << rs.readText(QStringLiteral("受理编号"));
    return numbers;
}

std::optional<ApplicantData> applicantData(LicenceDatabase &database, const QString &acceptanceNumber)
{
    std::optional<ApplicantData> data;
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select 申请人,地址,法定人,法定人联系 from 受理信息 where 受理编号=?"),
                 {acceptanceNumber});
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        data = ApplicantData{rs.readText(QStringLiteral("申请人")), rs.readText(QStringLiteral("地址")),
                             rs.readText(QStringLiteral("法定人")), rs.readText(QStringLiteral("法定人联系"))};
    }
    return data;
}

StoreResult finishAcceptance(LicenceDatabase &database, const QString &acceptanceNumber)
{
    return database.write(QStringLiteral("update 受理信息 set 办结标志='已办结' where 受理编号=?"), {acceptanceNumber});
}
