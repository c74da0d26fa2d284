#include "store/Operators.h"

#include <QCryptographicHash>

#include "platform/Gbk.h"
#include "store/LicenceDatabase.h"

QString passwordDigest(const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash(gbk::encode(password), QCryptographicHash::Md5).toHex());
}

int addOperator(LicenceDatabase &database, const QString &name, const QString &password)
{
    return database.executeStatement(QStringLiteral("insert into [用户表](操作员,登录密码) values (?,?)"),
                                     {name, passwordDigest(password)});
}
