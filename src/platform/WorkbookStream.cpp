/*
 * Builds an .xlsx package by streaming. The constructor reserves the final name, opens a ZipStream
 * on a ".part" file beside it and starts the first sheet. Each row is escaped straight into m_xml,
 * a byte buffer that goes to the current zip part once it passes kXmlPiece, so memory depends on
 * the width of a row rather than the number of rows. nextRow closes a full sheet and opens the
 * next, which begins with the saved header. finish() closes the last sheet, adds the workbook,
 * relationships, styles and content types sized to the sheet count, checks the written file, and
 * only then renames it. Errors are sticky: fail() keeps the first message, and the writing calls
 * refuse to go on once one is set.
 */
#include "platform/WorkbookStream.h"

#include <QFile>

#include <array>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/OutputFolder.h"
#include "platform/XmlText.h"
#include "platform/ZipPackage.h"

namespace {

// The sheet's text goes to the compression in pieces of this size.
constexpr qsizetype kXmlPiece = 256 * 1024;

// A sheet is written as kSheetStart, then sheetViews and sheetFormatPr, then the rows inside
// sheetData, then kSheetEnd, which also closes sheetData. startSheet puts the opening sheetData
// tag.
constexpr char kSheetStart[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                               "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
constexpr char kSheetEnd[] = "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
                             "header=\"0.3\" footer=\"0.3\"/></worksheet>";

// A minimal stylesheet with a single cell format at index 0, which every cell uses because no
// written cell carries an s attribute.
constexpr char kStyles[]
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
          "<fonts count=\"1\"><font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/><family val=\"2\"/>"
          "</font></fonts>"
          "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
          "patternType=\"gray125\"/></fill></fills>"
          "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
          "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
          "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
          "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
          "<dxfs count=\"0\"/><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
          "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>";

// Points the package at xl/workbook.xml, which finish() adds.
constexpr char kRootRelationships[]
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"xl/workbook.xml\"/></Relationships>";

// Sheets are numbered from 1, so sheetName(2) is "xl/worksheets/sheet2.xml". contentTypes,
// workbook and workbookRelationships list the same names for 1 up to the sheet count.
QByteArray sheetName(int sheet)
{
    return "xl/worksheets/sheet" + QByteArray::number(sheet) + ".xml";
}

QByteArray contentTypes(int sheets)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"rels\" "
                     "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                     "<Override PartName=\"/xl/workbook.xml\" "
                     "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                     "<Override PartName=\"/xl/styles.xml\" "
                     "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    // There is one Override per sheet, so the count passed in must be the number of sheet parts
    // actually written.
    for (int sheet = 1; sheet <= sheets; ++sheet)
        xml += "<Override PartName=\"/" + sheetName(sheet)
               + "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    return xml + "</Types>";
}

QByteArray workbook(int sheets)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                     "<bookViews><workbookView xWindow=\"240\" yWindow=\"15\" windowWidth=\"16095\" "
                     "windowHeight=\"9660\"/></bookViews><sheets>";
    // Sheet n gets sheetId n and r:id "rIdn", which workbookRelationships assigns to
    // worksheets/sheetn.xml.
    for (int sheet = 1; sheet <= sheets; ++sheet)
        xml += "<sheet name=\"Sheet" + QByteArray::number(sheet) + "\" sheetId=\"" + QByteArray::number(sheet)
               + "\" r:id=\"rId" + QByteArray::number(sheet) + "\"/>";
    return xml + "</sheets><calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>";
}

QByteArray workbookRelationships(int sheets)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int sheet = 1; sheet <= sheets; ++sheet)
        xml += "<Relationship Id=\"rId" + QByteArray::number(sheet)
               + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                 "Target=\"worksheets/sheet"
               + QByteArray::number(sheet) + ".xml\"/>";
    // The styles relationship takes the first Id after the sheets: with 3 sheets it is rId4, so it
    // never collides with a sheet's Id.
    xml += "<Relationship Id=\"rId" + QByteArray::number(sheets + 1)
           + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
             "Target=\"styles.xml\"/>";
    return xml + "</Relationships>";
}

