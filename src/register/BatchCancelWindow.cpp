/*
 * Builds the batch-cancellation dialog and drives it. The condition controls feed criteria(),
 * which batchCancelQuery turns into a statement; list() then opens that statement as a QueryRows
 * source for the lazy grid, while 超期数据显示 lists overdueQuery for today instead. cancelSelected
 * gathers licence numbers from the selection or the current row, asks for confirmation and hands
 * them to cancelLicences, together with a check that the listed rows are still current. Afterwards
 * the grid is reopened or queried again, and the register is refreshed through the RegisterRefresh
 * callbacks.
 */
#include "register/BatchCancelWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

#include "context/AppContext.h"
#include "platform/Clock.h"
#include "widgets/LazyGrid.h"
#include "widgets/NamedControl.h"
#include "platform/Prompter.h"
#include "register/BatchCancellation.h"
#include "store/QueryRows.h"
#include "store/Texts.h"

namespace {

// Every date editor of the dialog shares this format and cannot go below the date of
// zeroDateTime().
QDateEdit *dateBox(const QString &name, const QDate &date, QWidget *parent)
{
    auto *box = new QDateEdit(date, parent);
    box->setObjectName(name);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    box->setMinimumDate(zeroDateTime().date());
    return box;
}

// The running number and the first eleven columns of a licence.
constexpr int kColumns = 12;

QList<ListColumn> gridColumns()
{
    // Only the first kColumns licence columns are read; they must stay in step with the headers
    // and widths the constructor gives the grid.
    return licenceListColumns().mid(0, kColumns);
}

QString countText(int rows)
{
    return QStringLiteral("共查询到了%1条符合条件的记录，请确认后再进行注销操作。").arg(rows);
}

} // namespace

BatchCancelWindow::BatchCancelWindow(AppContext &context, RegisterRefresh refresh, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_refresh(std::move(refresh))
{
    setWindowTitle(QStringLiteral("批量注销"));
    resize(1000, 640);
    // Read once when the dialog opens, so the query dates and the hidden cancellation date all
    // start at that day.
    const QDate today = context.clock.today();

    auto *conditions = new QGroupBox(QStringLiteral("查询条件"), this);
    m_unitName = new QLineEdit(conditions);
    m_unitName->setObjectName(QStringLiteral("编辑框1"));
    m_licenceNumber = new QLineEdit(conditions);
    m_licenceNumber->setObjectName(QStringLiteral("编辑框2"));
    for (QLineEdit *box : {m_unitName, m_licenceNumber})
        box->setMaxLength(kSearchBoxLength);
    m_startDate = new QRadioButton(QStringLiteral("起始时间"), conditions);
    m_startDate->setObjectName(QStringLiteral("单选框1"));
    m_endDate = new QRadioButton(QStringLiteral("终止时间"), conditions);
    m_endDate->setObjectName(QStringLiteral("单选框2"));
    m_comparison = new QComboBox(conditions);
    m_comparison->setObjectName(QStringLiteral("组合框2"));
    m_comparison->addItems(
            {QStringLiteral("等于"), QStringLiteral("早于"), QStringLiteral("晚于"), QStringLiteral("介于")});
    m_comparison->setCurrentIndex(0);
    m_firstDate = dateBox(QStringLiteral("日期框3"), today, conditions);
    m_secondDate = dateBox(QStringLiteral("日期框4"), today, conditions);
    // Hidden until 介于 (index 3) is chosen; the connection at the end of the constructor shows and
    // hides it.
    m_secondDate->hide();
    // Nothing sets the cancellation date: a batch is cancelled on the day it is done.
    m_cancellationDate = dateBox(QStringLiteral("日期框批销毁"), today, conditions);
    m_cancellationDate->hide();

    auto *form = new QGridLayout(conditions);
    form->addWidget(new QLabel(QStringLiteral("单位名称"), conditions), 0, 0);
    form->addWidget(m_unitName, 0, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("许可证编号"), conditions), 0, 4);
    form->addWidget(m_licenceNumber, 0, 5, 1, 3);
    form->addWidget(m_startDate, 1, 0);
    form->addWidget(m_endDate, 1, 1);
    form->addWidget(m_comparison, 1, 2);
    form->addWidget(m_firstDate, 1, 3);
    form->addWidget(m_secondDate, 1, 4);
    form->addWidget(m_cancellationDate, 1, 5);

    auto *buttons = new QHBoxLayout;
    QPushButton *query = nonDefaultButton(QStringLiteral("开始查询"), this);
    QPushButton *clear = nonDefaultButton(QStringLiteral("清除条件"), this);
    QPushButton *cancel = nonDefaultButton(QStringLiteral("注销"), this);
    QPushButton *overdue = nonDefaultButton(QStringLiteral("超期数据显示"), this);
    QPushButton *back = nonDefaultButton(QStringLiteral("返回"), this);
    for (QPushButton *button : {query, clear, cancel, overdue, back})
        buttons->addWidget(button);
    // The button row spans all eight grid columns under the two rows of conditions.
    form->addLayout(buttons, 2, 0, 1, 8);

    m_count = new QLabel(QStringLiteral("暂无查询结果"), this);
    m_count->setObjectName(QStringLiteral("标签3"));

    m_grid = new LazyGrid(this);
    m_grid->setObjectName(QStringLiteral("注销高级表格1"));
    // Headers and widths are cut to the same kColumns as gridColumns(), so the grid's columns
    // match the rows QueryRows reads.
    m_grid->setColumns(licenceListHeaders().mid(0, kColumns), licenceListWidths().mid(0, kColumns));
    m_grid->setDataRowHeight(30);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addWidget(m_count);
    layout->addWidget(m_grid, 1);

    connect(query, &QPushButton::clicked, this, &BatchCancelWindow::startQuery);
    connect(clear, &QPushButton::clicked, this, &BatchCancelWindow::clearConditions);
    connect(cancel, &QPushButton::clicked, this, &BatchCancelWindow::cancelSelected);
    connect(overdue, &QPushButton::clicked, this, &BatchCancelWindow::showOverdue);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    // The second date is only shown for 介于, but criteria() always reads it; whether it is used is
    // left to batchCancelQuery.
    connect(m_comparison, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_secondDate->setVisible(index == 3); });
}

