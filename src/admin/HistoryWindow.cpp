/*
 * Builds a two-tab modal dialog over the operation log and the change details of one licence or
 * application. It reads through m_context.database and reports through m_context.prompter. The
 * first tab fills a LazyGrid from a QueryRows source restricted to the logged-in operator,
 * previews it for printing, and empties the whole log in one logged write. The second tab fills a
 * plain Grid from changeDetailsOf. Row 0 of that grid is its header, so a grid of one row holds no
 * data. Showing a list adds its own row to the log through writeLog.
 */
#include "admin/HistoryWindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

#include "context/AppContext.h"
#include "widgets/LazyGrid.h"
#include "widgets/NamedControl.h"
#include "platform/Prompter.h"
#include "store/ChangeDetails.h"
#include "store/QueryRows.h"
#include "store/Texts.h"
#include "widgets/Grid.h"

HistoryWindow::HistoryWindow(AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setWindowTitle(QStringLiteral("Veskaro使用记录查询管理"));
    resize(900, 600);

    // Tab 0 is the log and tab 1 the change details; showChangeDetails switches to index 1.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("历史选择夹"));
    m_tabs->addTab(buildLogTab(), QStringLiteral("操作记录"));
    m_tabs->addTab(buildDetailsTab(), QStringLiteral("变更明细"));
    QPushButton *exit = nonDefaultButton(QStringLiteral("退出"), this);
    // The exit button only accepts the dialog; nothing is saved by it.
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(exit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(bottom);
}

QWidget *HistoryWindow::buildLogTab()
{
    auto *page = new QWidget(this);
    auto *group = new QGroupBox(QStringLiteral("历史记录"), page);
    m_grid = new LazyGrid(group);
    m_grid->setObjectName(QStringLiteral("高级表格行为记录"));
    // The four widths in pixels belong to the four headings in order.
    m_grid->setColumns(
            {QStringLiteral("序号"), QStringLiteral("日期时间"), QStringLiteral("登录人"), QStringLiteral("行为记录")},
            {40, 180, 85, 350});
    m_grid->setDataRowHeight(26);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_grid);

    auto *buttons = new QHBoxLayout;
    QPushButton *show = nonDefaultButton(QStringLiteral("显示历史记录"), page);
    QPushButton *print = nonDefaultButton(QStringLiteral("打印记录"), page);
    QPushButton *clear = nonDefaultButton(QStringLiteral("清空历史记录"), page);
    for (QPushButton *button : {show, print, clear})
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);

    connect(show, &QPushButton::clicked, this, &HistoryWindow::showHistory);
    connect(print, &QPushButton::clicked, this, &HistoryWindow::printHistory);
    connect(clear, &QPushButton::clicked, this, &HistoryWindow::clearHistory);
    return page;
}

QWidget *HistoryWindow::buildDetailsTab()
{
    auto *page = new QWidget(this);
    m_number = namedEdit(QStringLiteral("编辑框编号"), page);
    m_number->setMaxLength(kSearchBoxLength);
    QPushButton *show = nonDefaultButton(QStringLiteral("变更明细"), page);
    QPushButton *print = nonDefaultButton(QStringLiteral("打印明细"), page);
    auto *find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("许可证号或受理编号："), page));
    find->addWidget(m_number, 1);
    find->addWidget(show);
    find->addWidget(print);

    m_details = new Grid(page);
    m_details->setObjectName(QStringLiteral("高级表格变更明细"));
    m_details->setColumns({QStringLiteral("序号"), QStringLiteral("时间"), QStringLiteral("操作员"),
                           QStringLiteral("字段"), QStringLiteral("修改前"), QStringLiteral("修改后")},
                          {40, 170, 80, 90, 220, 220});
    m_details->setDataRowHeight(26);
    // Only the header row, so the tab starts with no data.
    m_details->setRows(1);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(find);
    layout->addWidget(m_details, 1);

    // Both the button and Enter in the box look up the box's current text.
    connect(show, &QPushButton::clicked, this, [this] { showChangeDetails(m_number->text()); });
    connect(m_number, &QLineEdit::returnPressed, this, [this] { showChangeDetails(m_number->text()); });
    connect(print, &QPushButton::clicked, this, &HistoryWindow::printChangeDetails);
    return page;
}

void HistoryWindow::showHistory()
{
    // Rows of the same second keep the order in which they were written.
    RowQuery query{QStringLiteral("历史记录"),
                   QStringLiteral("登录人=?"),
                   {m_context.state.operatorName},
                   QStringLiteral("时间"),
                   false};
    auto rows = std::make_unique<QueryRows>(m_context.database, query,
                                            QList<ListColumn>{ListColumn::runningNumber(),
                                                              ListColumn::dateTime(QStringLiteral("时间")),
                                                              ListColumn::text(QStringLiteral("登录人")),
                                                              ListColumn::text(QStringLiteral("行为记录"))});
    QString error;
    // The grid takes the source only once it has opened; a failed open empties the grid and warns,
    // and nothing is logged.
    if (!rows->open(&error)) {
        m_grid->clear();
        m_context.prompter.inform(QStringLiteral("历史记录读取失败：%1").arg(error), Prompter::tipTitle(), this,
                                  Prompter::Icon::Warning);
        return;
    }
    m_grid->setSource(std::move(rows));
    writeLog(m_context, QStringLiteral("显示了历史记录"));
}

