/*
 * Writes a zip archive straight into a new file through a 1 MiB buffer, deflating each part as its
 * bytes arrive. beginPart writes a local header whose checksum and size fields are zero and
 * records an Entry. write and deflateInto keep a CRC-32 of the raw bytes and another of the
 * compressed bytes that reach the file. endPart drains the deflater, flushes, and patches those
 * header fields in place with pwrite. finish rebuilds the central directory from the entries and
 * closes the file. The calls must come as create, then beginPart, write… and endPart (or addPart)
 * for each part, then finish. Once fail records an error, every later part call and finish returns
 * false.
 */
#include "platform/ZipStream.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Header and deflated bytes gather here and reach the file only when the buffer is full or a part
// ends, so many small writes do not each become a system call.
constexpr qsizetype kOutBuffer = 1 << 20;
// The largest value a 32-bit zip size or offset field holds. No Zip64 record is ever written, so
// any size or offset above this ends the archive with an error.
constexpr quint64 kZipLimit = std::numeric_limits<quint32>::max();
// Fast deflate: a sheet of licence texts is mostly repeated markup, which level 1 already shrinks to a tenth.
constexpr int kLevel = 1;

// Zip fields are little-endian: 0x0800 is stored as the bytes 00 08.
void put16(char *at, quint16 value)
{
    at[0] = static_cast<char>(value & 0xff);
    at[1] = static_cast<char>(value >> 8);
}

