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
    // What one part may hold. A template is a few pages; anything near this is a damaged or hostile file, which would
    // otherwise take the memory of the whole machine (a part may declare any size, and a few kilobytes of zip may
    // unpack to gigabytes).
    static constexpr qint64 kMaxPartSize = 64 * 1024 * 1024;

    // Nothing when the bytes are not a sound package; error then says why. Every part is read through once: it must
    // match its checksum and declared size, stay within maxPartSize, and declare no document type (Office Open XML
    // has none, and entities declared there are never expanded by the program).
    static std::optional<ZipPackage> fromBytes(QByteArray bytes, QString *error = nullptr,
                                               qint64 maxPartSize = kMaxPartSize);

    // The part names in the order of the archive, after the changes made so far.
    QStringList names() const;
    bool contains(const QString &name) const;
    // Nothing when the part is missing, cannot be read or there is not memory enough for it.
    std::optional<QByteArray> read(const QString &name, QString *error = nullptr) const;

    // Replaces the part, or adds it at the end when it is new.
    void write(const QString &name, QByteArray content);
    void remove(const QString &name);

    // The archive with every change applied; nothing when libzip fails.
    std::optional<QByteArray> toBytes(QString *error = nullptr) const;

private:
    explicit ZipPackage(QByteArray bytes);
    bool checkParts(QString *error);

    qint64 m_maxPartSize = kMaxPartSize;

    QByteArray m_bytes;
    QStringList m_stored;
    // A changed part maps to its new content; a removed part to nothing.
    std::map<QString, std::optional<QByteArray>> m_changes;
    QStringList m_added;
};

// Checks a zip file the program has written before anyone relies on it: it opens, every part reads through to its
// end and matches its checksum and declared size, each of the parts named is there, and every XML part ends with
// the end tag of its root element (a part cut short by a full disk does not). False with error saying what is wrong.
//
// A part in storedChecksums is checked by the CRC-32 of its stored (compressed) bytes, which its writer computed as
// they went out, instead of being unpacked: the same proof that what reached the disk is what was written, for a
// sheet of a million rows at a tenth of the cost.
bool checkWrittenPackage(const QString &path, const QStringList &requiredParts, QString *error = nullptr,
                         const std::map<QString, quint32> &storedChecksums = {});
