#pragma once

#include <map>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reading back what the program produced: through LibreOffice, as the office's own applications would, and
// through the package's XML, for what LibreOffice does not show (styles, sheets, content types).
namespace officeReading {

// Converts the files with soffice --headless into outDir, with a profile of its own for this run; each output
// is <outDir>/<base name>.<extension of format>. False with the log when soffice is missing or fails.
bool convert(const QStringList &files, const QString &format, const QString &outDir, QString *log);

// The text LibreOffice Writer reads from a document (UTF-8); nothing when it cannot convert it.
std::optional<QString> documentText(const QString &path);
// The same for several documents with one LibreOffice start, in the order given.
std::optional<QStringList> documentTexts(const QStringList &paths);

// The first sheet of a workbook as LibreOffice Calc reads it, row by row, as CSV cells (UTF-8).
std::optional<QList<QStringList>> sheetCells(const QString &path);

// One part of a package read as XML text; empty when missing.
QByteArray part(const QByteArray &package, const QString &name);

struct Cell
{
    QString text;  // inline, shared or value text
    QString type;  // the t attribute
    QString style; // the s attribute
};
// The cells of one worksheet part by address ("A4"), with shared strings resolved through sharedStrings.
std::map<QString, Cell> worksheetCells(const QByteArray &sheetXml, const QByteArray &sharedStringsXml = {});

} // namespace officeReading
