#pragma once

#include <QObject>

#include "context/RegisterRefresh.h"
#include "register/RegisterQuery.h"

class AppContext;
class Grid;
class QueryPanel;
class QWidget;

// The register grid of MainWindow (高级表格1) page by page, with the paging buttons, the page size, the query
// criteria and the archive views of the query panel.
class RegisterController : public QObject
{
    Q_OBJECT
public:
    RegisterController(AppContext &context, Grid *grid, QueryPanel *panel, QWidget *window);

    Grid *grid() const { return m_grid; }
    QueryPanel *panel() const { return m_panel; }

    // 16 columns, the header and rowsPerPage data rows; existing texts stay.
    void setupRegisterGrid();
    // Fills the grid with the page on display of the result RegisterView selects.
    void refreshRegister();
    // Blanks the whole grid; callers that switch to another result do this before refreshRegister.
    void clearGrid();

    // The criteria the query panel holds now.
    QueryCriteria criteria() const;

    // The buttons of the panel.
    void nextPage();
    void previousPage();
    void firstPage();
    void lastPage();
    void refreshData();
    void runQuery();
    void showExpired();
    // One of the three archive views.
    void showArchive(RegisterView view);

    // The refresh that windows changing licences are handed.
    RegisterRefresh refresher();

signals:
    // A double click on the register asked for the licence editor.
    void editRequested();

private:
    AppContext &m_context;
    Grid *m_grid;
    QueryPanel *m_panel;
    QWidget *m_window;
};
