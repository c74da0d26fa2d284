/*
 * Holds an OOXML package as its zip bytes plus a map of changes, and builds a new archive only
 * when something changed. fromBytes reads every part once through readPart, refusing parts over
 * the size limit or whose prolog declares a document type; later reads reopen the archive over the
 * same bytes. write and remove record edits in m_changes, where a null value marks a removed
 * stored part, and m_added keeps new names in the order first written. names, read and toBytes
 * consult the changes before the archive. checkWrittenPackage reopens a saved file and checks
 * required parts, stored checksums and that each XML part ends with its root's closing tag.
 */
#include "platform/ZipPackage.h"

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <QFile>

#include <zip.h>
#include <zlib.h>

namespace {

// Size of each read from a part; readPart allocates one buffer of this size per part.
constexpr zip_uint64_t kChunk = 64 * 1024;

QString zipErrorText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

struct ArchiveCloser
{
    // zip_discard releases an archive without writing anything, which is all a read-only or failed
    // archive needs.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// Opens an archive for reading over bytes that the caller keeps alive.
zip_t *openOver(const QByteArray &bytes, QString *error)
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The final 0 tells libzip not to free the bytes, so the QByteArray must stay alive as long as
    // the archive does.
    zip_source_t *source
            = zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &zipError);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &zipError) : nullptr;
    if (!archive) {
        if (error)
            *error = zipErrorText(&zipError);
        // When the source was created but opening failed, the source still belongs to this
        // function and is freed here.
        zip_source_free(source);
    }
    zip_error_fini(&zipError);
    return archive;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Reads one part through to its end, a chunk at a time, trusting neither the size it declares nor its data: false
// with error when it declares or holds more than limit, its data does not match the declared size or its checksum,
// or take returns false (having said why).
bool readPart(zip_t *archive, zip_uint64_t index, zip_uint64_t limit,
              const std::function<bool(const char *, qsizetype, QString *)> &take, QString *error)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A part whose size is unknown cannot be checked against it, so it is refused.
    if (zip_stat_index(archive, index, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        setError(error, QString::fromUtf8(zip_strerror(archive)));
        return false;
    }
    const QString name = (stat.valid & ZIP_STAT_NAME) ? QString::fromUtf8(stat.name) : QString::number(index);
    // Checked before opening, so a part declaring, say, 10 GB under a 100 MB limit costs no
    // reading at all.
    if (stat.size > limit) {
        setError(error, QStringLiteral("%1: declares %2 bytes, more than a part may hold").arg(name).arg(stat.size));
        return false;
    }
    zip_file_t *file = zip_fopen_index(archive, index, 0);
    if (!file) {
        setError(error, QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_strerror(archive))));
        return false;
    }
    std::vector<char> buffer(kChunk);
    zip_uint64_t total = 0;
    bool ok = true;
    for (;;) {
        const zip_int64_t read = zip_fread(file, buffer.data(), kChunk);
        if (read < 0) {
            setError(error, QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_file_strerror(file))));
            ok = false;
            break;
        }
        if (read == 0)
            break;
        total += static_cast<zip_uint64_t>(read);
        // Stopping as soon as the count passes the declared size, which is itself at most limit,
        // means take never receives more than limit bytes even from a part that misstates its
        // size.
        if (total > stat.size) {
            setError(error, QStringLiteral("%1: holds more than the %2 bytes it declares").arg(name).arg(stat.size));
            ok = false;
            break;
        }
        if (!take(buffer.data(), static_cast<qsizetype>(read), error)) {
            ok = false;
            break;
        }
    }
    // Only known once the data ends: a part that stops short, for example 900 of 1000 declared
    // bytes, is refused as well.
    if (ok && total != stat.size) {
        setError(error, QStringLiteral("%1: holds %2 of the %3 bytes it declares").arg(name).arg(total).arg(stat.size));
        ok = false;
    }
    zip_fclose(file);
    return ok;
}

