#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

#include <zlib.h>

// A zip archive written front to back into a new file, each part deflated as it comes, so that a part of any length
// costs only the buffers. Every failed write is seen and kept: after one, every call returns false and error() says
// why. The file is the caller's to remove; nothing here renames it.
//
// Parts and the archive stay within 4 GiB (no Zip64): a spreadsheet application reads such a file most reliably,
// and a sheet of 1,048,576 rows of licence texts is a fraction of that.
class ZipStream
{
public:
    ZipStream() = default;
    ~ZipStream();
    ZipStream(const ZipStream &) = delete;
    ZipStream &operator=(const ZipStream &) = delete;

    // Creates the file, which must not exist yet, readable and writable by its owner alone; on a failure nothing
    // is left there.
    bool create(const QString &path, const QDateTime &time);

    // A part is begun, written in as many pieces as come, and ended; one part at a time.
    bool beginPart(const QByteArray &name);
    bool write(const char *data, qsizetype size);
    bool endPart();
    // A whole small part at once.
    bool addPart(const QByteArray &name, const QByteArray &content);

    // Writes the central directory and closes the file.
    bool finish();

    const QString &error() const { return m_error; }
    // The CRC-32 of the stored bytes of the named part as it was written, for checking the file read back; 0 for a
    // part not written.
    quint32 storedChecksum(const QByteArray &name) const;

private:
    struct Entry
    {
        QByteArray name;
        quint64 offset = 0;
        quint32 crc = 0;
        quint32 storedCrc = 0;
        quint64 compressed = 0;
        quint64 size = 0;
    };

    bool fail(const QString &error);
    bool deflateInto(int flush);
    bool writeOut(const char *data, qsizetype size);
    bool flushOut();

    QString m_path;
    int m_fd = -1;
    quint16 m_dosTime = 0;
    quint16 m_dosDate = 0;
    z_stream m_zip{};
    bool m_deflating = false;
    bool m_inPart = false;
    std::vector<Entry> m_entries;
    std::vector<char> m_out; // deflated bytes on their way to the file
    qsizetype m_outUsed = 0;
    quint64 m_written = 0; // bytes of the archive so far
    QString m_error;
};
