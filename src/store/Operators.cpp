/*
 * Keeps the operators of 用户表: adds them with the MD5 digest of their GBK-encoded password, lists
 * and counts them, deletes them and changes their passwords, all through LicenceDatabase
 * statements and Recordset reads. Names are compared through operatorKey, which removes blanks and
 * folds case, both when checking whether a name is taken and when findOperator falls back from an
 * exact match. deleteOperator and changeOperatorPassword put their check inside the statement and
 * then read back what happened to tell success from refusal.
 */
#include "store/Operators.h"

#include <algorithm>

#include <QCryptographicHash>

#include "platform/Gbk.h"
#include "store/Blanks.h"
#include "store/LicenceDatabase.h"
#include "store/Recordset.h"

QString passwordDigest(const QString &password)
{
    // The hex digits of the digest are plain ASCII, so reading them as Latin-1 keeps them
    // unchanged.
    return QString::fromLatin1(QCryptographicHash::hash(gbk::encode(password), QCryptographicHash::Md5).toHex());
}

int addOperator(LicenceDatabase &database, const QString &name, const QString &password)
{
    return database.executeStatement(QStringLiteral("insert into [用户表](操作员,登录密码) values (?,?)"),
                                     {name, passwordDigest(password)});
}

namespace {

// Collects the 操作员 column of each row in the order the query returns; an empty table gives an
// empty list.
QStringList namesOf(LicenceDatabase &database, const QString &sql)
{
    QStringList names;
    Recordset rs(database);
    rs.openQuery(sql);
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        names << rs.readText(QStringLiteral("操作员"));
    return names;
}

} // namespace

QStringList operatorNames(LicenceDatabase &database)
{
    return namesOf(database, QStringLiteral("select * from 用户表"));
}

QStringList operatorNamesByName(LicenceDatabase &database)
{
    return namesOf(database, QStringLiteral("select * from 用户表 order by 操作员"));
}

QString operatorKey(const QString &name)
{
    return blanks::removed(name).toCaseFolded();
}

bool operatorNameTaken(LicenceDatabase &database, const QString &name)
{
    const QString key = operatorKey(name);
    const QStringList names = operatorNames(database);
    // Every stored name is keyed too, so "ad min" counts as taken while "Admin" exists.
    return std::any_of(names.cbegin(), names.cend(), [&key](const QString &n) { return operatorKey(n) == key; });
}

StoreResult deleteOperator(LicenceDatabase &database, const QString &name)
{
    // The count is part of the statement, so that no second delete can take the last operator either.
    if (StoreResult r = database.write(
                QStringLiteral("delete from 用户表 where 操作员=? and (select count(*) from 用户表)>1"), {name});
        !r)
        return r;
    // The guarded delete succeeds even when the count kept the row, so a row of this name still
    // being there means it was the last one; an unknown name counts 0 and succeeds.
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select count(*) as n from 用户表 where 操作员=?"), {name});
    if (rs.readInteger(QStringLiteral("n")) > 0)
        return StoreResult::failure(QStringLiteral("这是最后一位操作员，不能删除"));
    return StoreResult::success();
}

QString wrongOldPasswordText()
{
    return QStringLiteral("原密码不正确，请重新输入！");
}

StoreResult changeOperatorPassword(LicenceDatabase &database, const QString &name, const QString &oldPassword,
                                   const QString &newPassword)
{
    // The login takes no empty password, and neither does this.
    if (oldPassword.isEmpty())
        return StoreResult::failure(wrongOldPasswordText());
    const StoreResult changed
            = database.write(QStringLiteral("update 用户表 set 登录密码=? where 操作员=? and 登录密码=?"),
                             {passwordDigest(newPassword), name, passwordDigest(oldPassword)});
    if (!changed)
        return changed;
    // A wrong old digest matches no row and the update still succeeds, so a changed-row count
    // other than 1 turns that into the wrong-password failure.
    return database.changedRows() == 1 ? changed : StoreResult::failure(wrongOldPasswordText());
}

int operatorCount(LicenceDatabase &database)
{
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select count(*) as 人数 from 用户表"));
    return static_cast<int>(rs.readInteger(QStringLiteral("人数")));
}

std::optional<OperatorRow> findOperator(LicenceDatabase &database, const QString &name)
{
    std::optional<OperatorRow> exact;
    std::optional<OperatorRow> same;
    const QString key = operatorKey(name);
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select * from 用户表"));
    // An exact match wins wherever it stands; each key match overwrites the one before, so the
    // last is kept.
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        OperatorRow row{rs.readText(QStringLiteral("操作员")), rs.readText(QStringLiteral("登录密码"))};
        if (row.name == name)
            exact = row;
        else if (operatorKey(row.name) == key)
            same = row;
    }
    return exact ? exact : same;
}