// What comes before the first element of a part, read as the part arrives: whether it declares a document type,
// and the root element's name. A part in UTF-16 is read by its ASCII characters, its zero bytes skipped; a part
// that does not begin with markup is no XML.
class XmlProlog
{
public:
    // Once decided, later chunks are ignored, so only the head of a part is ever kept.
    void take(const char *data, qsizetype size)
    {
        if (m_decided)
            return;
        for (qsizetype i = 0; i < size; ++i) {
            if (data[i] != '\0')
                m_text += data[i];
        }
        decide();
    }

    bool declaresDoctype() const { return m_doctype; }
    // Empty when the part is no XML or its root was not reached.
    const std::string &root() const { return m_root; }

private:
    void decide()
    {
        // A byte order mark is looked for only while nothing has been skipped yet.
        if (m_at == 0) {
            for (const char *mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
                if (m_text.starts_with(mark))
                    m_at = std::char_traits<char>::length(mark);
            }
        }
        for (;;) {
            while (m_at < m_text.size() && isSpace(m_text[m_at]))
                ++m_at;
            // Four characters are needed to tell "<!--" from a document type's "<!"; with fewer it
            // waits for the next chunk. A part shorter than that never decides and its root stays
            // empty.
            if (m_text.size() - m_at < 4)
                return;
            // Any other first character, as in a binary part, ends the reading with neither a root
            // nor a document type.
            if (m_text[m_at] != '<') {
                m_decided = true;
                return;
            }
            // Declarations, processing instructions and comments may stand before the root.
            const char *end = m_text.compare(m_at, 2, "<?") == 0     ? "?>"
                              : m_text.compare(m_at, 4, "<!--") == 0 ? "-->"
                                                                     : nullptr;
            if (!end)
                break;
            const std::size_t found = m_text.find(end, std::max(m_at + 2, m_searchFrom));
            if (found == std::string::npos) {
                // The search resumes two characters back, so an end marker split across chunks
                // ("?" in one, ">" in the next, or "--" and ">") is still found.
                m_searchFrom = m_text.size() - 2;
                return;
            }
            m_at = found + std::char_traits<char>::length(end);
        }
        // After any declarations and comments, "<!" is taken as a document type; a root element
        // cannot begin that way.
        if (m_text[m_at + 1] == '!') {
            m_doctype = true;
            m_decided = true;
            return;
        }
        // For "<?xml version=\"1.0\"?>\n<x:worksheet xmlns:x=...>" the declaration is skipped,
        // m_at lands on '<', and the name ends at the space, giving "x:worksheet".
        const std::size_t nameEnd = m_text.find_first_of(" \t\r\n/>", m_at + 1);
        if (nameEnd == std::string::npos)
            return; // the name goes on in the next chunk
        m_root = m_text.substr(m_at + 1, nameEnd - m_at - 1);
        m_decided = true;
    }

    // The non-zero bytes received until the prolog is decided.
    std::string m_text;
    // Index in m_text of the next character not yet examined.
    std::size_t m_at = 0;
    // Where the search for the end of an unfinished declaration or comment picks up, so text
    // already searched is not scanned again for each chunk.
    std::size_t m_searchFrom = 0;
    bool m_decided = false;
    bool m_doctype = false;
    std::string m_root;
};

// Copies everything a source holds: it opens the source, seeks to the end to learn the size, seeks
// back and reads that many bytes. After a successful open the source is closed on every path, and
// a failure at any step gives nothing along with the source's error.
std::optional<QByteArray> readSource(zip_source_t *source, QString *error)
{
    if (zip_source_open(source) < 0) {
        if (error)
            *error = zipErrorText(zip_source_error(source));
        return std::nullopt;
    }
    std::optional<QByteArray> result;
    if (zip_source_seek(source, 0, SEEK_END) == 0) {
        const zip_int64_t size = zip_source_tell(source);
        if (size >= 0 && zip_source_seek(source, 0, SEEK_SET) == 0) {
            QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
            if (zip_source_read(source, bytes.data(), static_cast<zip_uint64_t>(size)) == size)
                result = std::move(bytes);
        }
    }
    if (!result && error)
        *error = zipErrorText(zip_source_error(source));
    zip_source_close(source);
    return result;
}

} // namespace

