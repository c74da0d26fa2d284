#include "platform/ZipPackage.h"

#include <cstdio>
#include <memory>

#include <zip.h>

namespace {

QString zipErrorText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

struct ArchiveCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// Opens an archive for reading over bytes that the caller keeps alive.
zip_t *openOver(const QByteArray &bytes, QString *error)
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t *source
            = zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &zipError);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &zipError) : nullptr;
    if (!archive) {
        if (error)
            *error = zipErrorText(&zipError);
        zip_source_free(source);
    }
    zip_error_fini(&zipError);
    return archive;
}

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

std::optional<ZipPackage> ZipPackage::fromBytes(QByteArray bytes, QString *error)
{
    ZipPackage package(std::move(bytes));
    Archive archive(openOver(package.m_bytes, error));
    if (!archive)
        return std::nullopt;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (name)
            package.m_stored << QString::fromUtf8(name);
    }
    return package;
}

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
    return names().contains(name);
}

std::optional<QByteArray> ZipPackage::read(const QString &name, QString *error) const
{
    const auto change = m_changes.find(name);
    if (change != m_changes.end()) {
        if (!change->second && error)
            *error = QStringLiteral("%1: no such part").arg(name);
        return change->second;
    }
    Archive archive(openOver(m_bytes, error));
    if (!archive)
        return std::nullopt;
    const QByteArray utf8 = name.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive.get(), utf8.constData(), 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_strerror(archive.get())));
        return std::nullopt;
    }
    zip_file_t *file = zip_fopen(archive.get(), utf8.constData(), 0);
    if (!file) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_strerror(archive.get())));
        return std::nullopt;
    }
    QByteArray content(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, content.data(), stat.size);
    const bool complete = read == static_cast<zip_int64_t>(stat.size);
    if (!complete && error)
        *error = QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_file_strerror(file)));
    zip_fclose(file);
    if (!complete)
        return std::nullopt;
    return content;
}

void ZipPackage::write(const QString &name, QByteArray content)
{
    if (!m_stored.contains(name) && !m_added.contains(name))
        m_added << name;
    m_changes[name] = std::move(content);
}

void ZipPackage::remove(const QString &name)
{
    if (m_added.removeAll(name) > 0) {
        m_changes.erase(name);
        return;
    }
    if (m_stored.contains(name))
        m_changes[name] = std::nullopt;
}

std::optional<QByteArray> ZipPackage::toBytes(QString *error) const
{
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
            const QByteArray &content = *change->second;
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
        zip_stat_t stat;
        if (stored >= 0 && zip_stat_index(original.get(), static_cast<zip_uint64_t>(stored), 0, &stat) == 0
            && (stat.valid & ZIP_STAT_MTIME))
            zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), stat.mtime, 0);
    }
    if (zip_close(archive) < 0)
        return fail(QStringLiteral("zip"));
    std::optional<QByteArray> bytes = readSource(target, error);
    zip_source_free(target);
    return bytes;
}
