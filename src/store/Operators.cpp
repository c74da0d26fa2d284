#include "store/Operators.h"

#include <QCryptographicHash>

#include "platform/Gbk.h"
#include "store/LicenceDatabase.h"
#include "store/Recordset.h"

QString passwordDigest(const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash(gbk::encode(password), QCryptographicHash::Md5).toHex());
}

int addOperator(LicenceDatabase &database, const QString &name, const QString &password)
{
    return database.executeStatement(QStringLiteral("insert into [用户表](操作员,登录密码) values (?,?)"),
                                     {name, passwordDigest(password)});
}

QStringList operatorNames(LicenceDatabase &database)
{
    QStringList names;
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select * from 用户表"));
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        names << rs.readText(QStringLiteral("操作员"));
    return names;
}

int operatorCount(LicenceDatabase &database)
{
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select count(*) as 人数 from 用户表"));
    return static_cast<int>(rs.readInteger(QStringLiteral("人数")));
}

std::optional<OperatorRow> findOperator(LicenceDatabase &database, const QString &name)
{
    std::optional<OperatorRow> row;
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select * from 用户表 where 操作员=?"), {name});
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        row = OperatorRow{rs.readText(QStringLiteral("操作员")), rs.readText(QStringLiteral("登录密码"))};
    return row;
}