ZipPackage::ZipPackage(QByteArray bytes)
    : m_bytes(std::move(bytes))
{}

std::optional<ZipPackage> ZipPackage::fromBytes(QByteArray bytes, QString *error, qint64 maxPartSize)
{
    // Every part is read through here, so any package that exists has passed the size and document
    // type checks for each of its parts.
    ZipPackage package(std::move(bytes));
    package.m_maxPartSize = maxPartSize;
    if (!package.checkParts(error))
        return std::nullopt;
    return package;
}

bool ZipPackage::checkParts(QString *error)
{
    // Names are added to m_stored as parts are read; if a later part fails, the whole package is
    // discarded.
    Archive archive(openOver(m_bytes, error));
    if (!archive)
        return false;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!name) {
            setError(error, QString::fromUtf8(zip_strerror(archive.get())));
            return false;
        }
        m_stored << QString::fromUtf8(name);
        XmlProlog prolog;
        // Returning false stops readPart at the first chunk that shows a document type, with error
        // set to say so.
        const auto take = [&prolog, name](const char *data, qsizetype size, QString *why) {
            prolog.take(data, size);
            if (prolog.declaresDoctype())
                setError(why, QStringLiteral("%1: declares a document type").arg(QString::fromUtf8(name)));
            return !prolog.declaresDoctype();
        };
        // The limit applies to each part on its own, not to the package as a whole.
        if (!readPart(archive.get(), static_cast<zip_uint64_t>(i), m_maxPartSize, take, error))
            return false;
    }
    return true;
}

// Stored names in archive order, minus those marked removed, followed by the added names in the
// order they were first written.
QStringList ZipPackage::names() const
{
    QStringList names;
    for (const QString &name : m_stored) {
        const auto change = m_changes.find(name);
        if (change == m_changes.end() || change->second)
            names << name;
    }
    return names + m_added;
}

bool ZipPackage::contains(const QString &name) const
{
    // Builds the full name list on every call.
    return names().contains(name);
}

std::optional<QByteArray> ZipPackage::read(const QString &name, QString *error) const
{
    // A change takes precedence over the archive: a written part comes from memory even when it is
    // also stored, and a removed one reads as missing.
    const auto change = m_changes.find(name);
    if (change != m_changes.end()) {
        if (!change->second && error)
            *error = QStringLiteral("%1: no such part").arg(name);
        return change->second;
    }
    Archive archive(openOver(m_bytes, error));
    if (!archive)
        return std::nullopt;
    const zip_int64_t index = zip_name_locate(archive.get(), name.toUtf8().constData(), 0);
    if (index < 0) {
        setError(error, QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_strerror(archive.get()))));
        return std::nullopt;
    }
    QByteArray content;
    const auto append = [&content](const char *data, qsizetype size, QString *) {
        content.append(data, size);
        return true;
    };
    // A large part can exhaust memory in reserve or in append; that is reported as an error
    // instead of being thrown on.
    try {
        zip_stat_t stat;
        // The reservation is only a hint, made when the declared size is within the limit;
        // readPart still checks the real size.
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) == 0
            && (stat.valid & ZIP_STAT_SIZE) && stat.size <= static_cast<zip_uint64_t>(m_maxPartSize))
            content.reserve(static_cast<qsizetype>(stat.size));
        if (!readPart(archive.get(), static_cast<zip_uint64_t>(index), m_maxPartSize, append, error))
            return std::nullopt;
    } catch (const std::bad_alloc &) {
        setError(error, QStringLiteral("%1: not enough memory").arg(name));
        return std::nullopt;
    }
    return content;
}

