#pragma once

#include <QDialog>

class AppContext;
class LazyGrid;

// "Veskaro使用记录查询管理": lists the logged-in operator's own rows of the operation log, prints the list, and
// clears the whole log.
class HistoryWindow : public QDialog
{
    Q_OBJECT
public:
    explicit HistoryWindow(AppContext &context, QWidget *parent = nullptr);

    LazyGrid *grid() const { return m_grid; }

    // The buttons.
    void showHistory();
    void printHistory();
    void clearHistory();

private:
    AppContext &m_context;
    LazyGrid *m_grid = nullptr;
};

// Opens HistoryWindow modally from the main window.
void openHistory(AppContext &context, QWidget *mainWindow);
