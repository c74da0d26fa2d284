/*
 * Implements the "统计与查询" dialog. The constructor builds the statistics tab, which holds the
 * standard box, two date boxes that start at today and a Grid holding only its header row. It then
 * adds a CombinedQueryTab and a row of buttons whose actions use queryShown to serve whichever tab
 * is in front. runStatistics calls countStatistics under a progress window, fills the rows below
 * the header and writes a log line. Export and print work on either the query tab's LazyGrid or
 * the statistics grid, and do nothing while that grid holds no more than its header row.
 */
#include "reports/StatisticsWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "widgets/WorkProgressWindow.h"
#include "context/AppContext.h"
#include "platform/Clock.h"
#include "widgets/Grid.h"
#include "widgets/LazyGrid.h"
#include "platform/Prompter.h"
#include "reports/CombinedQueryTab.h"
#include "reports/GridExport.h"
#include "reports/Statistics.h"

StatisticsWindow::StatisticsWindow(AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    // The office's name is left as the login read it: every certificate and document printed afterwards carries it.
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(QStringLiteral("统计与查询"));
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("选择夹1"));
    layout->addWidget(m_tabs);

    auto *report = new QWidget(m_tabs);
    report->setObjectName(QStringLiteral("报表统计"));
    auto *reportLayout = new QVBoxLayout(report);
    auto *choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("统计标准"), report));
    m_standard = new QComboBox(report);
    m_standard->setObjectName(QStringLiteral("组合框统计标准"));
    // The item order matches StatisticsStandard, because runStatistics casts the current index
    // straight to that enum.
    m_standard->addItems(statisticsStandardTexts());
    m_standard->setCurrentIndex(0);
    choices->addWidget(m_standard);
    choices->addSpacing(24);
    // Both boxes start at the clock's today, so the default period is that single day.
    const QDate today = context.clock.now().date();
    choices->addWidget(new QLabel(QStringLiteral("统计时间(发证)：自"), report));
    m_first = new QDateEdit(today, report);
    m_first->setObjectName(QStringLiteral("日期框开始"));
    choices->addWidget(m_first);
    choices->addWidget(new QLabel(QStringLiteral("到"), report));
    m_last = new QDateEdit(today, report);
    m_last->setObjectName(QStringLiteral("日期框截止"));
    choices->addWidget(m_last);
    for (QDateEdit *box : {m_first, m_last}) {
        box->setCalendarPopup(true);
        box->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    }
    choices->addStretch();
    reportLayout->addLayout(choices);
    m_grid = new Grid(report);
    m_grid->setObjectName(QStringLiteral("高级表格统计"));
    m_grid->setColumns(statisticsHeaders(), statisticsWidths());
    m_grid->setDataRowHeight(26);
    // One row is the header alone; rows() <= 1 in export and print therefore means nothing has
    // been counted yet.
    m_grid->setRows(1);
    reportLayout->addWidget(m_grid);
    m_tabs->addTab(report, QStringLiteral("报表统计"));

    m_query = new CombinedQueryTab(context, m_tabs);
    m_tabs->addTab(m_query, QStringLiteral("综合查询"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Each button's text also serves as its object name; a null action makes the button close the
    // dialog through reject.
    const std::pair<const char *, void (StatisticsWindow::*)()> actions[] = {
            {"查询", &StatisticsWindow::query},
            {"导出数据", &StatisticsWindow::exportStatisticsGrid},
            {"打印数据", &StatisticsWindow::printStatisticsGrid},
            {"退出", nullptr},
    };
    for (const auto &[text, action] : actions) {
        auto *button = new QPushButton(QString::fromUtf8(text), this);
        button->setObjectName(button->text());
        // With autoDefault off, no button becomes the dialog's default one that Enter would press.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        if (action)
            connect(button, &QPushButton::clicked, this, action);
        else
            connect(button, &QPushButton::clicked, this, &QDialog::reject);
    }
    layout->addLayout(buttons);
    resize(1040, 660);
}

bool StatisticsWindow::queryShown() const
{
    return m_tabs->currentWidget() == m_query;
}

QString StatisticsWindow::standardText() const
{
    return m_standard->currentText();
}

void StatisticsWindow::query()
{
    if (queryShown())
        m_query->runQuery();
    else
        runStatistics();
}

void StatisticsWindow::runStatistics()
{
    // The grid goes back to its header before counting, so a refused or cancelled run leaves no
    // earlier results on screen.
    m_grid->setRows(1);
    QString error;
    std::optional<QList<StatisticsRow>> rows;
    bool cancelled = false;
    {
        WorkProgressWindow window(QStringLiteral("正在统计…"), this);
        rows = countStatistics(m_context.database, static_cast<StatisticsStandard>(m_standard->currentIndex()),
                               m_first->date(), m_last->date(), &error, window.progress());
        cancelled = window.cancelled();
    }
    // countStatistics returns nothing both when the engine refuses and when the user stops;
    // window.cancelled() tells the two apart.
    if (!rows && cancelled) {
        m_context.prompter.inform(QStringLiteral("已取消统计。"), Prompter::tipTitle(), this);
        return;
    }
    if (!rows) {
        m_context.prompter.inform(error, Prompter::defaultTitle(), this, Prompter::Icon::None);
        return;
    }
    const QList<QStringList> texts = statisticsGridRows(*rows);
    // One extra row is added for the header. For example, 3 regions plus the others row give 4
    // rows, statisticsGridRows adds an empty row and a totals row for 6, and the grid gets 7 rows
    // with data in rows 1 to 6.
    m_grid->setRows(static_cast<int>(texts.size()) + 1);
    for (int r = 0; r < texts.size(); ++r) {
        for (int c = 0; c < texts.at(r).size(); ++c)
            m_grid->setCell(r + 1, c, texts.at(r).at(c));
    }
    // Every cell that has an item is centred, the header included.
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            if (QTableWidgetItem *item = m_grid->item(r, c))
                item->setTextAlignment(Qt::AlignCenter);
        }
    }
    writeLog(m_context, statisticsLogText(standardText()));
    // A new database has no regions yet, while the licence editor takes any typed region.
    if (static_cast<StatisticsStandard>(m_standard->currentIndex()) == StatisticsStandard::Region && rows->size() == 1)
        m_context.prompter.inform(QStringLiteral("所属区域列表是空的，本次统计全部计入“其他区域”。请在“系统设置”→"
                                                 "“基础信息设置”的“辅助管理信息”中添加所属区域。"),
                                  Prompter::tipTitle(), this);
}