// What a byte of a cell's UTF-8 text asks for on its way into the sheet.
enum ByteClass : unsigned char { Copy, Escape, Forbidden, Lead2, Lead3, Lead4 };

// Built at compile time into kByteClasses, so escaped() classifies each byte with one lookup.
// Control bytes other than tab, newline and carriage return are forbidden. Lead bytes are classed
// by the length of the sequence they start, and only escaped() checks the bytes that follow. Bytes
// from 0xF5 up would start a code point beyond U+10FFFF.
constexpr std::array<unsigned char, 256> byteClasses()
{
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        if (c < 0x20)
            classes[c] = (c == '\t' || c == '\n' || c == '\r') ? Copy : Forbidden;
        else if (c == '<' || c == '>' || c == '&')
            classes[c] = Escape;
        else if (c < 0x80)
            classes[c] = Copy;
        else if (c < 0xC2)
            classes[c] = Forbidden; // a continuation byte out of place, or an overlong form
        else if (c < 0xE0)
            classes[c] = Lead2;
        else if (c < 0xF0)
            classes[c] = Lead3;
        else if (c < 0xF5)
            classes[c] = Lead4;
        else
            classes[c] = Forbidden;
    }
    return classes;
}

constexpr std::array<unsigned char, 256> kByteClasses = byteClasses();

// Continuation bytes have the form 10xxxxxx.
bool continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The whitespace that calls for xml:space="preserve" when it stands at either end of a text.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Converts a 0-based column to bijective base-26 letters: 0 gives A, 25 gives Z and 26 gives AA.
// Tracing 26: c = 27 puts 'A' + 0 last, then c = 1 puts another A before it.
QByteArray columnLetters(int column)
{
    QByteArray letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(static_cast<char>('A' + (c - 1) % 26));
    return letters;
}

// Characters, not bytes: what a spreadsheet application counts against a cell's limit.
qsizetype characters(QByteArrayView utf8)
{
    // Every byte that is not a continuation byte starts a sequence, so each UTF-8 character counts
    // once. A text of 20 CJK characters is 60 bytes but counts 20 here.
    qsizetype count = 0;
    for (const char c : utf8)
        count += !continuation(static_cast<unsigned char>(c));
    return count;
}

} // namespace

// On a failure the object keeps m_error, and m_path or m_workPath stays empty; finish() reports
// either case.
WorkbookStream::WorkbookStream(const QString &outputDir, const QString &baseName, const QDateTime &time)
    : m_time(time)
{
    const OutputFolder folder(outputDir);
    m_path = folder.reserve(baseName, time, QStringLiteral("xlsx"), &m_error);
    if (m_path.isEmpty())
        return;
    m_workPath = m_path + QStringLiteral(".part");
    if (!m_zip.create(m_workPath, time)) {
        fail(m_zip.error());
        m_workPath.clear(); // nothing of ours is there
        return;
    }
    // The buffer starts at two pieces because writeRow flushes only once m_used reaches kXmlPiece,
    // so the row that crosses the mark usually fits without the buffer growing.
    m_xml.resize(kXmlPiece * 2);
    // A failure here lands in m_error through fail(), and the first call after the constructor
    // sees it.
    startSheet();
}

// The .part file is removed whenever it was not renamed, because finish() clears m_workPath only
// after the rename. The reserved name is removed unless finish() succeeded.
WorkbookStream::~WorkbookStream()
{
    if (!m_workPath.isEmpty())
        QFile::remove(m_workPath);
    if (!m_finished && !m_path.isEmpty())
        QFile::remove(m_path);
}

// Returns false so that callers can write "return fail(...)". A later error never replaces the
// first one.
bool WorkbookStream::fail(const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
    return false;
}

// Grows to exactly what is needed and never shrinks, so the buffer stops reallocating after the
// largest row. Pointers into m_xml are invalid after any call that may grow it.
void WorkbookStream::reserve(qsizetype bytes)
{
    if (m_used + bytes > static_cast<qsizetype>(m_xml.size()))
        m_xml.resize(static_cast<size_t>(m_used + bytes));
}

// Appends at m_used; bytes past m_used mean nothing.
void WorkbookStream::put(QByteArrayView text)
{
    reserve(text.size());
    std::memcpy(m_xml.data() + m_used, text.data(), static_cast<size_t>(text.size()));
    m_used += text.size();
}

