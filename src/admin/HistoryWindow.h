#pragma once

#include <QDialog>

class AppContext;
class Grid;
class LazyGrid;
class QLineEdit;
class QTabWidget;

// "Veskaro使用记录查询管理": lists the logged-in operator's own rows of the operation log, prints the list, and
// clears the whole log. Its second tab, "变更明细", lists the changes of one licence or application: when, by whom,
// and each changed column before and after.
class HistoryWindow : public QDialog
{
    Q_OBJECT
public:
    explicit HistoryWindow(AppContext &context, QWidget *parent = nullptr);

    LazyGrid *grid() const { return m_grid; }
    Grid *detailsGrid() const { return m_details; }
    QTabWidget *tabs() const { return m_tabs; }

    // The buttons.
    void showHistory();
    void printHistory();
    void clearHistory();
    // "变更明细": the changes of the licence or application with the number in the box, on their tab.
    void showChangeDetails(const QString &number);
    void printChangeDetails();

private:
    QWidget *buildLogTab();
    QWidget *buildDetailsTab();

    AppContext &m_context;
    QTabWidget *m_tabs = nullptr;
    LazyGrid *m_grid = nullptr;
    QLineEdit *m_number = nullptr;
    Grid *m_details = nullptr;
};

// Opens HistoryWindow modally from the main window.
void openHistory(AppContext &context, QWidget *mainWindow);
// Opens it on the changes of one licence, as the register's context menu does.
void openChangeDetails(AppContext &context, QWidget *mainWindow, const QString &licenceNumber);
