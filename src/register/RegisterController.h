#pragma once

#include <QObject>

#include "context/RegisterRefresh.h"
#include "register/RegisterQuery.h"
#include "store/ResultIndex.h"

class AppContext;
class Grid;
class QMenu;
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
    // The grid's context menu ("变更明细"); it acts on the selected licence.
    QMenu *contextMenu() const { return m_contextMenu; }
    // The view on display, as the register says it ("当前：正常" …).
    QString viewCaption() const;

    // 16 columns, the header and rowsPerPage data rows; existing texts stay.
    void setupRegisterGrid();
    // Fills the grid with the page on display of the result RegisterView selects, counting the result anew.
    void refreshRegister();
    // The same for a page turn: the count and the positions of the last refresh serve again as long as the result
    // is the same statement and nothing has been written since.
    void showPage();
    // "第 N 页／共 M 页，共 K 条" for the page on display.
    QString pagePositionText() const;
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

    // The refresh that windows changing licences are handed. The query view without a criterion ticked, where a
    // cancellation leaves the register, falls back to the normal register.
    RegisterRefresh refresher();

signals:
    // A double click on the register asked for the licence editor.
    void editRequested();
    // The context menu asked for the change details of the licence with this number.
    void changeDetailsRequested(const QString &licenceNumber);
    // A refresh or a page turn showed the view with this caption.
    void viewShown(const QString &caption);

private:
    void showContextMenu(const QPoint &at);

    AppContext &m_context;
    Grid *m_grid;
    QMenu *m_contextMenu = nullptr;
    QueryPanel *m_panel;
    QWidget *m_window;
    // The count and the positions of the result on display, kept for the page turns, and the statement they are of.
    ResultIndex m_result;
    RowQuery m_shownQuery;
};