void StatisticsWindow::exportStatisticsGrid()
{
    if (queryShown()) {
        const LazyGrid &grid = *m_query->grid();
        // The query grid with only its header has nothing to export.
        if (grid.rows() <= 1)
            return;
        if (exportGrid(m_context, ExportedGrid::of(grid), {QStringLiteral("查询表"), QStringLiteral("查询表.xls")},
                       this)
            == GridExportResult::Workbook)
            writeLog(m_context, QStringLiteral("的表格数据导出到Excel表格程序"));
        return;
    }
    if (m_grid->rows() <= 1)
        return;
    // The standard's text names both the sheet and the file, for example 按行政区域统计查询表.xls.
    const QString name = standardText() + QStringLiteral("查询表");
    if (exportGrid(m_context, ExportedGrid::of(*m_grid), {name, name + QStringLiteral(".xls")}, this)
        == GridExportResult::Workbook)
        writeLog(m_context, standardText() + QStringLiteral("查询的表格数据导出到Excel表格程序"));
}

void StatisticsWindow::printStatisticsGrid()
{
    if (queryShown()) {
        LazyGrid &grid = *m_query->grid();
        if (grid.rows() <= 1)
            return;
        grid.setPrintTitle(QStringLiteral("表"), QStringLiteral("黑体"), 18, 1, 2);
        if (grid.printPreview(m_context.prompter))
            writeLog(m_context, QStringLiteral("“”查询结果，进行了打印。"));
        return;
    }
    if (m_grid->rows() <= 1)
        return;
    // The print title is built from the standard currently chosen.
    m_grid->setPrintTitle(standardText() + QStringLiteral("查询表"), QStringLiteral("黑体"), 18, 1, 2);
    if (m_grid->printPreview(m_context.prompter))
        writeLog(m_context, QStringLiteral("“") + standardText() + QStringLiteral("”结果，进行了打印。"));
}

void openStatistics(AppContext &context, QWidget *parent)
{
    // The window lives on the stack for the length of the modal run.
    StatisticsWindow window(context, parent);
    context.prompter.runDialog(window);
}
