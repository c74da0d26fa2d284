/*
 * Writes an .xlsx through libxlsxwriter into a private ".part" file beside a name reserved in the
 * output folder. Every write goes through check and fail, which keep the first error; after it,
 * every further call returns false. In streaming mode the header bytes are kept, so that
 * nextDataRow can repeat them on a new sheet once a sheet holds m_maxDataRows rows. finish checks
 * each sheet's temporary file and closes the workbook, then reads the package back and renames the
 * ".part" file onto the reserved name. The destructor removes whatever a run without a successful
 * finish left behind.
 */
#include "platform/SpreadsheetWriter.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <xlsxwriter.h>

#include "platform/OutputFolder.h"
#include "platform/XmlText.h"
#include "platform/ZipPackage.h"

namespace {

// "a1", "P21", "AA3" → row and column from 0; false for anything else.
bool parseAddress(const QString &address, int *row, int *column)
{
    qint64 c = 0;
    qint64 r = 0;
    qsizetype i = 0;
    // isLetter also accepts letters of other scripts, so the code below 128 keeps the column to
    // A–Z and a–z.
    for (; i < address.size() && address.at(i).isLetter() && address.at(i).unicode() < 128; ++i) {
        // Letters count as digits 1 to 26, with no zero. Example "AA3": A gives 1, then 1·26+1 =
        // 27, so column 26; the row 3 becomes 2.
        c = c * 26 + (address.at(i).toUpper().unicode() - u'A' + 1);
        // Stopping as soon as the count passes the library's limit keeps c small however many
        // letters follow.
        if (c > LXW_COL_MAX)
            return false;
    }
    const qsizetype digits = i;
    for (; i < address.size() && address.at(i) >= u'0' && address.at(i) <= u'9'; ++i) {
        r = r * 10 + (address.at(i).unicode() - u'0');
        if (r > LXW_ROW_MAX)
            return false;
    }
    // The checks reject, in turn: no letters, a row of 0, trailing characters, no digits, and a
    // leading zero as in "A01". at(digits) is only reached once i != digits has shown that a digit
    // is there.
    if (c == 0 || r == 0 || i != address.size() || i == digits || address.at(digits) == u'0')
        return false;
    *row = static_cast<int>(r - 1);
    *column = static_cast<int>(c - 1);
    return true;
}

QByteArray cellText(const QString &text)
{
    return xmltext::withoutForbiddenCharacters(text).toUtf8();
}

// In constant memory libxlsxwriter keeps a sheet's rows in a temporary file whose failed writes it never reports.
bool rowsLost(lxw_worksheet *sheet)
{
    // fflush pushes the buffered rows out now, so a full disk shows up before the workbook is
    // closed; ferror catches a write that had already failed. Outside constant memory there is no
    // such file, and nothing counts as lost.
    return sheet->optimize_tmpfile
           && (std::fflush(sheet->optimize_tmpfile) != 0 || std::ferror(sheet->optimize_tmpfile));
}

} // namespace

SpreadsheetWriter::SpreadsheetWriter(const QString &outputDir, const QString &baseName, const QDateTime &time,
                                     Mode mode)
    : m_mode(mode)
{
    const OutputFolder folder(outputDir);
    // On failure reserve leaves m_path empty and the reason in m_error; m_workbook then stays
    // null, and every later call fails.
    m_path = folder.reserve(baseName, time, QStringLiteral("xlsx"), &m_error);
    if (m_path.isEmpty())
        return;
    // The workbook is written under a name of its own and takes the reserved name only once it has been checked.
    m_workPath = m_path + QStringLiteral(".part");
    QFile work(m_workPath);
    // NewOnly refuses a ".part" file that is already there, and the owner-only permissions hold
    // before libxlsxwriter writes a byte.
    if (!work.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !work.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        fail(QStringLiteral("cannot create %1: %2").arg(m_workPath, work.errorString()));
        // Cleared so that the destructor does not remove a ".part" file this writer did not
        // create.
        m_workPath.clear();
        return;
    }
    work.close();
    // libxlsxwriter's own temporary files go to the private folder as well.
    m_tmpdir = QFile::encodeName(outputDir);
    lxw_workbook_options options{};
    options.constant_memory = mode == Mode::Streaming ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = m_tmpdir.data();
    m_workbook = workbook_new_opt(QFile::encodeName(m_workPath).constData(), &options);
    if (!m_workbook) {
        fail(QStringLiteral("cannot create the workbook %1").arg(m_path));
        return;
    }
    startSheet();
}