void ZipPackage::write(const QString &name, QByteArray content)
{
    // A name already stored or added is not listed again. Writing a stored part replaces it, and
    // writing a removed part brings it back, since its null entry is overwritten.
    if (!m_stored.contains(name) && !m_added.contains(name))
        m_added << name;
    m_changes[name] = std::move(content);
}

void ZipPackage::remove(const QString &name)
{
    // A part that was only added disappears without a trace. A stored part is marked null so that
    // names and toBytes skip it. A name that is neither stored nor added is ignored.
    if (m_added.removeAll(name) > 0) {
        m_changes.erase(name);
        return;
    }
    if (m_stored.contains(name))
        m_changes[name] = std::nullopt;
}

std::optional<QByteArray> ZipPackage::toBytes(QString *error) const
{
    // With no changes the original bytes are returned as they are, not a rewritten archive.
    if (m_changes.empty())
        return m_bytes;
    // A new archive into an empty buffer, taking the unchanged parts from the old one. Writing the old buffer
    // in place would let libzip share its leading bytes with the new archive, which libzip 1.7 then frees
    // although it does not own them.
    Archive original(openOver(m_bytes, error));
    if (!original)
        return std::nullopt;
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t *target = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    zip_t *archive = target ? zip_open_from_source(target, ZIP_CREATE | ZIP_TRUNCATE, &zipError) : nullptr;
    if (!archive) {
        if (error)
            *error = zipErrorText(&zipError);
        zip_error_fini(&zipError);
        zip_source_free(target);
        return std::nullopt;
    }
    zip_error_fini(&zipError);
    // zip_source_keep keeps the buffer source alive past zip_close, so readSource can copy the
    // written archive out before the final free.
    zip_source_keep(target);
    auto fail = [&](const QString &what) -> std::optional<QByteArray> {
        if (error)
            *error = what + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        zip_source_free(target);
        return std::nullopt;
    };
    for (const QString &name : names()) {
        const QByteArray utf8 = name.toUtf8();
        const auto change = m_changes.find(name);
        zip_source_t *source = nullptr;
        zip_int64_t stored = -1;
        if (change != m_changes.end()) {
            // names() leaves out removed parts, so every name found in m_changes here holds bytes.
            const QByteArray &content = *change->second;
            // The buffer is not copied; it stays in m_changes, which this const method does not
            // touch, until zip_close has read it.
            source = zip_source_buffer(archive, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
        } else {
            stored = zip_name_locate(original.get(), utf8.constData(), 0);
            if (stored >= 0)
                source = zip_source_zip(archive, original.get(), static_cast<zip_uint64_t>(stored), 0, 0, -1);
        }
        if (!source)
            return fail(name);
        const zip_int64_t index = zip_file_add(archive, utf8.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return fail(name);
        }
        // libzip compresses at zlib's highest level unless told; the level zlib and the spreadsheet writers use
        // by default makes a long sheet several times faster for a few per cent more bytes.
        if (change != m_changes.end()
            && zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6) < 0)
            return fail(name);
        // Parts taken over from the old archive keep their modification time; written parts get
        // whatever time libzip gives them.
        zip_stat_t stat;
        if (stored >= 0 && zip_stat_index(original.get(), static_cast<zip_uint64_t>(stored), 0, &stat) == 0
            && (stat.valid & ZIP_STAT_MTIME))
            zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), stat.mtime, 0);
    }
    // zip_close is where every part is actually compressed and written into target; if it fails,
    // the archive is discarded.
    if (zip_close(archive) < 0)
        return fail(QStringLiteral("zip"));
    std::optional<QByteArray> bytes = readSource(target, error);
    zip_source_free(target);
    return bytes;
}

