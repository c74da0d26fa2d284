#pragma once

#include <QObject>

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

    void setupRegisterGrid();
    void refreshRegister();
    // Blanks the whole grid; callers that switch to another result do this before refreshRegister.
    void clearGrid();

signals:
    // A double click asked for the licence editor in "修改" on the current row.
    void editRequested();

private:
    AppContext &m_context;
    Grid *m_grid;
    QueryPanel *m_panel;
    QWidget *m_window;
};
