#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class AppContext;
class Grid;
class LazyGrid;
class QWidget;
class WorkbookStream;

// A grid as the exports read it: row 0 is the header row, then the data rows, read in order one at a time.
struct ExportedGrid
{
    int rows = 0; // the header row included
    int columns = 0;
    std::function<QStringList(int row)> rowTexts;

    static ExportedGrid of(const Grid &grid);
    // A long list is read block by block through the list's cache, never held whole.
    static ExportedGrid of(const LazyGrid &grid);
};

// Writes the grid into a workbook: grid row r, cell c at spreadsheet row r + 1, column c + 1 (the header
// row at a1 …), every cell as text. False with error when a row could not be written.
bool writeGridWorkbook(const ExportedGrid &grid, WorkbookStream &writer, QString *error = nullptr);

// Where an export goes: the workbook's name in the private output folder, and the name of the fallback file in
// the data folder for when no spreadsheet application is there.
struct GridExportFiles
{
    QString workbookName;
    QString fallbackName;
};

enum class GridExportResult {
    Workbook,     // written and handed to the spreadsheet application
    FallbackFile, // no spreadsheet application: the tab-separated file was written and opened
    Failed,       // nothing was written; the user was told
};

// Exports a grid. With a spreadsheet application: a new workbook in the private output folder, shown by it. Without:
// the message that it is missing, then the fallback file in the data folder, opened by its full path. A file that
// cannot be written is told to the user, and no older file of that name is opened in its place.
GridExportResult exportGrid(AppContext &context, const ExportedGrid &grid, const GridExportFiles &files,
                            QWidget *parent);
