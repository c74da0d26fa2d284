/*
 * Connects the query panel's buttons and the register grid to one paged result. Each button writes
 * the view, the page number or the page size into the shared AppState and then calls
 * refreshRegister or showPage. showPage turns the panel's criteria and the view into a RowQuery
 * and rebuilds the ResultIndex only when that statement changed or the database moved on. It then
 * settles the page layout and writes that page's rows into the grid. Every refresh ends by
 * emitting viewShown with the caption of the view in AppState.
 */
#include "register/RegisterController.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "context/AppContext.h"
#include "platform/Clock.h"
#include "widgets/Grid.h"
#include "platform/Prompter.h"
#include "register/Paging.h"
#include "register/QueryPanel.h"
#include "register/RegisterRow.h"
#include "store/QueryRows.h"
#include "store/Recordset.h"
#include "store/Settings.h"

namespace {

// The lists' licence columns, and the acceptance number after them.
const QStringList kHeaders = licenceListHeaders() << QStringLiteral("受理编号");
// Each width belongs to the header at the same index; setupRegisterGrid compares only the header
// count, so both lists must grow together.
const QList<int> kWidths = licenceListWidths() << 80;

} // namespace

RegisterController::RegisterController(AppContext &context, Grid *grid, QueryPanel *panel, QWidget *window)
    : QObject(window)
    , m_context(context)
    , m_grid(grid)
    , m_panel(panel)
    , m_window(window)
{
    m_grid->setObjectName(QStringLiteral("高级表格1"));
    connect(m_panel->nextPageButton, &QPushButton::clicked, this, &RegisterController::nextPage);
    connect(m_panel->previousPageButton, &QPushButton::clicked, this, &RegisterController::previousPage);
    connect(m_panel->firstPageButton, &QPushButton::clicked, this, &RegisterController::firstPage);
    connect(m_panel->lastPageButton, &QPushButton::clicked, this, &RegisterController::lastPage);
    connect(m_panel->refreshButton, &QPushButton::clicked, this, &RegisterController::refreshData);
    connect(m_panel->queryButton, &QPushButton::clicked, this, &RegisterController::runQuery);
    connect(m_panel->expiredButton, &QPushButton::clicked, this, &RegisterController::showExpired);
    // All three archive buttons go through showArchive, which also puts the register back on its
    // first page.
    connect(m_panel->renewalArchiveButton, &QPushButton::clicked, this,
            [this] { showArchive(RegisterView::RenewalArchive); });
    connect(m_panel->changeArchiveButton, &QPushButton::clicked, this,
            [this] { showArchive(RegisterView::ChangeArchive); });
    connect(m_panel->cancellationArchiveButton, &QPushButton::clicked, this,
            [this] { showArchive(RegisterView::CancellationArchive); });
    // The row argument is ignored; the editor is only asked for in views where
    // showsArchiveOrExpired is false.
    connect(m_grid, &Grid::dataRowDoubleClicked, this, [this](int) {
        if (!showsArchiveOrExpired(m_context.state.registerView))
            emit editRequested();
    });

    m_contextMenu = new QMenu(m_grid);
    m_contextMenu->setObjectName(QStringLiteral("登记表菜单"));
    QAction *details = m_contextMenu->addAction(QStringLiteral("变更明细"));
    details->setObjectName(QStringLiteral("变更明细"));
    connect(details, &QAction::triggered, this, [this] {
        const int row = m_grid->selectedDataRow();
        // Column 2 is read as the licence number here. A selected row below 1 or a blank cell
        // emits nothing.
        const QString number = row > 0 ? m_grid->cell(row, 2) : QString();
        if (!number.isEmpty())
            emit changeDetailsRequested(number);
    });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, &RegisterController::showContextMenu);
}

void RegisterController::showContextMenu(const QPoint &at)
{
    // The row under the pointer is the one the menu acts on, as a left click would have chosen it.
    const int row = m_grid->rowAt(at.y()) + 1;
    // Data rows count from 1 and the view's rows from 0, hence the +1 here and the -1 in
    // selectRow. A blank licence cell, such as a padding row of a short page, gets no menu.
    if (row < 1 || m_grid->cell(row, 2).isEmpty())
        return;
    m_grid->setCurrentDataRow(row);
    m_grid->selectRow(row - 1);
    // The point is taken in viewport coordinates and mapped to the screen for exec.
    m_contextMenu->exec(m_grid->viewport()->mapToGlobal(at));
}

QString RegisterController::viewCaption() const
{
    return registerViewCaption(m_context.state.registerView);
}

void RegisterController::setupRegisterGrid()
{
    // Columns are reset only when their count differs, so cell texts survive a refresh. The extra
    // row is the header.
    if (m_grid->columnCount() != kHeaders.size())
        m_grid->setColumns(kHeaders, kWidths);
    m_grid->setDataRowHeight(30);
    m_grid->setRows(m_context.state.rowsPerPage + 1);
}

void RegisterController::clearGrid()
{
    m_grid->clearCells();
}

