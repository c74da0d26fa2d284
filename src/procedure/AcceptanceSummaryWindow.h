#pragma once

#include <QDialog>

class AppContext;
class LazyGrid;
class QDateEdit;

// "受理登记汇总": the applications accepted in a period with the licence that came of each, for the office's
// summary workbook or the printer. It only reads the database. The workbook it produces belongs to the user's
// spreadsheet application from then on: closing this window leaves it, and every other workbook, open.
class AcceptanceSummaryWindow : public QDialog
{
    Q_OBJECT
public:
    AcceptanceSummaryWindow(AppContext &context, QWidget *parent = nullptr);

    LazyGrid *grid() const { return m_grid; }

    // The controls' work.
    void query();
    void exportToWorkbook();
    void print();

private:
    AppContext &m_context;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    LazyGrid *m_grid = nullptr;
};

// Opens the window modally, as "受理登记汇总" does.
void openAcceptanceSummary(AppContext &context, QWidget *parent);
