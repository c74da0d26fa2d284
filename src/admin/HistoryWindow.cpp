#include "admin/HistoryWindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "context/AppContext.h"
#include "widgets/LazyGrid.h"
#include "widgets/NamedControl.h"
#include "platform/Prompter.h"
#include "store/QueryRows.h"

HistoryWindow::HistoryWindow(AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setWindowTitle(QStringLiteral("Veskaro使用记录查询管理"));
    resize(760, 560);

    auto *group = new QGroupBox(QStringLiteral("历史记录"), this);
    m_grid = new LazyGrid(group);
    m_grid->setObjectName(QStringLiteral("高级表格行为记录"));
    m_grid->setColumns(
            {QStringLiteral("序号"), QStringLiteral("日期时间"), QStringLiteral("登录人"), QStringLiteral("行为记录")},
            {40, 180, 85, 350});
    m_grid->setDataRowHeight(26);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_grid);

    auto *buttons = new QHBoxLayout;
    QPushButton *show = nonDefaultButton(QStringLiteral("显示历史记录"), this);
    QPushButton *print = nonDefaultButton(QStringLiteral("打印记录"), this);
    QPushButton *clear = nonDefaultButton(QStringLiteral("清空历史记录"), this);
    QPushButton *exit = nonDefaultButton(QStringLiteral("退出"), this);
    for (QPushButton *button : {show, print, clear, exit})
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);

    connect(show, &QPushButton::clicked, this, &HistoryWindow::showHistory);
    connect(print, &QPushButton::clicked, this, &HistoryWindow::printHistory);
    connect(clear, &QPushButton::clicked, this, &HistoryWindow::clearHistory);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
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
    if (!cleared) {
        // The rows are all still there, and so is the list.
        m_context.prompter.inform(QStringLiteral("历史记录没有清空：%1").arg(cleared.message), Prompter::tipTitle(),
                                  this, Prompter::Icon::Warning);
        return;
    }
    m_context.prompter.inform(QStringLiteral("删除成功所有历史数据！"), Prompter::tipTitle(), this);
    m_grid->clear();
}

void openHistory(AppContext &context, QWidget *mainWindow)
{
    HistoryWindow window(context, mainWindow);
    context.prompter.runDialog(window);
}
