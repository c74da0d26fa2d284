#pragma once

#include <optional>

#include <QString>
#include <QStringList>

class LicenceDatabase;

// The stored form of a password: the MD5 digest of its GBK bytes, 32 lower-case hexadecimal digits.
QString passwordDigest(const QString &password);

// Adds an operator with the digest of the password; 1 on success, 0 otherwise.
int addOperator(LicenceDatabase &database, const QString &name, const QString &password);

// The operators of 用户表, in the order the store returns them.
QStringList operatorNames(LicenceDatabase &database);
int operatorCount(LicenceDatabase &database);

// An operator's row: the name as stored and the stored digest.
struct OperatorRow
{
    QString name;
    QString passwordDigest;
};
// The row of the operator with exactly this name, the last one when there are several; nothing for an unknown name.
std::optional<OperatorRow> findOperator(LicenceDatabase &database, const QString &name);