void put32(char *at, quint32 value)
{
    put16(at, static_cast<quint16>(value & 0xffff));
    put16(at + 2, static_cast<quint16>(value >> 16));
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

// The file is closed here only when finish did not already close it, and it is never removed.
ZipStream::~ZipStream()
{
    if (m_deflating)
        deflateEnd(&m_zip);
    if (m_fd >= 0)
        ::close(m_fd);
}

// Only the first error is kept, since later failures mostly follow from it. The result is always
// false, so callers can return fail(...) directly.
bool ZipStream::fail(const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
    return false;
}

bool ZipStream::create(const QString &path, const QDateTime &time)
{
    m_path = path;
    // O_EXCL makes creation fail when the path already exists, instead of truncating that file.
    m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return fail(QStringLiteral("cannot create %1: %2").arg(path, systemError(errno)));
    const QDate date = time.date();
    const QTime clock = time.time();
    // DOS dates start at 1980. For 2024-03-15 14:37:51 the date is (44<<9)|(3<<5)|15 = 22639 and
    // the time is (14<<11)|(37<<5)|25 = 29881; seconds are kept in two-second steps.
    if (date.isValid() && date.year() >= 1980) {
        m_dosDate = static_cast<quint16>(((date.year() - 1980) << 9) | (date.month() << 5) | date.day());
        m_dosTime = static_cast<quint16>((clock.hour() << 11) | (clock.minute() << 5) | (clock.second() / 2));
    } else {
        // Month 1 and day 1 with year offset 0, which is 1980-01-01, and m_dosTime stays 0
        // (midnight).
        m_dosDate = (1 << 5) | 1;
    }
    m_out.resize(kOutBuffer);
    // Negative window bits give raw deflate, without a zlib header or trailer, which is what zip
    // method 8 stores.
    if (deflateInit2(&m_zip, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(QFile::encodeName(path).constData());
        return fail(QStringLiteral("cannot start the compression"));
    }
    m_deflating = true;
    return true;
}

// The write loops because write may take only part of the buffer. EINTR is retried. A zero return
// sets no errno, so it is reported as ENOSPC.
bool ZipStream::flushOut()
{
    qsizetype done = 0;
    while (done < m_outUsed) {
        const ssize_t n = ::write(m_fd, m_out.data() + done, static_cast<size_t>(m_outUsed - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(QStringLiteral("cannot write %1: %2").arg(m_path, systemError(n < 0 ? errno : ENOSPC)));
        done += n;
    }
    m_outUsed = 0;
    return true;
}

bool ZipStream::writeOut(const char *data, qsizetype size)
{
    while (size > 0) {
        if (m_outUsed == kOutBuffer && !flushOut())
            return false;
        const qsizetype n = std::min(size, kOutBuffer - m_outUsed);
        std::memcpy(m_out.data() + m_outUsed, data, static_cast<size_t>(n));
        m_outUsed += n;
        data += n;
        size -= n;
    }
    return true;
}

bool ZipStream::beginPart(const QByteArray &name)
{
    if (!m_error.isEmpty() || m_fd < 0)
        return false;
    if (m_inPart)
        return fail(QStringLiteral("a part is still open"));
    // A part starting past this point could not have its offset stored in 32 bits.
    if (m_written > kZipLimit)
        return fail(QStringLiteral("%1 grows past 4 GiB").arg(m_path));
    Entry entry;
    entry.name = name;
    entry.offset = m_written;
    entry.crc = crc32(0, nullptr, 0);
    entry.storedCrc = entry.crc;
    m_entries.push_back(entry);
    // The checksum and sizes are filled in when the part ends.
    char header[30] = {};
    // Local header: version 20, flag bit 11 for UTF-8 names, method 8, time and date. Checksum and
    // sizes at bytes 14 to 25 stay zero for now. Name length goes at 26, and the extra-field
    // length is 0.
    put32(header, 0x04034b50);
    put16(header + 4, 20);
    put16(header + 6, 0x0800); // names in UTF-8
    put16(header + 8, 8);      // deflated
    put16(header + 10, m_dosTime);
    put16(header + 12, m_dosDate);
    put16(header + 26, static_cast<quint16>(name.size()));
    if (!writeOut(header, sizeof header) || !writeOut(name.constData(), name.size()))
        return false;
    m_written += sizeof header + static_cast<quint64>(name.size());
    m_inPart = true;
    // Each part is its own deflate stream. The previous part's Z_FINISH ended the stream, so the
    // deflater must be reset before new input.
    return deflateReset(&m_zip) == Z_OK || fail(QStringLiteral("cannot restart the compression"));
}

// Deflates into the free tail of the buffer and flushes whenever the buffer fills. storedCrc
// covers exactly the bytes produced. Z_BUF_ERROR only means no progress was possible, so the loop
// flushes and tries again.
bool ZipStream::deflateInto(int flush)
{
    for (;;) {
        if (m_outUsed == kOutBuffer && !flushOut())
            return false;
        m_zip.next_out = reinterpret_cast<Bytef *>(m_out.data() + m_outUsed);
        m_zip.avail_out = static_cast<uInt>(kOutBuffer - m_outUsed);
        const int rc = deflate(&m_zip, flush);
        const qsizetype produced = (kOutBuffer - m_outUsed) - m_zip.avail_out;
        Entry &entry = m_entries.back();
        entry.storedCrc = crc32_z(entry.storedCrc, reinterpret_cast<const Bytef *>(m_out.data() + m_outUsed),
                                  static_cast<z_size_t>(produced));
        m_outUsed += produced;
        entry.compressed += static_cast<quint64>(produced);
        m_written += static_cast<quint64>(produced);
        if (rc == Z_STREAM_END)
            return true;
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            return fail(QStringLiteral("cannot compress %1").arg(QString::fromUtf8(entry.name)));
        // Without flushing, zlib may still hold output internally. Once all input is taken, that
        // output is left for later writes or for Z_FINISH.
        if (flush == Z_NO_FLUSH && m_zip.avail_in == 0)
            return true;
    }
}

bool ZipStream::write(const char *data, qsizetype size)
{
    if (!m_error.isEmpty())
        return false;
    if (!m_inPart)
        return fail(QStringLiteral("no part is open"));
    Entry &entry = m_entries.back();
    entry.crc = crc32_z(entry.crc, reinterpret_cast<const Bytef *>(data), static_cast<z_size_t>(size));
    entry.size += static_cast<quint64>(size);
    // The size is checked before deflating, so nothing of an oversized part reaches the buffer.
    if (entry.size > kZipLimit)
        return fail(QStringLiteral("%1 grows past 4 GiB").arg(QString::fromUtf8(entry.name)));
    m_zip.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    m_zip.avail_in = static_cast<uInt>(size);
    return deflateInto(Z_NO_FLUSH);
}

bool ZipStream::endPart()
{
    if (!m_error.isEmpty())
        return false;
    if (!m_inPart)
        return fail(QStringLiteral("no part is open"));
    // With no new input, Z_FINISH drains what deflate still holds and writes the end of the
    // stream.
    m_zip.next_in = nullptr;
    m_zip.avail_in = 0;
    // The header must be on disk before it is patched. If it were still in the buffer, the later
    // flush would write the zeros back over the patch.
    if (!deflateInto(Z_FINISH) || !flushOut())
        return false;
    m_inPart = false;
    const Entry &entry = m_entries.back();
    if (entry.compressed > kZipLimit || m_written > kZipLimit)
        return fail(QStringLiteral("%1 grows past 4 GiB").arg(m_path));
    char sizes[12];
    put32(sizes, entry.crc);
    put32(sizes + 4, static_cast<quint32>(entry.compressed));
    put32(sizes + 8, static_cast<quint32>(entry.size));
    // The CRC sits at offset 14 of the local header, followed by the compressed and then the
    // uncompressed size. pwrite leaves the file position at the end for the next part.
    if (::pwrite(m_fd, sizes, sizeof sizes, static_cast<off_t>(entry.offset + 14)) != sizeof sizes)
        return fail(QStringLiteral("cannot write %1: %2").arg(m_path, systemError(errno)));
    return true;
}

quint32 ZipStream::storedChecksum(const QByteArray &name) const
{
    // A linear search that returns the first entry with the name when names repeat.
    for (const Entry &entry : m_entries) {
        if (entry.name == name)
            return entry.storedCrc;
    }
    return 0;
}

bool ZipStream::addPart(const QByteArray &name, const QByteArray &content)
{
    return beginPart(name) && write(content.constData(), content.size()) && endPart();
}

bool ZipStream::finish()
{
    if (!m_error.isEmpty() || m_fd < 0)
        return false;
    if (m_inPart)
        return fail(QStringLiteral("a part is still open"));
    const quint64 start = m_written;
    quint64 size = 0;
    for (const Entry &entry : m_entries) {
        char header[46] = {};
        put32(header, 0x02014b50);
        // Version-made-by 3 in the high byte means Unix, so the external attributes are read as a
        // Unix mode.
        put16(header + 4, (3 << 8) | 20); // made on Unix
        put16(header + 6, 20);
        put16(header + 8, 0x0800);
        put16(header + 10, 8);
        put16(header + 12, m_dosTime);
        put16(header + 14, m_dosDate);
        put32(header + 16, entry.crc);
        put32(header + 20, static_cast<quint32>(entry.compressed));
        put32(header + 24, static_cast<quint32>(entry.size));
        put16(header + 28, static_cast<quint16>(entry.name.size()));
        put32(header + 38, 0100600u << 16); // a regular file, the owner's alone
        put32(header + 42, static_cast<quint32>(entry.offset));
        if (!writeOut(header, sizeof header) || !writeOut(entry.name.constData(), entry.name.size()))
            return false;
        size += sizeof header + static_cast<quint64>(entry.name.size());
    }
    // The end record holds the entry count in 16 bits and the directory size and offset in 32
    // bits.
    if (start + size > kZipLimit || m_entries.size() > 0xffff)
        return fail(QStringLiteral("%1 grows past 4 GiB").arg(m_path));
    char end[22] = {};
    put32(end, 0x06054b50);
    put16(end + 8, static_cast<quint16>(m_entries.size()));
    put16(end + 10, static_cast<quint16>(m_entries.size()));
    put32(end + 12, static_cast<quint32>(size));
    put32(end + 16, static_cast<quint32>(start));
    if (!writeOut(end, sizeof end) || !flushOut())
        return false;
    m_written = start + size + sizeof end;
    // m_fd is cleared before close, so the destructor never closes the descriptor a second time,
    // even when close fails.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(QStringLiteral("cannot write %1: %2").arg(m_path, systemError(errno)));
    return true;
}