QueryCriteria RegisterController::criteria() const
{
    using Field = QueryCriteria::Field;
    QueryCriteria c;
    const QueryPanel &p = *m_panel;
    // Every checked entry overwrites field and text, so the last checked one in this list wins. A
    // checked date radio below overrides all of them.
    const QList<std::tuple<QRadioButton *, Field, QLineEdit *>> textCriteria
            = {{p.licenceNumberRadio, Field::LicenceNumber, p.licenceNumberEdit},
               {p.unitNameRadio, Field::UnitName, p.unitNameEdit},
               {p.addressRadio, Field::Address, p.addressEdit},
               {p.legalPersonRadio, Field::LegalPerson, p.legalPersonEdit},
               {p.categoryRadio, Field::Category, p.categoryEdit},
               {p.issueKindRadio, Field::IssueKind, p.issueKindEdit},
               {p.scopeNoteRadio, Field::ScopeNote, p.scopeNoteEdit},
               {p.areaRadio, Field::Area, p.areaEdit}};
    for (const auto &[radio, field, edit] : textCriteria) {
        if (radio->isChecked()) {
            c.field = field;
            c.text = edit->text();
        }
    }
    // The sign is copied whatever field is chosen; only the area criterion uses it.
    c.areaSign = p.areaSignCombo->currentText();
    if (p.issueDateRadio->isChecked()) {
        c.field = Field::IssueDate;
        c.from = p.issueFromDate->date();
        c.to = p.issueToDate->date();
    } else if (p.validityRadio->isChecked()) {
        c.field = Field::Validity;
        c.from = p.validFromDate->date();
        c.to = p.validToDate->date();
    }
    return c;
}

void RegisterController::refreshRegister()
{
    // Clearing the index makes showPage's isBuilt test fail, so the count is taken anew. A page
    // turn skips this and may reuse the count.
    m_result.clear();
    showPage();
}

void RegisterController::showPage()
{
    AppState &state = m_context.state;
    setupRegisterGrid();

    // The criteria are read from the panel at every page turn: a changed box is another result.
    const QueryCriteria c = criteria();
    QString refusal;
    const std::optional<RowQuery> query = registerQuery(state.registerView, c, m_context.clock.today(), &refusal);
    // A refused statement empties the index and the position label. The paging numbers in AppState
    // stay as they were, and no grid cells are written.
    if (!query) {
        m_result.clear();
        m_context.prompter.inform(refusal, Prompter::defaultTitle(), m_window, Prompter::Icon::Warning);
        m_panel->pagePositionLabel->clear();
        emit viewShown(viewCaption());
        return;
    }
    // With the panel unchanged and nothing written, a page turn compares equal here and reuses the
    // existing count and positions.
    if (!m_result.isBuilt() || !(m_shownQuery == *query) || !m_result.isCurrent(m_context.database)) {
        // The plain statement is recorded even when a wide date range is read differently below.
        // The next page turn builds the same plain statement, so it still compares equal.
        m_shownQuery = *query;
        RowQuery read = *query;
        const std::optional<DateRange> range = criterionDateRange(c);
        if (state.registerView == RegisterView::Query && range
            && rangeIsWide(m_context.database, QStringLiteral("发证数据"), range->column, range->from, range->to))
            read = *registerQuery(state.registerView, c, m_context.clock.today(), nullptr,
                                  DateRangeRead::InRegisterOrder);
        QString error;
        // A failed build is only reported; paging continues with whatever count the index then
        // gives.
        if (!m_result.build(m_context.database, read, &error))
            m_context.prompter.inform(error, Prompter::defaultTitle(), m_window, Prompter::Icon::None);
    }

    state.resultRows = m_result.count();
    const PageLayout page = computePage(state.resultRows, state.rowsPerPage, state.currentPage);
    // AppState takes its paging numbers from computePage's layout, not from the values the buttons
    // set.
    state.currentPage = page.currentPage;
    state.pageCount = page.pageCount;
    state.pageStart = page.pageStart;
    state.rowsOnPage = page.rowsOnPage;
    state.lastPageRows = page.lastPageRows;

    const Statement rows = m_result.rowsStatement(page.pageStart, page.rowsOnPage);
    Recordset rs(m_context.database);
    rs.openQuery(rows.sql, rows.values);
    int gridRow = 1;
    int number = page.firstNumber;
    // Cancelled rows are read but not shown, and only shown rows take a running number. For
    // example, 20 rows on a page with 2 cancelled fill grid rows 1 to 18, numbered firstNumber to
    // firstNumber+17. Rows 19 and 20 are then blanked below.
    for (int i = 0; i < page.rowsOnPage && !rs.atEnd(); ++i) {
        // A cancelled licence takes no grid row, but it counts toward the page.
        if (rs.readText(columnName(LicenceColumn::IssueKind)) != QStringLiteral("注销")) {
            const QStringList cells = registerRowTexts(rs, number++);
            for (int column = 0; column < cells.size(); ++column)
                m_grid->setCell(gridRow, column, cells.at(column));
            ++gridRow;
        }
        rs.moveNext();
    }
    rs.closeQuery();
    // A short page never shows the rows of an earlier page below its last row.
    for (int row = gridRow; row <= state.rowsPerPage; ++row) {
        for (int column = 0; column < kHeaders.size(); ++column)
            m_grid->setCell(row, column, QString());
    }
    // Running numbers of five digits and more are shown whole.
    m_grid->fitColumn(0, kWidths.at(0));
    m_panel->pagePositionLabel->setText(pagePositionText());
    emit viewShown(viewCaption());
}

