/*
 * Reads Access (Jet) database files through the mdbtools library. open reads the catalogue once
 * and lists the user tables. readTable walks one table's rows, turns each field into a JetValue
 * and hands the row to a callback until the callback returns false or a row cannot be read. Text
 * becomes UTF-8 through GBK decoding for Jet 3 files and through decodeJet4Text otherwise. Memo
 * values come from readMemo, which reads long-value rows through longValueRow and its one-page
 * cache. close releases the handle and the cache, is called before each open and by the
 * destructor, and m_error holds the message of the last failure.
 */
#include "legacy/JetReader.h"

#include <QFileInfo>
#include <QtEndian>

#include <mdbtools.h>

#include "platform/Gbk.h"

namespace {

// m_mdb is kept as an untyped pointer; this casts it back to the library's handle.
MdbHandle *handle(void *mdb)
{
    return static_cast<MdbHandle *>(mdb);
}

// A row offset on a data page keeps the offset in its low 13 bits; the higher bits are masked off
// wherever an offset is used.
constexpr int kOffsetMask = 0x1fff;
// A memo field starts with a 12-byte header: a 4-byte length with flag bits at 0, the page and row
// of its data at 4, and an inline memo's bytes after byte 12.
constexpr int kMemoOverhead = 12;

template<typename T>
T little(const unsigned char *at)
{
    return qFromLittleEndian<T>(at);
}

double littleDouble(const unsigned char *at)
{
    // The bits are read as a little-endian integer and then copied into the floating type, so the
    // value comes out right on either host byte order.
    const quint64 bits = qFromLittleEndian<quint64>(at);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float littleFloat(const unsigned char *at)
{
    const quint32 bits = qFromLittleEndian<quint32>(at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

JetReader::JetReader() = default;

JetReader::~JetReader()
{
    close();
}

bool JetReader::open(const QString &path)
{
    // Closing first drops any earlier handle, table list and cached page, so a second open starts
    // clean.
    close();
    m_error.clear();
    if (!QFileInfo(path).isFile()) {
        m_error = QStringLiteral("文件不存在");
        return false;
    }
    // A Jet 3 file keeps its texts, and the names of its tables and columns, in the code page of the machine
    // that wrote it; for an office here that is GBK. GB18030 reads every GBK byte pair the same.
    if (qEnvironmentVariableIsEmpty("MDB_JET3_CHARSET"))
        qputenv("MDB_JET3_CHARSET", "GB18030");
    MdbHandle *mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb) {
        m_error = QStringLiteral("不是Access数据库文件，或者文件已经损坏");
        return false;
    }
    m_mdb = mdb;
    // A catalogue that cannot be read closes the handle again, so a failed open leaves no handle
    // behind.
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        m_error = QStringLiteral("读不出数据库的表目录，文件可能已经损坏");
        close();
        return false;
    }
    // Only user tables are listed; the catalogue entries of other kinds and system tables are
    // skipped.
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            m_tables << QString::fromUtf8(entry->object_name);
    }
    return true;
}

void JetReader::close()
{
    if (m_mdb)
        mdb_close(handle(m_mdb));
    m_mdb = nullptr;
    m_tables.clear();
    // Page 0 stands for an empty cache, because longValueRow rejects page 0 and never loads it.
    m_longValuePage = 0;
    m_longValueBuffer.clear();
}

bool JetReader::isJet3() const
{
    return m_mdb && handle(m_mdb)->f->jet_version == MDB_VER_JET3;
}

namespace {

// Appends one UCS-2 code unit, or a surrogate pair starting at unit i, as UTF-8; returns the units taken.
inline int putUtf8(const unsigned char *units, qsizetype i, qsizetype count, unsigned char *out, qsizetype &n)
{
    // The unit is read little-endian. Below 0x80 it takes one byte and below 0x800 two. A high
    // surrogate followed by a low one takes four bytes for the combined code point: D83D DE00
    // gives 0x1F600, written F0 9F 98 80. Anything else takes three bytes.
    const char32_t u = units[2 * i] | (units[2 * i + 1] << 8);
    if (u < 0x80) {
        out[n++] = static_cast<unsigned char>(u);
        return 1;
    }
    if (u < 0x800) {
        out[n++] = static_cast<unsigned char>(0xc0 | (u >> 6));
        out[n++] = static_cast<unsigned char>(0x80 | (u & 0x3f));
        return 1;
    }
    // The pair is looked for only when another unit is within count, so the read never goes past
    // the run.
    if (u >= 0xd800 && u <= 0xdbff && i + 1 < count) {
        const char32_t low = units[2 * i + 2] | (units[2 * i + 3] << 8);
        if (low >= 0xdc00 && low <= 0xdfff) {
            const char32_t c = 0x10000 + ((u - 0xd800) << 10) + (low - 0xdc00);
            out[n++] = static_cast<unsigned char>(0xf0 | (c >> 18));
            out[n++] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3f));
            out[n++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3f));
            out[n++] = static_cast<unsigned char>(0x80 | (c & 0x3f));
            return 2;
        }
    }
    // A surrogate without its pair cannot be written as UTF-8; it becomes U+FFFD.
    const char32_t c = (u >= 0xd800 && u <= 0xdfff) ? 0xfffd : u;
    out[n++] = static_cast<unsigned char>(0xe0 | (c >> 12));
    out[n++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3f));
    out[n++] = static_cast<unsigned char>(0x80 | (c & 0x3f));
    return 1;
}

} // namespace

