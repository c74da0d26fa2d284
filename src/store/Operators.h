#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "store/LicenceDatabase.h"

// The stored form of a password: the MD5 digest of its GBK bytes, 32 lower-case hexadecimal digits.
QString passwordDigest(const QString &password);

// Adds an operator with the digest of the password; 1 on success, 0 otherwise.
int addOperator(LicenceDatabase &database, const QString &name, const QString &password);

// The operators of 用户表, in the order the store returns them.
QStringList operatorNames(LicenceDatabase &database);
// The operators ordered by name.
QStringList operatorNamesByName(LicenceDatabase &database);
int operatorCount(LicenceDatabase &database);

// What makes two operator names one operator: the same letters once blanks are removed, whatever their case, as
// the office's old database compared them. "Admin", "admin" and "ad min" are one operator.
QString operatorKey(const QString &name);
// Whether an operator with the same key is already there.
bool operatorNameTaken(LicenceDatabase &database, const QString &name);

// Replaces the operator's password by a new one when the old one is the stored one. The old digest is part of the
// statement, so that a password another workstation changed meanwhile is never overwritten by one who did not know
// it. A wrong old password fails with wrongOldPasswordText().
StoreResult changeOperatorPassword(LicenceDatabase &database, const QString &name, const QString &oldPassword,
                                   const QString &newPassword);
QString wrongOldPasswordText();

// Deletes the operator of exactly this name, never the last one left: the office could not log in any more.
StoreResult deleteOperator(LicenceDatabase &database, const QString &name);

// An operator's row: the name as stored and the stored digest.
struct OperatorRow
{
    QString name;
    QString passwordDigest;
};
// The row of the operator with exactly this name; without one, the row whose key (operatorKey) is the name's, the
// last one when there are several; nothing for an unknown name.
std::optional<OperatorRow> findOperator(LicenceDatabase &database, const QString &name);
