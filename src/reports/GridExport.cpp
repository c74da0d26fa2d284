/*
 * Turns a plain or lazy grid into texts read row by row, then writes them as a workbook or, when
 * no spreadsheet application is there, as a fallback file. ExportedGrid::of wraps each kind of
 * grid in a row callback. exportGrid picks the path from context.office.hasSpreadsheet(). Both
 * paths show a wait cursor while writing and tell the user when writing fails or when the file
 * cannot be opened.
 */
#include "reports/GridExport.h"

#include <QApplication>
#include <QDir>

#include "context/AppContext.h"
#include "platform/Clock.h"
#include "platform/FallbackTableFile.h"
#include "widgets/Grid.h"
#include "widgets/LazyGrid.h"
#include "platform/Office.h"
#include "platform/OutputFolder.h"
#include "platform/Prompter.h"
#include "platform/Shell.h"
#include "platform/WorkbookStream.h"

ExportedGrid ExportedGrid::of(const Grid &grid)
{
    // The callback keeps a pointer to the grid, so the grid must outlive the ExportedGrid.
    const Grid *g = &grid;
    return {grid.rows(), grid.columnCount(), [g](int row) {
                QStringList texts;
                for (int c = 0; c < g->columnCount(); ++c)
                    texts << g->cell(row, c);
                return texts;
            }};
}

ExportedGrid ExportedGrid::of(const LazyGrid &grid)
{
    const LazyGrid *g = &grid;
    return {grid.rows(), grid.columnCount(), [g](int row) {
                QStringList texts = g->rowTexts(row);
                // A block that could not be read still takes its place, as empty cells.
                texts.resize(g->columnCount());
                return texts;
            }};
}

bool writeGridWorkbook(const ExportedGrid &grid, WorkbookStream &writer, QString *error)
{
    // An empty grid still gets an empty header. Row 0 is always the header, and the data starts at
    // row 1.
    bool ok = grid.rows > 0 ? writer.writeHeader(grid.rowTexts(0)) : writer.writeHeader({});
    // Stops at the first row that fails; the writer's message then goes to error.
    for (int row = 1; ok && row < grid.rows; ++row)
        ok = writer.appendRow(grid.rowTexts(row));
    if (!ok && error)
        *error = writer.errorString();
    return ok;
}

namespace {

GridExportResult toWorkbook(AppContext &context, const ExportedGrid &grid, const QString &name, QWidget *parent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WorkbookStream writer(OutputFolder::standardPath(), name, context.clock.now());
    // finish runs only when every row was written.
    const bool written = writeGridWorkbook(grid, writer) && writer.finish();
    // Restored before any message box, so the prompt is not shown under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!written) {
        context.prompter.inform(QStringLiteral("表格文件写入失败，请检查磁盘空间后再试！！"), Prompter::tipTitle(),
                                parent, Prompter::Icon::Warning);
        return GridExportResult::Failed;
    }
    // A written workbook counts as Workbook even when it cannot be shown; the user is then given
    // its path.
    if (!context.office.showDocument(writer.path()))
        context.prompter.inform(QStringLiteral("表格已生成，但不能打开，文件在：\n%1").arg(writer.path()),
                                Prompter::tipTitle(), parent);
    return GridExportResult::Workbook;
}

GridExportResult toFallbackFile(AppContext &context, const ExportedGrid &grid, const QString &name, QWidget *parent)
{
    context.prompter.inform(QStringLiteral("Excel程序创建失败(未安装)！将保存为非标准表格文件，请编辑后， "
                                           "另存为标准表格文件。"),
                            QStringLiteral("友情提示"), parent);
    const QString path = QDir(context.paths.dataDir).filePath(name);
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The file is written through the same row callback, so a lazy grid is read block by block
    // here too.
    const bool written = FallbackTableFile::writeGrid(path, grid.rows, grid.rowTexts, &error);
    QApplication::restoreOverrideCursor();
    if (!written) {
        // The file of that name, if any, is from an earlier export; it is not opened as this one.
        context.prompter.inform(QStringLiteral("表格文件“%1”保存失败，请检查磁盘空间后再试！！").arg(path),
                                Prompter::tipTitle(), parent, Prompter::Icon::Warning);
        return GridExportResult::Failed;
    }
    // A written file counts as FallbackFile even when the shell cannot open it; the user is then
    // given its path.
    if (!context.shell.openFile(path))
        context.prompter.inform(QStringLiteral("表格已保存，但不能打开，文件在：\n%1").arg(path), Prompter::tipTitle(),
                                parent);
    return GridExportResult::FallbackFile;
}

} // namespace

GridExportResult exportGrid(AppContext &context, const ExportedGrid &grid, const GridExportFiles &files,
                            QWidget *parent)
{
    if (context.office.hasSpreadsheet())
        return toWorkbook(context, grid, files.workbookName, parent);
    return toFallbackFile(context, grid, files.fallbackName, parent);
}
