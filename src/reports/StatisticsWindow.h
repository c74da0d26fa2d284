#pragma once

#include <QDialog>

class AppContext;
class CombinedQueryTab;
class Grid;
class QComboBox;
class QDateEdit;
class QTabWidget;

// "统计与查询": the statistics report on the tab "报表统计" and the combined query on "综合查询". The buttons under
// the tabs serve the tab that is shown.
class StatisticsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit StatisticsWindow(AppContext &context, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }
    Grid *statisticsGrid() const { return m_grid; }
    CombinedQueryTab *queryTab() const { return m_query; }
    QComboBox *standardBox() const { return m_standard; }
    QDateEdit *firstDayBox() const { return m_first; }
    QDateEdit *lastDayBox() const { return m_last; }

    // "查询": the statistics or the combined query, by the tab shown.
    void query();
    // "导出数据" and "打印数据": the grid of the tab shown.
    void exportStatisticsGrid();
    void printStatisticsGrid();

    void runStatistics();

private:
    bool queryShown() const;
    QString standardText() const;

    AppContext &m_context;
    QTabWidget *m_tabs = nullptr;
    QComboBox *m_standard = nullptr;
    QDateEdit *m_first = nullptr;
    QDateEdit *m_last = nullptr;
    Grid *m_grid = nullptr;
    CombinedQueryTab *m_query = nullptr;
};

// Opens the window modally, as "数据统计与综合查询" does.
void openStatistics(AppContext &context, QWidget *parent);
