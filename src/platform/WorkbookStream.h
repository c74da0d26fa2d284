#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

#include "platform/ZipStream.h"

// A new workbook (.xlsx) written row by row straight into its package, for the export of every licence and of the
// lists: one pass from the rows to the deflated sheet, with memory that does not grow with the rows. Every cell is
// an inline text, so that long licence numbers and telephone numbers with a leading zero stay as they are; an
// empty text leaves its cell empty. A cell carries its address only after an empty one (the others follow on). A header row is repeated at the top of every sheet, and a sheet that is full
// (1,048,575 rows below the header) goes on in a new one.
//
// The workbook is written beside its name (".part") and takes the name only once it has been read back whole, so
// a failed or abandoned export never leaves a workbook under the name. After an error every call returns false.
//
//     WorkbookStream workbook(OutputFolder::standardPath(), QStringLiteral("发证数据"), clock.now());
//     workbook.writeHeader(names);
//     while (…)
//         workbook.appendRow(cells);
//     if (workbook.finish())
//         office.showDocument(workbook.path());
//     else
//         prompter.inform(… workbook.errorString() …);
class WorkbookStream
{
public:
    static constexpr int kMaxDataRowsPerSheet = 1048575;
    // What a cell can hold, in characters.
    static constexpr qsizetype kMaxCellCharacters = 32767;

    // The file is <outputDir>/<baseName>-<yyyyMMdd-HHmmss>-<unique>.xlsx.
    WorkbookStream(const QString &outputDir, const QString &baseName, const QDateTime &time);
    // Removes what was written unless finish() succeeded.
    ~WorkbookStream();
    WorkbookStream(const WorkbookStream &) = delete;
    WorkbookStream &operator=(const WorkbookStream &) = delete;

    // The header goes first, and again on top of every further sheet.
    bool writeHeader(const QStringList &names);
    bool appendRow(const QStringList &cells);
    // The same with texts already in UTF-8, as they come from the database.
    bool appendRow(std::span<const QByteArrayView> utf8Cells);

    // Ends the last sheet, writes the rest of the package, checks it and gives it its name. False with
    // errorString() when anything failed on the way.
    bool finish();

    const QString &path() const { return m_path; }
    const QString &errorString() const { return m_error; }
    int sheetCount() const { return m_sheets; }

    // For tests of the sheet overflow without a million rows.
    void setMaxDataRowsPerSheet(int rows) { m_maxDataRows = rows; }

private:
    bool fail(const QString &error);
    bool startSheet();
    bool endSheet();
    bool nextRow();
    bool writeRow(std::span<const QByteArrayView> cells, int row);
    bool cell(QByteArrayView text, int column, int row);
    bool escaped(QByteArrayView text, QByteArrayView reference, bool *clean);
    bool flushXml();
    void reserve(qsizetype bytes);
    void put(QByteArrayView text);

    QString m_path;
    QString m_workPath;
    QString m_error;
    QDateTime m_time;
    ZipStream m_zip;
    std::vector<char> m_xml; // the sheet's text on its way to the package
    qsizetype m_used = 0;
    std::vector<QByteArray> m_header;
    std::vector<QByteArray> m_columns; // the letters of each column, as far as used
    char m_rowNumber[12] = {};
    int m_rowNumberLength = 0;
    int m_maxDataRows = kMaxDataRowsPerSheet;
    int m_dataRows = 0;
    int m_sheets = 0;
    bool m_skipped = false; // an empty cell came before in the row
    bool m_inSheet = false;
    bool m_finished = false;
};