SpreadsheetWriter::~SpreadsheetWriter()
{
    // m_workbook is still set only when finish did not reach workbook_close, which frees the
    // workbook itself.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
    // m_workPath is empty once the rename succeeded, so a finished workbook is never removed here.
    if (!m_workPath.isEmpty())
        QFile::remove(m_workPath);
    if (!m_finished && !m_path.isEmpty())
        QFile::remove(m_path);
}

bool SpreadsheetWriter::fail(const QString &error)
{
    // The first error wins: later failures caused by it do not hide the reason. The return is
    // always false, so callers can write return fail(…).
    if (m_error.isEmpty())
        m_error = error;
    return false;
}

bool SpreadsheetWriter::check(int result, int row, int column)
{
    if (result == LXW_NO_ERROR)
        return true;
    // The message gives the column and the row counted from 1, then the library's text for the
    // error code.
    return fail(QStringLiteral("cell %1%2: %3")
                        .arg(QString::number(column + 1), QString::number(row + 1),
                             QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(result)))));
}

bool SpreadsheetWriter::startSheet()
{
    // With no name given, libxlsxwriter numbers the sheets itself. finish relies on this when it
    // expects xl/worksheets/sheet1.xml to sheetN.xml.
    m_sheet = workbook_add_worksheet(m_workbook, nullptr);
    if (!m_sheet)
        return fail(QStringLiteral("cannot add sheet %1").arg(m_sheets + 1));
    m_allSheets.push_back(m_sheet);
    ++m_sheets;
    // Each sheet counts its own data rows from 0; row 0 is left for the header.
    m_dataRows = 0;
    return true;
}

bool SpreadsheetWriter::writeCell(const QString &address, const QString &text)
{
    int row = 0;
    int column = 0;
    if (!parseAddress(address, &row, &column))
        return fail(QStringLiteral("not a cell address: %1").arg(address));
    return writeCell(row, column, text);
}

bool SpreadsheetWriter::writeCell(int row, int column, const QString &text)
{
    if (!m_error.isEmpty() || !m_sheet)
        return false;
    if (m_mode != Mode::Cells)
        return fail(QStringLiteral("cells are written by address only in cells mode"));
    return check(worksheet_write_string(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                        cellText(text).constData(), nullptr),
                 row, column);
}

bool SpreadsheetWriter::writeHeaderRow()
{
    // An empty header writes nothing, and the data rows still start at sheet row 1.
    for (qsizetype column = 0; column < m_header.size(); ++column) {
        if (!check(worksheet_write_string(m_sheet, 0, static_cast<lxw_col_t>(column), m_header.at(column).constData(),
                                          nullptr),
                   0, static_cast<int>(column)))
            return false;
    }
    return true;
}

bool SpreadsheetWriter::writeHeader(const QStringList &names)
{
    if (!m_error.isEmpty() || !m_sheet)
        return false;
    // The header is refused once a data row exists or a second sheet was started, so every sheet
    // gets the same header in row 0.
    if (m_mode != Mode::Streaming || m_dataRows > 0 || m_sheets > 1)
        return fail(QStringLiteral("the header goes first, in streaming mode"));
    m_header.clear();
    for (const QString &name : names)
        m_header << cellText(name);
    return writeHeaderRow();
}

bool SpreadsheetWriter::nextDataRow()
{
    if (!m_error.isEmpty() || !m_sheet)
        return false;
    if (m_mode != Mode::Streaming)
        return fail(QStringLiteral("rows are appended only in streaming mode"));
    // Looking at the error flag before each row ends the export at the row where the disk filled
    // up, not only at finish.
    if (std::ferror(m_sheet->optimize_tmpfile))
        return failedRows();
    // Example with setMaxDataRowsPerSheet(2): the third row opens sheet 2, repeats the header
    // there and becomes that sheet's row 1.
    if (m_dataRows == m_maxDataRows) {
        if (!startSheet() || !writeHeaderRow())
            return false;
    }
    // After the increment, m_dataRows is also the sheet row of the new row, since the header holds
    // row 0.
    ++m_dataRows;
    return true;
}

