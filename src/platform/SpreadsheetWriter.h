#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

struct lxw_workbook;
struct lxw_worksheet;

// A new workbook (.xlsx) written with libxlsxwriter into a private file of its own, for the spreadsheet
// application to show. Every cell is written as text, so that long licence numbers and telephone numbers with a
// leading zero survive as they are. Errors are collected: after one, every call returns false and finish()
// removes the file, so that a failed export never passes for a finished one. The workbook is written beside the
// file and put in its place only when it reads back whole (every part there and complete), since libxlsxwriter
// does not report every failed write of a full disk.
//
// Cells mode writes cells at any address, as the grid exports do. Streaming mode writes rows in order with
// libxlsxwriter's constant memory, for the export of every licence: a header repeated at the top of every
// sheet, and a new sheet after the sheet's last row (1,048,575 data rows below the header).
//
//     SpreadsheetWriter writer(OutputFolder::standardPath(), QStringLiteral("餐饮许可证名册"), clock.now());
//     writer.writeCell(QStringLiteral("a1"), QStringLiteral("单位名称"));
//     if (writer.finish())
//         office.showDocument(writer.path());
//     else
//         prompter.inform(… writer.errorString() …);
class SpreadsheetWriter
{
public:
    enum class Mode { Cells, Streaming };
    static constexpr int kMaxDataRowsPerSheet = 1048575;

    // The file is <outputDir>/<baseName>-<yyyyMMdd-HHmmss>-<unique>.xlsx.
    SpreadsheetWriter(const QString &outputDir, const QString &baseName, const QDateTime &time,
                      Mode mode = Mode::Cells);
    // Removes the file when finish() was not called or failed.
    ~SpreadsheetWriter();
    SpreadsheetWriter(const SpreadsheetWriter &) = delete;
    SpreadsheetWriter &operator=(const SpreadsheetWriter &) = delete;

    // Cells mode. An address is a column in letters (either case, "a" or "P") followed by the row from 1.
    bool writeCell(const QString &address, const QString &text);
    // Row and column from 0.
    bool writeCell(int row, int column, const QString &text);

    // Streaming mode. The header goes first, and again on top of every further sheet.
    bool writeHeader(const QStringList &names);
    bool appendRow(const QStringList &cells);
    // The same with texts already in UTF-8, as they come from the database.
    bool appendRow(const QList<QByteArray> &utf8Cells);

    // Writes the workbook out. False with errorString() when anything failed on the way.
    bool finish();

    const QString &path() const { return m_path; }
    const QString &errorString() const { return m_error; }
    int sheetCount() const { return m_sheets; }

    // For tests of the sheet overflow without a million rows.
    void setMaxDataRowsPerSheet(int rows) { m_maxDataRows = rows; }

private:
    bool fail(const QString &error);
    bool check(int result, int row, int column);
    bool startSheet();
    bool writeHeaderRow();
    bool nextDataRow();
    bool failedRows();

    Mode m_mode;
    QString m_path;
    QString m_workPath; // what libxlsxwriter writes, renamed to m_path once checked
    QString m_error;
    QByteArray m_tmpdir;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    std::vector<lxw_worksheet *> m_allSheets;
    QList<QByteArray> m_header;
    int m_maxDataRows = kMaxDataRowsPerSheet;
    int m_dataRows = 0;
    int m_sheets = 0;
    bool m_finished = false;
};