// m_used is reset even when the write fails, since the error is sticky and nothing more is
// written.
bool WorkbookStream::flushXml()
{
    const bool written = m_zip.write(m_xml.data(), m_used);
    m_used = 0;
    return written || fail(m_zip.error());
}

// The zip part is begun before the counter moves, so m_sheets counts only sheets whose part was
// opened. Every sheet after the first repeats the header as row 1.
bool WorkbookStream::startSheet()
{
    if (!m_zip.beginPart(sheetName(m_sheets + 1)))
        return fail(m_zip.error());
    ++m_sheets;
    m_inSheet = true;
    m_dataRows = 0;
    put(kSheetStart);
    // The first sheet is the one shown when the workbook opens.
    put(m_sheets == 1 ? QByteArrayView("<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>")
                      : QByteArrayView("<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"));
    put("<sheetFormatPr defaultRowHeight=\"15\"/><sheetData>");
    if (m_sheets == 1)
        return true; // the header comes with writeHeader()
    // These are views over m_header, which lives as long as the stream, so they stay valid while
    // writeRow runs. With no header, row 1 of the new sheet is written empty.
    std::vector<QByteArrayView> header(m_header.begin(), m_header.end());
    return writeRow(header, 1);
}

// kSheetEnd closes sheetData, so a call must follow startSheet. The buffer is flushed so the part
// has the whole sheet before endPart closes it.
bool WorkbookStream::endSheet()
{
    m_inSheet = false;
    put(kSheetEnd);
    if (!flushXml())
        return false;
    return m_zip.endPart() || fail(m_zip.error());
}

// Allowed once only, before any data row, on the first sheet. The names are stored as UTF-8 so
// later sheets can repeat them without converting again; cell() still escapes them each time.
bool WorkbookStream::writeHeader(const QStringList &names)
{
    if (!m_error.isEmpty() || !m_inSheet)
        return false;
    if (m_dataRows > 0 || m_sheets > 1 || !m_header.empty())
        return fail(QStringLiteral("the header goes first"));
    for (const QString &name : names)
        m_header.push_back(xmltext::withoutForbiddenCharacters(name).toUtf8());
    std::vector<QByteArrayView> header(m_header.begin(), m_header.end());
    return writeRow(header, 1);
}

// With m_maxDataRows at 3, the fourth row closes sheet 1, opens sheet 2 with its header, and
// becomes that sheet's first data row at row 2.
bool WorkbookStream::nextRow()
{
    if (!m_error.isEmpty() || !m_inSheet)
        return false;
    if (m_dataRows == m_maxDataRows && (!endSheet() || !startSheet()))
        return false;
    // The data row count restarts at 0 in startSheet, so after this the first data row of a sheet
    // is 1 and sits at row 2.
    ++m_dataRows;
    return true;
}

bool WorkbookStream::appendRow(const QStringList &cells)
{
    if (!nextRow())
        return false;
    std::vector<QByteArray> utf8;
    utf8.reserve(static_cast<size_t>(cells.size()));
    for (const QString &text : cells) {
        // Lone surrogates would not survive the way to UTF-8; they are dropped, as every other character XML
        // cannot hold.
        bool plain = true;
        for (const QChar c : text)
            plain &= !c.isSurrogate();
        // Texts without surrogates take the direct toUtf8 path; escaped() still catches any
        // forbidden control character in them, and cell() then cleans the text.
        utf8.push_back(plain ? text.toUtf8() : xmltext::withoutForbiddenCharacters(text).toUtf8());
    }
    // The views point into utf8, which lives until writeRow returns.
    std::vector<QByteArrayView> views(utf8.begin(), utf8.end());
    // A row's number is one above the data row count because row 1 holds the header, whether or
    // not one was written.
    return writeRow(views, m_dataRows + 1);
}

bool WorkbookStream::appendRow(std::span<const QByteArrayView> utf8Cells)
{
    // Nothing is converted or cleaned up front; cell() cleans only a text that escaped() rejects.
    return nextRow() && writeRow(utf8Cells, m_dataRows + 1);
}

