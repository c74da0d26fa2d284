/*
 * Builds the tab-separated GBK text of the fallback table in two layouts. In the grid, every cell
 * is followed by a TAB, each row ends with CR LF, and an empty row then the notice close the file.
 * In the list, TABs only separate cells and the notice follows the last line directly. gridBytes
 * and writeGrid share gridLine and gridEnd, so the in-memory and streamed forms produce the same
 * text. Both layouts turn TAB, CR and LF inside a cell into spaces, and gbk::encode turns the text
 * into bytes last.
 */
#include "platform/FallbackTableFile.h"

#include "platform/Gbk.h"
#include "platform/WholeFile.h"

namespace FallbackTableFile {

namespace {

QString cellText(QString text)
{
    // Replaced in place, so the cell keeps its length: "a\tb\n" becomes "a b ".
    for (QChar &c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

QString gridLine(const QStringList &row)
{
    QString text;
    for (const QString &cell : row) {
        text += cellText(cell);
        // The TAB follows every cell, the last one too: cells "a" and "b" give "a\tb\t\r\n".
        text += u'\t';
    }
    text += QStringLiteral("\r\n");
    return text;
}

QString gridEnd()
{
    // This CR LF, after the last row's own line end, leaves one empty row before the notice.
    return QStringLiteral("\r\n") + noticeText();
}

} // namespace

QString noticeText()
{
    return QStringLiteral("友情提示：本表是非标准excel表，请在修改后，选择'另存为...',保存为excel表格类型文件");
}

QByteArray gridBytes(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows)
        text += gridLine(row);
    text += gridEnd();
    return gbk::encode(text);
}

bool writeGrid(const QString &path, int rows, const std::function<QStringList(int row)> &row, QString *error)
{
    WholeFileWriter file(path);
    // Once the writer reports a failure, row is no longer called for the remaining rows.
    for (int r = 0; r < rows && !file.failed(); ++r)
        file.write(gbk::encode(gridLine(row(r))));
    const bool written = file.write(gbk::encode(gridEnd())) && file.commit();
    // Whenever a pointer is given, it receives the writer's errorString, whatever the outcome.
    if (error)
        *error = file.errorString();
    return written;
}

QByteArray listBytes(const QList<QStringList> &lines)
{
    QString text;
    for (const QStringList &line : lines)
        appendListLine(text, std::span<const QString>(line.constData(), static_cast<std::size_t>(line.size())));
    text += noticeText();
    return gbk::encode(text);
}

void appendListLine(QString &text, std::span<const QString> cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            text += u'\t';
        // Only the characters of this cell are scanned, so the TAB placed before it survives.
        const qsizetype start = text.size();
        text += cells[i];
        for (qsizetype c = start; c < text.size(); ++c) {
            const QChar ch = text.at(c);
            if (ch == u'\t' || ch == u'\r' || ch == u'\n')
                text[c] = u' ';
        }
    }
    text += QStringLiteral("\r\n");
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    return writeWholeFile(path, bytes, error);
}

} // namespace FallbackTableFile