void HistoryWindow::printHistory()
{
    // Nothing is previewed or logged when the grid has at most one row.
    if (m_grid->rows() <= 1)
        return;
    m_grid->setPrintTitle(QStringLiteral("软件使用记录查询结果"), QStringLiteral("黑体"), 20, 1, 2);
    m_grid->printPreview(m_context.prompter);
    writeLog(m_context, QStringLiteral("打印了历史记录"));
}

void HistoryWindow::clearHistory()
{
    if (!m_context.prompter.ask(QStringLiteral("真的要清空吗，请确认！"), Prompter::tipTitle(), this))
        return;
    // The log afterwards holds exactly the row of its clearing.
    const StoreResult cleared = writeWithLog(m_context, QStringLiteral("清空了历史记录"), [this] {
        return m_context.database.write(QStringLiteral("delete from 历史记录"));
    });
    // The wrapped delete runs together with its log row, as writeWithLog is given both the text
    // and the write.
    if (!cleared) {
        // The rows are all still there, and so is the list.
        m_context.prompter.inform(QStringLiteral("历史记录没有清空：%1").arg(cleared.message), Prompter::tipTitle(),
                                  this, Prompter::Icon::Warning);
        return;
    }
    m_context.prompter.inform(QStringLiteral("删除成功所有历史数据！"), Prompter::tipTitle(), this);
    // The list is emptied only after the delete succeeded.
    m_grid->clear();
}

void HistoryWindow::showChangeDetails(const QString &number)
{
    // The tab and the box are set first, so a window opened by openChangeDetails shows the number
    // even when the lookup then stops.
    m_tabs->setCurrentIndex(1);
    m_number->setText(number);
    // Back to the header row before any check, so rows of an earlier number never stay beside a
    // new one.
    m_details->setRows(1);
    const QString wanted = number.trimmed();
    if (wanted.isEmpty()) {
        m_context.prompter.inform(QStringLiteral("请输入许可证号或受理编号。"), Prompter::tipTitle(), this);
        return;
    }
    QString error;
    const QList<ChangeDetail> details = changeDetailsOf(m_context.database, wanted, &error);
    // A non-empty error tells a failed read apart from a number without changes; both leave only
    // the header row.
    if (!error.isEmpty()) {
        m_context.prompter.inform(QStringLiteral("变更明细读取失败：%1").arg(error), Prompter::tipTitle(), this,
                                  Prompter::Icon::Warning);
        return;
    }
    if (details.isEmpty()) {
        m_context.prompter.inform(QStringLiteral("“%1”没有变更明细。").arg(wanted), Prompter::tipTitle(), this);
        return;
    }
    // Three details make four rows, filled in rows 1 to 3 with the running numbers 1 to 3 in
    // column 0.
    m_details->setRows(static_cast<int>(details.size()) + 1);
    for (int i = 0; i < details.size(); ++i) {
        const ChangeDetail &d = details.at(i);
        const QStringList cells
                = {QString::number(i + 1), DateText(d.time), d.operatorName, d.column, d.before, d.after};
        for (int column = 0; column < cells.size(); ++column)
            m_details->setCell(i + 1, column, cells.at(column));
    }
    // The log row names the trimmed number, as looked up.
    writeLog(m_context, QStringLiteral("显示了“") + wanted + QStringLiteral("”的变更明细"));
}

void HistoryWindow::printChangeDetails()
{
    // With only the header row there is nothing to print.
    if (m_details->rows() <= 1)
        return;
    m_details->setPrintTitle(QStringLiteral("“") + m_number->text().trimmed() + QStringLiteral("”变更明细"),
                             QStringLiteral("黑体"), 20, 1, 2);
    m_details->printPreview(m_context.prompter);
}

void openHistory(AppContext &context, QWidget *mainWindow)
{
    HistoryWindow window(context, mainWindow);
    // The window lives on the stack and runDialog shows it modally, so it is destroyed when this
    // returns.
    context.prompter.runDialog(window);
}

void openChangeDetails(AppContext &context, QWidget *mainWindow, const QString &licenceNumber)
{
    HistoryWindow window(context, mainWindow);
    // The details are read before the window is shown, so it opens on tab 1.
    window.showChangeDetails(licenceNumber);
    context.prompter.runDialog(window);
}