namespace {

// Reads the stored bytes of a part through and compares their CRC-32 and count with what the writer kept.
bool storedBytesMatch(zip_t *archive, zip_uint64_t index, quint32 expected, QString *error)
{
    const QString name = QString::fromUtf8(zip_get_name(archive, index, 0));
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_file_t *file = nullptr;
    // ZIP_FL_COMPRESSED reads the bytes as stored, so the CRC covers the compressed data the
    // writer produced, not the part's content.
    if (zip_stat_index(archive, index, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_COMP_SIZE)
        || !(file = zip_fopen_index(archive, index, ZIP_FL_COMPRESSED))) {
        setError(error, QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_strerror(archive))));
        return false;
    }
    std::vector<char> buffer(1 << 20);
    // crc32(0, nullptr, 0) gives zlib's starting value for a running checksum.
    uLong crc = crc32(0, nullptr, 0);
    zip_uint64_t total = 0;
    zip_int64_t read = 0;
    while ((read = zip_fread(file, buffer.data(), buffer.size())) > 0) {
        crc = crc32_z(crc, reinterpret_cast<const Bytef *>(buffer.data()), static_cast<z_size_t>(read));
        total += static_cast<zip_uint64_t>(read);
    }
    zip_fclose(file);
    // A read error, a byte count other than the stored compressed size, or a different CRC each
    // count as a mismatch.
    if (read < 0 || total != stat.comp_size || crc != expected) {
        setError(error, QStringLiteral("%1 is not what was written").arg(name));
        return false;
    }
    return true;
}

} // namespace

bool checkWrittenPackage(const QString &path, const QStringList &requiredParts, QString *error,
                         const std::map<QString, quint32> &storedChecksums)
{
    int code = 0;
    // ZIP_CHECKCONS asks libzip to check the archive's directory for consistency when opening.
    Archive archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        setError(error, QStringLiteral("%1: %2").arg(path, zipErrorText(&zipError)));
        zip_error_fini(&zipError);
        return false;
    }
    // Every required part must be present, whatever else is checked.
    for (const QString &part : requiredParts) {
        if (zip_name_locate(archive.get(), part.toUtf8().constData(), 0) < 0) {
            setError(error, QStringLiteral("%1: %2 is missing").arg(path, part));
            return false;
        }
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto stored
                = storedChecksums.find(QString::fromUtf8(zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0)));
        // Parts with a known checksum are checked by their stored bytes only and skip the XML end
        // check.
        if (stored != storedChecksums.end()) {
            if (!storedBytesMatch(archive.get(), static_cast<zip_uint64_t>(i), stored->second, error))
                return false;
            continue;
        }
        XmlProlog prolog;
        std::string tail;
        const auto take = [&](const char *data, qsizetype size, QString *) {
            prolog.take(data, size);
            // Only the last 256 non-zero characters of each chunk are appended, and tail is
            // trimmed to 256, so it holds the end of the part at any size.
            for (qsizetype c = std::max<qsizetype>(0, size - 256); c < size; ++c) {
                if (data[c] != '\0')
                    tail += data[c];
            }
            if (tail.size() > 256)
                tail.erase(0, tail.size() - 256);
            return true;
        };
        // No size limit applies here; readPart still refuses data that does not match the declared
        // size.
        if (!readPart(archive.get(), static_cast<zip_uint64_t>(i), std::numeric_limits<zip_uint64_t>::max(), take,
                      error))
            return false;
        // Parts whose root was not found, because they are not XML or are too short, are not
        // checked for a closing tag.
        if (prolog.root().empty())
            continue;
        while (!tail.empty() && isSpace(tail.back()))
            tail.pop_back();
        // For the root "x:worksheet", the tail without trailing whitespace must end in
        // "</x:worksheet>"; anything else counts as a truncated part.
        if (!tail.ends_with("</" + prolog.root() + ">")) {
            setError(error, QStringLiteral("%1: %2 is cut short")
                                    .arg(path, QString::fromUtf8(
                                                       zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0))));
            return false;
        }
    }
    return true;
}