// When neither radio is checked, dateColumn keeps the default of BatchCancelCriteria; the
// comparison goes out as the combo's text, not its index.
BatchCancelCriteria BatchCancelWindow::criteria() const
{
    BatchCancelCriteria c;
    c.unitName = m_unitName->text();
    c.licenceNumber = m_licenceNumber->text();
    if (m_startDate->isChecked())
        c.dateColumn = BatchCancelCriteria::DateColumn::Start;
    else if (m_endDate->isChecked())
        c.dateColumn = BatchCancelCriteria::DateColumn::End;
    c.comparison = m_comparison->currentText();
    c.first = m_firstDate->date();
    c.second = m_secondDate->date();
    return c;
}

// A built query replaces m_keptQuery even when a refusal is also set, but a refusal stops before
// any listing. With nothing built and nothing kept, the grid is emptied and the count reads 0;
// otherwise the kept query, new or from an earlier click, is listed again.
void BatchCancelWindow::startQuery()
{
    QString refusal;
    if (std::optional<RowQuery> built = batchCancelQuery(criteria(), &refusal))
        m_keptQuery = std::move(built);
    if (!refusal.isEmpty()) {
        m_context.prompter.inform(refusal, Prompter::defaultTitle(), this, Prompter::Icon::Warning);
        return;
    }
    if (!m_keptQuery) {
        m_grid->clear();
        m_count->setText(countText(0));
        return;
    }
    list(*m_keptQuery);
}