QByteArray JetReader::decodeJet4Text(const char *bytes, qsizetype size)
{
    // Straight to UTF-8: a code unit takes at most 3 bytes, and a byte of the compressed form at most 2.
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    // The output is bounded by size * 2 + 4: two input bytes give at most 3 output bytes, a 4-byte
    // surrogate pair gives 4, and one compressed byte gives at most 2.
    QByteArray text(size * 2 + 4, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(text.data());
    qsizetype n = 0;
    // An FF FE prefix marks the compressed form. Any other text is read as plain little-endian
    // UCS-2, and an odd last byte is dropped by size / 2.
    if (size >= 2 && b[0] == 0xff && b[1] == 0xfe) {
        // Compressed: one byte per character (its high byte 0) until a 0 byte switches to two-byte characters,
        // and the next 0 back again.
        qsizetype i = 2;
        while (i < size) {
            // A byte 0x80 or above stands for U+0080 to U+00FF and needs two UTF-8 bytes; for
            // example 0xE9 becomes C3 A9.
            while (i < size && b[i] != 0) {
                if (b[i] < 0x80) {
                    out[n++] = b[i];
                } else {
                    out[n++] = static_cast<unsigned char>(0xc0 | (b[i] >> 6));
                    out[n++] = static_cast<unsigned char>(0x80 | (b[i] & 0x3f));
                }
                ++i;
            }
            if (i >= size)
                break;
            qsizetype start = ++i; // the switch to two-byte characters
            // Steps two bytes at a time from the switch, so the zero high byte of a character such
            // as 41 00 is skipped. It stops at a 0 on an even distance from start, or when fewer
            // than two bytes remain.
            while (i + 1 < size && b[i] != 0)
                i += 2;
            // The two-byte run ends at a switch byte 0 that falls on a character boundary.
            const qsizetype count = (i - start) / 2;
            for (qsizetype u = 0; u < count;)
                u += putUtf8(b + start, u, count, out, n);
            // At most one byte is left after the two-byte run, so the text ends here.
            if (i + 1 >= size)
                break;
            ++i; // back to one byte per character
        }
    } else {
        const qsizetype count = size / 2;
        for (qsizetype u = 0; u < count;)
            u += putUtf8(b, u, count, out, n);
    }
    text.truncate(n);
    return text;
}

QByteArray JetReader::decodeText(const char *bytes, qsizetype size) const
{
    if (isJet3())
        return gbk::decode(QByteArray::fromRawData(bytes, size)).toUtf8();
    return decodeJet4Text(bytes, size);
}

bool JetReader::longValueRow(qint32 pageRow, const unsigned char **row, qsizetype *length)
{
    // Many memos share a long-value page; libmdb would read the page from the file again for each of them.
    MdbHandle *mdb = handle(m_mdb);
    // pageRow keeps the page number in its high 24 bits and the row number in its low 8; for
    // example 0x00012A03 is row 3 of page 0x12A.
    const auto page = static_cast<quint32>(pageRow) >> 8;
    const int number = pageRow & 0xff;
    const int pageSize = static_cast<int>(mdb->fmt->pg_size);
    if (page == 0)
        return false;
    // The cache holds one page, so consecutive memos on the same page read the file only once.
    if (page != m_longValuePage) {
        if (mdb_read_alt_pg(mdb, page) != pageSize)
            return false;
        m_longValueBuffer = QByteArray(reinterpret_cast<const char *>(mdb->alt_pg_buf), pageSize);
        m_longValuePage = page;
    }
    // The row offsets of a data page, as libmdb's mdb_find_row reads them.
    const auto *buffer = reinterpret_cast<const unsigned char *>(m_longValueBuffer.constData());
    const int offsets = mdb->fmt->row_count_offset;
    // The row count sits at row_count_offset, and row k's two-byte offset sits at row_count_offset
    // + 2 + 2k. The check rejects a row number beyond the count and an offset entry that would lie
    // past the page.
    if (number >= little<quint16>(buffer + offsets) || offsets + 4 + number * 2 > pageSize)
        return false;
    const int start = little<quint16>(buffer + offsets + 2 + number * 2) & kOffsetMask;
    // Each row ends where the row before it starts, and row 0 ends at the page end. On a 4096-byte
    // page with row 0 at 0x0F00 and row 1 at 0x0E80, row 1 is 128 bytes long.
    const int end = number == 0 ? pageSize : little<quint16>(buffer + offsets + number * 2) & kOffsetMask;
    // The pointer handed back points into m_longValueBuffer and stays valid only until a different
    // page is loaded.
    if (start > end || end > pageSize)
        return false;
    *row = buffer + start;
    *length = end - start;
    return true;
}

bool JetReader::readMemo(int start, int size, QByteArray &out)
{
    MdbHandle *mdb = handle(m_mdb);
    out.clear();
    // A field shorter than the header is taken as an empty memo and counts as success.
    if (size < kMemoOverhead)
        return true;
    const unsigned char *header = mdb->pg_buf + start;
    const quint32 length = little<quint32>(header);
    qint32 pageRow = little<qint32>(header + 4);
    // Bit 31 of the length marks an inline memo: its size - 12 bytes follow the header, and
    // pageRow is not used.
    if (length & 0x80000000u) {
        // Kept in the row itself.
        out = QByteArray(reinterpret_cast<const char *>(header + kMemoOverhead), size - kMemoOverhead);
        return true;
    }
    const unsigned char *row = nullptr;
    qsizetype rowLength = 0;
    // Bit 30 marks a memo held whole in a single long-value row; its length bits are not checked
    // against the row.
    if (length & 0x40000000u) {
        // One row of one long-value page.
        if (!longValueRow(pageRow, &row, &rowLength))
            return false;
        out = QByteArray(reinterpret_cast<const char *>(row), rowLength);
        return true;
    }
    // With neither flag set, the top byte must be 0, and the low 24 bits give the total length;
    // for example 0x00001000 means 4096 bytes spread across a chain.
    if ((length & 0xff000000u) != 0)
        return false;
    // A chain of long-value pages, each row beginning with the page and row of the next.
    const quint32 total = length & 0x00ffffffu;
    out.reserve(total);
    int pages = 0;
    while (pageRow != 0) {
        // Each row holds a 4-byte link to the next row and rowLength - 4 data bytes. The loop
        // stops at a link of 0, gives up after 100000 rows so a looping chain cannot run forever,
        // and fails as soon as the bytes exceed the declared total.
        if (++pages > 100000 || !longValueRow(pageRow, &row, &rowLength) || rowLength < 4)
            return false;
        out.append(reinterpret_cast<const char *>(row + 4), rowLength - 4);
        if (static_cast<quint32>(out.size()) > total)
            return false;
        pageRow = little<qint32>(row);
    }
    // The chain must give exactly the declared total; a shorter one fails too.
    return static_cast<quint32>(out.size()) == total;
}

bool JetReader::readTable(const QString &tableName, QList<JetColumn> &columns, qint64 &declaredRows,
                          const std::function<bool(const QList<JetValue> &)> &row)
{
    m_error.clear();
    columns.clear();
    declaredRows = 0;
    if (!m_mdb) {
        m_error = QStringLiteral("数据库未打开");
        return false;
    }
    MdbHandle *mdb = handle(m_mdb);
    // The catalogue was read once at open; mdb_read_table_by_name would read it again for every table.
    const QByteArray name = tableName.toUtf8();
    MdbTableDef *table = nullptr;
    // The first table entry whose name matches the UTF-8 form of tableName is read.
    for (unsigned int i = 0; i < mdb->num_catalog && !table; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && name == entry->object_name)
            table = mdb_read_table(entry);
    }
    if (!table) {
        m_error = QStringLiteral("读不出表“%1”").arg(tableName);
        return false;
    }
    if (!mdb_read_columns(table)) {
        m_error = QStringLiteral("读不出表“%1”的列").arg(tableName);
        // The table definition is freed on this failure path as well as after the rows, so every
        // path that read it releases it.
        mdb_free_tabledef(table);
        return false;
    }
    const unsigned int count = table->num_cols;
    for (unsigned int i = 0; i < count; ++i) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        columns.append({QString::fromUtf8(col->name), col->col_type});
    }
    declaredRows = table->num_rows;

    const int pageSize = static_cast<int>(mdb->fmt->pg_size);
    // fields and values are allocated once and reused for every row; each value is reset before it
    // is filled.
    QList<MdbField> fields(count);
    QList<JetValue> values(count);
    QByteArray memo;
    bool ok = true;
    mdb_rewind_table(table);
    while (ok && mdb_fetch_row(table)) {
        // mdb_fetch_row leaves the row's page in pg_buf; the row is cracked again here to see its null mask and
        // the bytes of each value.
        int rowStart = 0;
        size_t rowSize = 0;
        // cur_row - 1 is taken as the index of the row that mdb_fetch_row just returned on its
        // page.
        if (mdb_find_row(mdb, static_cast<int>(table->cur_row) - 1, &rowStart, &rowSize) != 0
            || mdb_crack_row(table, rowStart & kOffsetMask, rowSize, fields.data()) < 0) {
            m_error = QStringLiteral("表“%1”有一行读不出，文件可能已经损坏").arg(tableName);
            ok = false;
            break;
        }
        for (unsigned int f = 0; f < count && ok; ++f) {
            const MdbField &field = fields.at(f);
            // A field with a column number outside the table is skipped and does not stop the
            // read.
            if (field.colnum < 0 || field.colnum >= static_cast<int>(count))
                continue;
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, field.colnum));
            JetValue &v = values[field.colnum];
            v = JetValue();
            // This is tested before is_null because, for a yes/no column, the null bit is the
            // value itself.
            if (col->col_type == MDB_BOOL) {
                // A yes/no value lives in the null mask itself: a set bit is yes.
                v.kind = JetValue::Kind::Boolean;
                v.integer = field.is_null ? 0 : 1;
                continue;
            }
            if (field.is_null)
                continue;
            // Checked before any bytes are read, so a damaged offset or size cannot lead past the
            // page buffer.
            if (field.start < 0 || field.siz < 0 || field.start + field.siz > pageSize) {
                m_error = QStringLiteral("表“%1”的列“%2”有一个值越出了数据页，文件可能已经损坏")
                                  .arg(tableName, QString::fromUtf8(col->name));
                ok = false;
                break;
            }
            const unsigned char *at = mdb->pg_buf + field.start;
            // A value too short for its type is left with the default kind, empty, instead of
            // being read past its bytes.
            const auto fits = [&](int bytes) {
                return field.siz >= bytes;
            };
            switch (col->col_type) {
            case MDB_BYTE:
                if (fits(1)) {
                    v.kind = JetValue::Kind::Integer;
                    v.integer = at[0];
                }
                break;
            case MDB_INT:
                if (fits(2)) {
                    v.kind = JetValue::Kind::Integer;
                    v.integer = little<qint16>(at);
                }
                break;
            case MDB_LONGINT:
            case MDB_COMPLEX:
                if (fits(4)) {
                    v.kind = JetValue::Kind::Integer;
                    v.integer = little<qint32>(at);
                }
                break;
            case MDB_MONEY:
                if (fits(8)) {
                    v.kind = JetValue::Kind::Real;
                    // Money is a 64-bit integer in ten-thousandths; for example a raw 123450
                    // becomes 12.345.
                    v.real = static_cast<double>(little<qint64>(at)) / 10000.0;
                }
                break;
            case MDB_FLOAT:
                if (fits(4)) {
                    v.kind = JetValue::Kind::Real;
                    v.real = littleFloat(at);
                }
                break;
            case MDB_DOUBLE:
                if (fits(8)) {
                    v.kind = JetValue::Kind::Real;
                    v.real = littleDouble(at);
                }
                break;
            case MDB_DATETIME:
                if (fits(8)) {
                    v.kind = JetValue::Kind::DateTime;
                    // A date is kept as the stored double, with no conversion here.
                    v.real = littleDouble(at);
                }
                break;
            case MDB_NUMERIC: {
                // The library formats the value as text with the column's scale and precision; the
                // text is parsed back into a double and freed with g_free.
                char *text = mdb_numeric_to_string(mdb, field.start, col->col_scale, col->col_prec);
                v.kind = JetValue::Kind::Real;
                v.real = QByteArray(text).toDouble();
                g_free(text);
                break;
            }
            case MDB_TEXT:
                v.kind = JetValue::Kind::Text;
                v.text = decodeText(reinterpret_cast<const char *>(at), field.siz);
                break;
            case MDB_MEMO:
                if (!readMemo(field.start, field.siz, memo)) {
                    m_error = QStringLiteral("表“%1”的备注列“%2”读不出，文件可能已经损坏")
                                      .arg(tableName, QString::fromUtf8(col->name));
                    ok = false;
                    // This break leaves only the switch; ok being false then ends the field loop
                    // and the row loop.
                    break;
                }
                v.kind = JetValue::Kind::Text;
                v.text = decodeText(memo.constData(), memo.size());
                break;
            default:
                v.kind = JetValue::Kind::Binary;
                // Other types are passed on as hexadecimal text of their raw bytes.
                v.text = QByteArray(reinterpret_cast<const char *>(at), field.siz).toHex();
                break;
            }
        }
        // A callback that returns false stops the read without an error, so ok stays true.
        if (ok && !row(values))
            break;
    }
    mdb_free_tabledef(table);
    return ok;
}