QString RegisterController::pagePositionText() const
{
    const AppState &state = m_context.state;
    return QStringLiteral("第 %1 页／共 %2 页，共 %3 条")
            .arg(state.currentPage)
            .arg(state.pageCount)
            .arg(state.resultRows);
}

void RegisterController::nextPage()
{
    AppState &state = m_context.state;
    // The page only advances while it is below pageCount; on the last page the clerk is told
    // instead.
    if (state.currentPage < state.pageCount) {
        ++state.currentPage;
        showPage();
    } else {
        m_context.prompter.inform(QStringLiteral("已经是最后一页了！"), Prompter::defaultTitle(), m_window);
    }
}

void RegisterController::previousPage()
{
    AppState &state = m_context.state;
    // Pages 0 and 1 both count as the first page here.
    if (state.currentPage < 2) {
        m_context.prompter.inform(QStringLiteral("已经是第一页了"), Prompter::defaultTitle(), m_window);
        return;
    }
    --state.currentPage;
    showPage();
}

void RegisterController::firstPage()
{
    m_context.state.currentPage = 1;
    showPage();
}

void RegisterController::lastPage()
{
    m_context.state.currentPage = m_context.state.pageCount;
    showPage();
}

void RegisterController::refreshData()
{
    AppState &state = m_context.state;
    const QString typed = m_panel->rowsPerPageEdit->text().trimmed();
    bool ok = false;
    // A text such as "abc" fails toInt, and "0" fails the range test. Both bring back the current
    // page size in the box.
    const int rows = typed.toInt(&ok);
    // A huge count would take the grid gigabytes, and once stored it would stop every later start.
    if (!ok || rows < 1 || rows > kMaxRowsPerPage) {
        m_context.prompter.inform(QStringLiteral("每页显示行数应为1到%1之间的整数，请重新输入！").arg(kMaxRowsPerPage),
                                  Prompter::tipTitle(), m_window, Prompter::Icon::Warning);
        m_panel->rowsPerPageEdit->setText(QString::number(state.rowsPerPage));
        return;
    }
    // A valid page size also leaves any query or archive view for the normal register. The current
    // page number is kept.
    state.registerView = RegisterView::Normal;
    state.rowsPerPage = rows;
    // The trimmed text is stored as typed, so "020" is stored as "020" and used as 20.
    writeSetting(m_context, settingsKeys::otherSection, settingsKeys::rowsPerPage, typed, m_window);
    refreshRegister();
}

void RegisterController::runQuery()
{
    m_context.state.registerView = RegisterView::Query;
    clearGrid();
    const QueryCriteria c = criteria();
    QString refusal;
    // This call only decides whether the query runs and is logged. showPage builds the statement
    // again and shows any refusal itself.
    const bool runs = registerQuery(m_context.state.registerView, c, m_context.clock.today(), &refusal).has_value();
    refreshRegister();
    // Only a query that ran is logged.
    if (runs)
        writeLog(m_context, queryLogText(c));
}

void RegisterController::showExpired()
{
    // Unlike showArchive, this keeps the current page number. The log line is written even when
    // the result is empty.
    m_context.state.registerView = RegisterView::Expired;
    clearGrid();
    refreshRegister();
    writeLog(m_context, QStringLiteral("查询并显示过期失效数据"));
}

void RegisterController::showArchive(RegisterView view)
{
    AppState &state = m_context.state;
    state.currentPage = 1;
    state.registerView = view;
    clearGrid();
    refreshRegister();
    // Only the three archive views write a log line; the other views are listed so that the switch
    // names every value.
    switch (view) {
    case RegisterView::RenewalArchive:
        writeLog(m_context, QStringLiteral("查询并显示了延续许可的数据"));
        break;
    case RegisterView::ChangeArchive:
        writeLog(m_context, QStringLiteral("查询并显示了变更前的许可数据"));
        break;
    case RegisterView::CancellationArchive:
        writeLog(m_context, QStringLiteral("查询并显示了以前注销的许可数据"));
        break;
    case RegisterView::Normal:
    case RegisterView::Query:
    case RegisterView::Expired:
        break;
    }
}

RegisterRefresh RegisterController::refresher()
{
    return {[this] {
                // A cancellation switches to the query view. With no criterion ticked there is nothing to ask the
                // clerk about: the register is shown as it is.
                if (m_context.state.registerView == RegisterView::Query
                    && criteria().field == QueryCriteria::Field::None)
                    m_context.state.registerView = RegisterView::Normal;
                refreshRegister();
            },
            [this] {
                // The second function only blanks the grid, without reading anything.
                clearGrid();
            }};
}