// Only the texts and the radios are cleared; the comparison, the dates and m_keptQuery stay, so
// the next 开始查询 can still fall back on the kept statement.
void BatchCancelWindow::clearConditions()
{
    m_unitName->clear();
    m_licenceNumber->clear();
    // Radio buttons of one group never uncheck each other to none.
    for (QRadioButton *button : {m_startDate, m_endDate}) {
        // Exclusivity is switched back on at once so that the user's clicks stay exclusive.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

void BatchCancelWindow::showOverdue()
{
    // m_keptQuery is left alone, so a later 开始查询 whose conditions build nothing lists the last
    // kept statement, not the overdue rows.
    list(overdueQuery(m_context.clock.today()));
}

void BatchCancelWindow::list(const RowQuery &query)
{
    // The old source is dropped first, so a failed open leaves an empty grid rather than stale
    // rows.
    m_grid->clear();
    // 许可证号 is the key column that forEachSelectedKey later hands back for the selected rows.
    auto rows = std::make_unique<QueryRows>(m_context.database, query, gridColumns(), QStringLiteral("许可证号"));
    QString error;
    if (!rows->open(&error)) {
        m_count->setText(countText(0));
        m_context.prompter.inform(error, Prompter::defaultTitle(), this, Prompter::Icon::Warning);
        return;
    }
    // The count is of the rows listed: cancelled licences are not among them.
    m_count->setText(countText(rows->rowCount()));
    // The grid takes ownership of the rows; cancelSelected relies on every source set here being a
    // QueryRows.
    m_grid->setSource(std::move(rows));
}

void BatchCancelWindow::cancelSelected()
{
    const int current = m_grid->currentDataRow();
    // Returns without any prompt when the grid holds at most one row or has no current data row,
    // so the confirmation is only asked with something to cancel.
    if (m_grid->rows() <= 1 || current == 0)
        return;

    const int selected = m_grid->selectedRowCount();
    // The count asked about is the number of selected rows, or 1 when only the current row will be
    // used; for example, 3 selected rows ask about 3 units.
    if (!m_context.prompter.ask(
                QStringLiteral("即将注销选中的%1户单位的餐饮服务许可证，请确认！").arg(selected > 0 ? selected : 1),
                QStringLiteral("重要提示"), this))
        return;

    // Exactly the rows selected, gaps left out; without a selection the current row.
    QStringList numbers;
    bool read = true;
    if (selected > 0) {
        // A false return from forEachSelectedKey becomes an Archive failure below, without the
        // database being touched.
        read = m_grid->forEachSelectedKey([&](const QString &key) {
            numbers << key;
            return true;
        });
    } else {
        // Without a selection, column 2 of the current row is taken as the licence number.
        numbers << m_grid->cell(current, 2);
    }
    // If every key was empty, cancelLicences gets an empty list and returns no failure with
    // nothing cancelled.
    numbers.removeAll(QString());

    BatchCancelOutcome outcome;
    if (!read) {
        outcome.failure = BatchCancelOutcome::Failure::Archive;
    } else {
        // The lambda runs under the write lock inside cancelLicences; a missing source counts as
        // current, so no staleness check is made.
        auto *listed = static_cast<QueryRows *>(m_grid->source());
        outcome = cancelLicences(m_context.database, numbers, m_cancellationDate->date(), m_context.clock.now(),
                                 m_context.state.operatorName,
                                 [this, listed] { return !listed || listed->index().isCurrent(m_context.database); });
    }

    // Each callback is optional; clearGrid runs before refresh.
    const auto refreshRegister = [this] {
        if (m_refresh.clearGrid)
            m_refresh.clearGrid();
        if (m_refresh.refresh)
            m_refresh.refresh();
    };
    if (outcome.failure != BatchCancelOutcome::Failure::None) {
        // Nothing was cancelled; the lists show the data as it still stands.
        if (outcome.failure == BatchCancelOutcome::Failure::Changed)
            m_context.prompter.inform(QStringLiteral("这条许可证已被其他工作站修改，请刷新后再操作。"),
                                      Prompter::tipTitle(), this, Prompter::Icon::Warning);
        else
            m_context.prompter.inform(outcome.failure == BatchCancelOutcome::Failure::Archive
                                              ? QStringLiteral("批量注销时，数据备份失败了~~~~")
                                              : QStringLiteral("批量注销删除数据失败----"),
                                      Prompter::defaultTitle(), this, Prompter::Icon::Warning);
        // The listed rows are read again so that the grid shows the register as it still stands
        // after the failed attempt.
        if (RowSource *source = m_grid->source()) {
            static_cast<QueryRows *>(source)->open();
            m_grid->reload();
        }
        refreshRegister();
        return;
    }

    // skipped covers numbers that matched no licence in force; for example, 5 numbers of which 2
    // were already cancelled give 3 cancelled and 2 skipped.
    m_context.prompter.inform(QStringLiteral("批量注销---删除数据成功----"), Prompter::defaultTitle(), this);
    if (outcome.skipped > 0) {
        m_context.prompter.inform(
                QStringLiteral("其中%1户单位的许可证已经注销或已不存在，没有再次注销。").arg(outcome.skipped),
                Prompter::defaultTitle(), this);
    }
    // The grid is refilled from the conditions or m_keptQuery, not from the overdue list, even
    // when that list was the one shown.
    startQuery();
    // Set before the callbacks run, so the register refresh sees the query view.
    m_context.state.registerView = RegisterView::Query;
    refreshRegister();
}

void openBatchCancel(AppContext &context, RegisterRefresh refresh, QWidget *mainWindow)
{
    // The dialog lives on the stack for the whole of runDialog.
    BatchCancelWindow window(context, std::move(refresh), mainWindow);
    context.prompter.runDialog(window);
}
