#pragma once

#include <QString>

class LicenceDatabase;

// The stored form of a password: the MD5 digest of its GBK bytes, 32 lower-case hexadecimal digits.
QString passwordDigest(const QString &password);

// Adds an operator with the digest of the password; 1 on success, 0 otherwise.
int addOperator(LicenceDatabase &database, const QString &name, const QString &password);