bool WorkbookStream::writeRow(std::span<const QByteArrayView> cells, int row)
{
    // The row number is formatted once and reused by every addressed cell in the row. Twelve chars
    // hold any int, so to_chars cannot run out of room.
    m_rowNumberLength
            = static_cast<int>(std::to_chars(m_rowNumber, m_rowNumber + sizeof m_rowNumber, row).ptr - m_rowNumber);
    put("<row r=\"");
    put(QByteArrayView(m_rowNumber, m_rowNumberLength));
    put("\">");
    // The gap flag restarts with each row, so a cell right after the row start carries no address.
    m_skipped = false;
    for (size_t column = 0; column < cells.size(); ++column) {
        if (!cell(cells[column], static_cast<int>(column), row))
            return false;
    }
    put("</row>");
    // The buffer is handed on only at the end of a row, and only once it holds at least a piece,
    // so every write except the last carries at least kXmlPiece bytes.
    return m_used < kXmlPiece || flushXml();
}

bool WorkbookStream::cell(QByteArrayView text, int column, int row)
{
    // An empty text writes no element and marks a gap, so the next written cell carries its
    // reference.
    if (text.isEmpty()) {
        m_skipped = true;
        return true;
    }
    // Bytes are checked before characters are counted: a text of no more than kMaxCellCharacters
    // bytes cannot have more characters than that.
    if (text.size() > kMaxCellCharacters && characters(text) > kMaxCellCharacters)
        return fail(QStringLiteral("cell %1%2: more than %3 characters")
                            .arg(QString::number(column + 1), QString::number(row))
                            .arg(kMaxCellCharacters));
    // A cell takes the column after the one before it; only one after an empty cell needs its address, which
    // keeps the sheet a fifth shorter and its compression that much faster.
    QByteArrayView reference;
    if (m_skipped) {
        // Column letters are computed once into m_columns, which grows only as far as the column
        // asked for.
        while (static_cast<size_t>(column) >= m_columns.size())
            m_columns.push_back(columnLetters(static_cast<int>(m_columns.size())));
        reference = m_columns[static_cast<size_t>(column)];
    }
    // start marks where the cell begins, so a rejected text is undone just by resetting m_used to
    // it.
    const qsizetype start = m_used;
    bool clean = true;
    if (!escaped(text, reference, &clean))
        return false;
    if (clean)
        return true;
    // A control character, a character XML cannot hold or bytes that are not UTF-8: dropped on the long way.
    m_used = start;
    // Cleaning goes through QString::fromUtf8, which turns bytes that are not valid UTF-8 into
    // replacement characters. When nothing is left, the cell counts as empty.
    const QByteArray cleaned = xmltext::withoutForbiddenCharacters(QString::fromUtf8(text)).toUtf8();
    if (cleaned.isEmpty()) {
        m_skipped = true;
        return true;
    }
    clean = true;
    // The cleaned text must pass on its first try; if escaped() still rejects it, the cell and its
    // row fail.
    return escaped(cleaned, reference, &clean) && clean;
}

