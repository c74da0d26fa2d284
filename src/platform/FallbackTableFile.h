#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

// The tab-separated text file with the extension ".xls" that stands in for a workbook when no spreadsheet
// application is there: GBK (GB18030) text without a byte-order mark, which a spreadsheet application opens
// as a table and the user saves again as a real workbook.
namespace FallbackTableFile {

// "友情提示：本表是非标准excel表，请在修改后，选择'另存为...',保存为excel表格类型文件"
QString noticeText();

// The grid file: every row, the header row first, as its cells each followed by a TAB, then CR LF; after the
// last row one more CR LF, then the notice without a line end. A TAB, CR or LF inside a cell becomes a space,
// so that it cannot shift the columns or split the row.
QByteArray gridBytes(const QList<QStringList> &rows);

// Writes the grid file of rows 0 … rows − 1 straight to the file, a row at a time, so that a long list is never
// held as one text: the same bytes as gridBytes, written whole or not at all (WholeFileWriter). False with error
// when any write fails.
bool writeGrid(const QString &path, int rows, const std::function<QStringList(int row)> &row, QString *error = nullptr);

// The list file of the expiry check: the cells of a line joined by TABs, each line ended by CR LF, the notice
// straight after the last line.
QByteArray listBytes(const QList<QStringList> &lines);
// Appends one line of the list file to text, a TAB, CR or LF inside a cell made a space.
void appendListLine(QString &text, std::span<const QString> cells);

// Writes the bytes as a whole file, so that a failed write leaves the file as it was; false with error.
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace FallbackTableFile
