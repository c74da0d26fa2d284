#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Fills a template workbook (.xltx, or an .xlsx used as one) into a new workbook (.xlsx). The titles, headers,
// styles, column widths and the office's own formulas of the template stay; the rows are written into its first
// sheet.
namespace xlsx {

struct TemplateRows
{
    // rows[i][j] goes to the cell in column j (0 is A) of sheet row firstRow + i.
    QList<QStringList> rows;
    int firstRow = 4;
    // Columns whose texts are written as numbers when they read as one; every other cell is text, so that
    // licence numbers and telephone numbers with a leading zero stay as they are.
    QSet<int> numberColumns;
};

// The bytes of the filled workbook. Cells keep the template's style; a cell the template lacks takes the style
// of its column in the template's first data row, else the row's or the column's style. The workbook is marked
// a workbook instead of a template and is fully recalculated when opened. Nothing when the bytes are not a
// workbook (error says why).
std::optional<QByteArray> fillTemplate(const QByteArray &templateBytes, const TemplateRows &data,
                                       QString *error = nullptr);

// A workbook marked as a template, for an office's old template converted by LibreOffice into an .xlsx.
std::optional<QByteArray> markAsTemplate(const QByteArray &workbookBytes, QString *error = nullptr);

// "A" for 0, "Z" for 25, "AA" for 26.
QString columnName(int column);

} // namespace xlsx
