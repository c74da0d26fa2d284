#pragma once

#include <map>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

// An OOXML package (.docx, .xlsx, .xltx) held in memory: its parts can be read, replaced, added and removed, and
// the whole written back to bytes. Parts that are not touched are copied over as they were stored.
class ZipPackage
{
public:
    // Nothing when the bytes are not a zip archive; error then says why.
    static std::optional<ZipPackage> fromBytes(QByteArray bytes, QString *error = nullptr);

    // The part names in the order of the archive, after the changes made so far.
    QStringList names() const;
    bool contains(const QString &name) const;
    // Nothing when the part is missing or cannot be read.
    std::optional<QByteArray> read(const QString &name, QString *error = nullptr) const;

    // Replaces the part, or adds it at the end when it is new.
    void write(const QString &name, QByteArray content);
    void remove(const QString &name);

    // The archive with every change applied; nothing when libzip fails.
    std::optional<QByteArray> toBytes(QString *error = nullptr) const;

private:
    explicit ZipPackage(QByteArray bytes);

    QByteArray m_bytes;
    QStringList m_stored;
    // A changed part maps to its new content; a removed part to nothing.
    std::map<QString, std::optional<QByteArray>> m_changes;
    QStringList m_added;
};
