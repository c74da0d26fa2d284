/*
 * Carries out the three register actions of the main window: exporting the page shown through
 * exportGrid, printing it through the grid's print preview under a title built from the issuing
 * authority, and streaming every licence from the database into a WorkbookStream under a progress
 * window. Each action writes its log line only once its work has gone through. The full export
 * keeps the workbook and the progress window in an inner block, so both are gone before any
 * message is shown to the user.
 */
#include "reports/RegisterReports.h"

#include "context/AppContext.h"
#include "platform/Clock.h"
#include "widgets/Grid.h"
#include "platform/Office.h"
#include "platform/OutputFolder.h"
#include "platform/Prompter.h"
#include "platform/WorkbookStream.h"
#include "reports/GridExport.h"
#include "reports/LicenceExport.h"
#include "widgets/WorkProgressWindow.h"

void exportRegisterPage(AppContext &context, const Grid &grid, bool welcomeVisible, QWidget *parent)
{
    if (welcomeVisible)
        return;
    // A grid with no rows and at most one column is taken as empty, so no file is made.
    if (grid.rowCount() == 0 && grid.columnCount() <= 1)
        return;
    const GridExportResult result
            = exportGrid(context, ExportedGrid::of(grid),
                         {QStringLiteral("餐饮许可证名册"), QStringLiteral("餐饮许可证名册.xls")}, parent);
    // Only a Workbook result is logged; any other result of exportGrid writes no log line.
    if (result == GridExportResult::Workbook)
        writeLog(context, QStringLiteral("将当前页的表格数据导出到Excel表格程序程序"));
}

void printRegisterPage(AppContext &context, Grid &grid, bool welcomeVisible, QWidget *parent)
{
    if (welcomeVisible)
        return;
    // This tip comes before every print, ahead of the preview.
    context.prompter.inform(QStringLiteral("如果你觉得直接打印的不理想，请使用<数据导出>进行编辑打印"),
                            Prompter::tipTitle(), parent);
    grid.setPrintTitle(context.state.issuingAuthority + QStringLiteral("餐饮服务许可证名册"), QStringLiteral("黑体"),
                       22, 1, 2);
    if (grid.printPreview(context.prompter))
        writeLog(context, QStringLiteral("打印当前页的表格数据"));
}

void exportAllLicences(AppContext &context, QWidget *parent)
{
    licenceExport::Outcome outcome;
    QString error;
    bool finished = false;
    QString path;
    {
        // finish() is called only after Written, so a cancelled or failed export is never finished
        // and goes with the object at the end of the block.
        WorkbookStream workbook(OutputFolder::standardPath(), QStringLiteral("发证数据"), context.clock.now());
        WorkProgressWindow window(QStringLiteral("正在导出全部发证数据…"), parent);
        // The row count is not needed here, so rows is passed as null.
        outcome = licenceExport::writeAllLicences(context.database, workbook, &error, nullptr, window.progress());
        if (outcome == licenceExport::Outcome::Written) {
            window.setText(QStringLiteral("正在检查导出的表格…"));
            finished = workbook.finish();
        }
        // The path is read while the workbook still exists, because the messages after the block
        // need it.
        path = workbook.path();
        // An unfinished workbook goes with the object, before anything is said.
    }
    // The checks run in this order: cancelled, then read failure, then !finished, which covers
    // both WriteFailed (finished stays false) and a finish() that failed.
    if (outcome == licenceExport::Outcome::Cancelled) {
        context.prompter.inform(QStringLiteral("已取消，没有写入任何文件。"), Prompter::tipTitle(), parent);
        return;
    }
    if (outcome == licenceExport::Outcome::ReadFailed) {
        context.prompter.inform(QStringLiteral("读取发证数据失败，没有导出：\n%1").arg(error), Prompter::tipTitle(),
                                parent, Prompter::Icon::Warning);
        return;
    }
    if (!finished) {
        context.prompter.inform(QStringLiteral("表格文件写入失败，请检查磁盘空间后再试！！"), Prompter::tipTitle(),
                                parent, Prompter::Icon::Warning);
        return;
    }
    // The log line below is written whether or not the spreadsheet program opened the file, since
    // by then the file is complete.
    if (!context.office.hasSpreadsheet())
        context.prompter.inform(QStringLiteral("没有找到电子表格程序(未安装)，全部发证数据已导出到：\n%1").arg(path),
                                Prompter::tipTitle(), parent);
    else if (!context.office.showDocument(path))
        context.prompter.inform(QStringLiteral("表格已生成，但不能打开，文件在：\n%1").arg(path), Prompter::tipTitle(),
                                parent);
    writeLog(context, QStringLiteral("将发证数据全部导出到了excel表格"));
}