bool SpreadsheetWriter::appendRow(const QStringList &cells)
{
    if (!nextDataRow())
        return false;
    for (qsizetype column = 0; column < cells.size(); ++column) {
        if (!check(worksheet_write_string(m_sheet, static_cast<lxw_row_t>(m_dataRows), static_cast<lxw_col_t>(column),
                                          cellText(cells.at(column)).constData(), nullptr),
                   m_dataRows, static_cast<int>(column)))
            return false;
    }
    return true;
}

bool SpreadsheetWriter::appendRow(const QList<QByteArray> &utf8Cells)
{
    if (!nextDataRow())
        return false;
    for (qsizetype column = 0; column < utf8Cells.size(); ++column) {
        const QByteArray &cell = utf8Cells.at(column);
        // Only a text with a control character needs the way round through QString.
        bool plain = true;
        // Bytes of 0x80 and above count as plain, so multi-byte UTF-8 text is passed on without
        // being decoded.
        for (const char c : cell)
            plain &= static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r';
        QByteArray cleaned;
        // cleaned is built only for a cell with a control character; every other cell is handed to
        // the library as it came.
        if (!plain)
            cleaned = cellText(QString::fromUtf8(cell));
        if (!check(worksheet_write_string(m_sheet, static_cast<lxw_row_t>(m_dataRows), static_cast<lxw_col_t>(column),
                                          (plain ? cell : cleaned).constData(), nullptr),
                   m_dataRows, static_cast<int>(column)))
            return false;
    }
    return true;
}

bool SpreadsheetWriter::failedRows()
{
    return fail(QStringLiteral("cannot write the rows of %1 to the temporary file").arg(m_path));
}

bool SpreadsheetWriter::finish()
{
    if (!m_workbook)
        return fail(QStringLiteral("the workbook was not created"));
    if (!m_error.isEmpty())
        return false;
    // Every sheet is checked, not just the last one, because workbook_close would otherwise
    // assemble the package from rows that never reached the disk.
    for (lxw_worksheet *sheet : m_allSheets) {
        if (rowsLost(sheet))
            return failedRows();
    }
    const lxw_error result = workbook_close(m_workbook);
    m_workbook = nullptr; // closed and freed, whatever the result
    if (result != LXW_NO_ERROR)
        return fail(QStringLiteral("cannot write %1: %2").arg(m_path, QString::fromUtf8(lxw_strerror(result))));
    // The library does not see every failed write either (its last row, the parts it assembles in temporary
    // files), so the workbook is read back before it is handed on.
    QStringList parts{QStringLiteral("[Content_Types].xml"), QStringLiteral("_rels/.rels"),
                      QStringLiteral("xl/workbook.xml")};
    // One worksheet part per sheet started, matching the numbering libxlsxwriter gave them.
    for (int sheet = 1; sheet <= m_sheets; ++sheet)
        parts << QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet);
    QString problem;
    if (!checkWrittenPackage(m_workPath, parts, &problem))
        return fail(problem);
    // The permissions are set again on the finished file before it takes the reserved name.
    if (!QFile::setPermissions(m_workPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(QStringLiteral("cannot restrict %1 to its owner").arg(m_workPath));
    // On POSIX, std::rename replaces a file already at m_path in one step, so the reserved name
    // never shows a half-written workbook.
    if (std::rename(QFile::encodeName(m_workPath).constData(), QFile::encodeName(m_path).constData()) != 0)
        return fail(
                QStringLiteral("cannot rename %1: %2").arg(m_workPath, QString::fromLocal8Bit(std::strerror(errno))));
    // With m_workPath cleared and m_finished set, the destructor leaves the finished file in
    // place.
    m_workPath.clear();
    m_finished = true;
    return true;
}