// Writes the whole cell element at m_used through a raw pointer after one reserve, so the per-byte
// loop never checks capacity. On a byte it cannot accept it sets *clean to false and returns,
// leaving m_used unchanged so the caller can clean the text and retry. m_used moves only after the
// closing tags are written.
bool WorkbookStream::escaped(QByteArrayView text, QByteArrayView reference, bool *clean)
{
    // The markup, the reference, and the text at worst six times over (every byte an "&amp;"-like entity).
    reserve(64 + reference.size() + 5 * text.size() + text.size());
    char *out = m_xml.data() + m_used;
    const auto append = [&out](const char *s, size_t n) {
        std::memcpy(out, s, n);
        out += n;
    };
    // Takes string literals by array reference, so each length, less the terminating zero, is
    // known at compile time.
    const auto literal = [&append]<size_t N>(const char(&s)[N]) {
        append(s, N - 1);
    };
    // An empty reference means the cell follows on from the previous one and needs no r attribute.
    if (reference.isEmpty()) {
        literal("<c t=\"inlineStr\">");
    } else {
        literal("<c r=\"");
        append(reference.data(), static_cast<size_t>(reference.size()));
        append(m_rowNumber, static_cast<size_t>(m_rowNumberLength));
        literal("\" t=\"inlineStr\">");
    }
    // cell() passes only non-empty texts, so front() and back() always exist.
    if (isBlank(text.front()) || isBlank(text.back()))
        literal("<is><t xml:space=\"preserve\">");
    else
        literal("<is><t>");
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        // Copy and Escape bytes are ASCII. Each lead case checks that enough bytes remain and that
        // each following byte is a continuation byte, then copies the whole sequence.
        switch (kByteClasses[c]) {
        case Copy:
            *out++ = static_cast<char>(c);
            ++p;
            continue;
        case Escape:
            if (c == '<')
                literal("&lt;");
            else if (c == '>')
                literal("&gt;");
            else
                literal("&amp;");
            ++p;
            continue;
        case Lead2:
            if (end - p < 2 || !continuation(p[1]))
                break;
            append(reinterpret_cast<const char *>(p), 2);
            p += 2;
            continue;
        case Lead3:
            if (end - p < 3 || !continuation(p[1]) || !continuation(p[2]))
                break;
            if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0)) // overlong, or a surrogate
                break;
            if (c == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF)) // U+FFFE and U+FFFF
                break;
            append(reinterpret_cast<const char *>(p), 3);
            p += 3;
            continue;
        case Lead4:
            if (end - p < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3]))
                break;
            // F0 followed by a byte below 0x90 would be an overlong form, and F4 followed by 0x90
            // or more would lie beyond U+10FFFF.
            if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90))
                break;
            append(reinterpret_cast<const char *>(p), 4);
            p += 4;
            continue;
        // Forbidden bytes and every failed check above reach the lines after the switch, which
        // report the text as not clean.
        default:
            break;
        }
        *clean = false;
        return true;
    }
    literal("</t></is></c>");
    m_used = out - m_xml.data();
    return true;
}

bool WorkbookStream::finish()
{
    // A stream whose constructor failed is refused here, while an earlier error is left as it was.
    if (m_path.isEmpty() || m_workPath.isEmpty())
        return fail(QStringLiteral("the workbook was not created"));
    if (!m_error.isEmpty())
        return false;
    if (!m_inSheet || !endSheet())
        return fail(QStringLiteral("the workbook was not created"));
    // The small parts come after the sheets because they need the final sheet count.
    if (!m_zip.addPart("xl/workbook.xml", workbook(m_sheets))
        || !m_zip.addPart("xl/_rels/workbook.xml.rels", workbookRelationships(m_sheets))
        || !m_zip.addPart("xl/styles.xml", kStyles) || !m_zip.addPart("_rels/.rels", kRootRelationships)
        || !m_zip.addPart("[Content_Types].xml", contentTypes(m_sheets)) || !m_zip.finish())
        return fail(m_zip.error());
    // What reached the disk is read back before it is handed on.
    // The small parts are unpacked and checked whole; the sheets, by the checksum of their stored bytes (we
    // wrote their text ourselves, and unpacking a million rows again would cost a third of the export).
    QStringList parts{QStringLiteral("[Content_Types].xml"), QStringLiteral("_rels/.rels"),
                      QStringLiteral("xl/workbook.xml")};
    // Each sheet part's name is paired with the checksum the zip recorded while storing it, for
    // checkWrittenPackage to compare.
    std::map<QString, quint32> sheets;
    for (int sheet = 1; sheet <= m_sheets; ++sheet) {
        parts << QString::fromLatin1(sheetName(sheet));
        sheets[parts.constLast()] = m_zip.storedChecksum(sheetName(sheet));
    }
    QString problem;
    if (!checkWrittenPackage(m_workPath, parts, &problem, sheets))
        return fail(problem);
    // The .part file takes the reserved name. Until this succeeds m_workPath stays set, so the
    // destructor removes the .part file.
    if (std::rename(QFile::encodeName(m_workPath).constData(), QFile::encodeName(m_path).constData()) != 0)
        return fail(
                QStringLiteral("cannot rename %1: %2").arg(m_workPath, QString::fromLocal8Bit(std::strerror(errno))));
    // Together these keep the destructor from removing the finished workbook.
    m_workPath.clear();
    m_finished = true;
    return true;
}
