#pragma once

#include <QString>
#include <QStringList>

// A profile (INI) file kept in GBK, as the office's Windows program kept it. Every call reads the file
// afresh and every write replaces it atomically, so the file is the single truth between calls.
//
// A write never loses what the file held: a file that could not be read whole is left as it is, and a write that
// fails (a full disk, a read-only folder) leaves the old file in place.
class Ini
{
public:
    explicit Ini(QString path);

    const QString &path() const { return m_path; }
    bool exists() const;

    // Missing file, section or key all read as an empty text.
    QString read(const QString &section, const QString &key) const;
    // Writing an empty value deletes the key; "off" is a missing key. False when the file was not changed as asked.
    bool write(const QString &section, const QString &key, const QString &value);
    bool remove(const QString &section, const QString &key);

    // Why the file cannot be read whole (it is then never written); empty when it can, or when it is missing.
    QString readProblem() const;
    // Why the last write or removal failed.
    const QString &lastError() const { return m_lastError; }

    // The sections of the file, and the keys of one section, in the order the file holds them.
    QStringList sections() const;
    QStringList keys(const QString &section) const;

private:
    QString m_path;
    QString m_lastError;
};
