/*
 * Lays out the combined-query tab with fixed coordinates and ties its boxes to the query
 * functions. The constructor places a check box and an edit box for each value criterion from
 * kPlaced, two tickable date ranges, the lazy grid and one hidden choice list shared by all
 * criteria. Ticking a criterion refills that list, moves it under the criterion's edit box and
 * remembers the criterion, so a later double click fills the right box. runQuery reads the boxes
 * through criteria(), builds the statement, gives the opened rows to the grid and logs the query.
 */
#include "reports/CombinedQueryTab.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QResizeEvent>

#include <memory>

#include "context/AppContext.h"
#include "platform/Clock.h"
#include "widgets/LazyGrid.h"
#include "platform/Prompter.h"
#include "store/QueryRows.h"

namespace {

constexpr int kRowTop = 30;
constexpr int kRowPitch = 26;
constexpr int kBoxHeight = 22;
// The grid starts 12 pixels below the fourth row of boxes, the date row: 4 × 26 + 30 + 12 = 146.
constexpr int kGridTop = 4 * kRowPitch + kRowTop + 12;

struct Placed
{
    Criterion criterion;
    const char *text;
    const char *checkName;
    const char *editName;
    // Selects the x positions from left and edit in the constructor.
    int column; // 0 left, 1 right
    int row;
};

// Left: region, issue reason, remark; right: category, nature. The choice list opens under the edit box.
const Placed kPlaced[] = {
        {Criterion::Region, "行政区域", "选择框行政区域", "编辑框行政区域", 0, 0},
        {Criterion::Nature, "经济性质", "选择框经济性质", "编辑框经济性质", 1, 1},
        {Criterion::IssueKind, "发证原因", "选择框发证类别", "编辑框发证类别", 0, 1},
        {Criterion::Category, "许可类别", "选择框许可类别", "编辑框许可类别", 1, 0},
        {Criterion::Remark, "许可备注", "选择框许可备注", "编辑框许可备注", 0, 2},
};

QDateEdit *dateBox(const QString &name, const QDate &day, QWidget *parent)
{
    auto *box = new QDateEdit(day, parent);
    box->setObjectName(name);
    box->setCalendarPopup(true);
    // As every other date of the program reads: 2026年3月5日.
    box->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    return box;
}

} // namespace

CombinedQueryTab::CombinedQueryTab(AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("综合查询"));
    // The edit boxes' x values, 85 and 349, match the list positions in the criterion table. A
    // list therefore opens just under its box: Region's box spans y 30 to 52, and its list starts
    // at 53.
    const int left[2] = {10, 274};
    const int edit[2] = {85, 349};
    for (const Placed &p : kPlaced) {
        const int y = kRowTop + p.row * kRowPitch;
        auto *check = new QCheckBox(QString::fromUtf8(p.text), this);
        check->setObjectName(QString::fromUtf8(p.checkName));
        check->setGeometry(left[p.column], y, 74, kBoxHeight);
        auto *box = new QLineEdit(this);
        box->setObjectName(QString::fromUtf8(p.editName));
        box->setGeometry(edit[p.column], y, 170, kBoxHeight);
        // Stored by the criterion's value, not in kPlaced order, so criteria() and the accessors
        // can index by Criterion.
        m_checks[static_cast<size_t>(p.criterion)] = check;
        m_edits[static_cast<size_t>(p.criterion)] = box;
        // QAbstractButton::clicked is not emitted by setChecked, so only a click, or a call to
        // click(), opens the list.
        connect(check, &QCheckBox::clicked, this,
                [this, criterion = p.criterion](bool checked) { criterionClicked(criterion, checked); });
    }

    // All four date boxes start at today's date from the context's clock.
    const QDate today = context.clock.now().date();
    // The periods sit on the fourth row: 30 + 3 × 26 = 108.
    const int periods = kRowTop + 3 * kRowPitch;
    m_issuePeriod = new QCheckBox(QStringLiteral("发证时间"), this);
    m_issuePeriod->setObjectName(QStringLiteral("选择框发证时间"));
    m_issuePeriod->setGeometry(left[0], periods, 74, kBoxHeight);
    m_issueFirst = dateBox(QStringLiteral("日期框开始1"), today, this);
    m_issueFirst->setGeometry(edit[0], periods, 110, kBoxHeight);
    auto *to = new QLabel(QStringLiteral("到"), this);
    to->setGeometry(edit[0] + 114, periods, 20, kBoxHeight);
    m_issueLast = dateBox(QStringLiteral("日期框截止1"), today, this);
    m_issueLast->setGeometry(edit[0] + 134, periods, 110, kBoxHeight);

    m_validity = new QCheckBox(QStringLiteral("效期  起"), this);
    m_validity->setObjectName(QStringLiteral("选择框效期时间"));
    // The validity group sits 100 pixels right of the right-hand column.
    m_validity->setGeometry(left[1] + 100, periods, 74, kBoxHeight);
    m_validFirst = dateBox(QStringLiteral("日期框起"), today, this);
    m_validFirst->setGeometry(edit[1] + 100, periods, 110, kBoxHeight);
    auto *until = new QLabel(QStringLiteral("止"), this);
    until->setGeometry(edit[1] + 214, periods, 20, kBoxHeight);
    m_validLast = dateBox(QStringLiteral("日期框止"), today, this);
    m_validLast->setGeometry(edit[1] + 234, periods, 110, kBoxHeight);

    m_grid = new LazyGrid(this);
    m_grid->setObjectName(QStringLiteral("高级表格综合查询"));
    m_grid->setColumns(combinedQueryHeaders(), combinedQueryWidths());
    m_grid->setDataRowHeight(26);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("列表框项目"));
    m_list->resize(170, 160);
    m_list->hide();
    // A double click fills the remembered criterion's box and hides the list.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CombinedQueryTab::pickChoice);
}

void CombinedQueryTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Clamped at zero, so a tab smaller than its margins gives an empty grid rather than a
    // negative size.
    m_grid->setGeometry(8, kGridTop, std::max(0, width() - 16), std::max(0, height() - kGridTop - 8));
}

CombinedCriteria CombinedQueryTab::criteria() const
{
    CombinedCriteria c;
    for (int i = 0; i < kCriteria; ++i) {
        // Index i in m_checks and m_edits is the Criterion's value, matching
        // CombinedCriteria::values. A ticked box is taken as typed, so an empty one is bound as an
        // empty value.
        if (m_checks[static_cast<size_t>(i)]->isChecked())
            c.values[static_cast<size_t>(i)] = m_edits[static_cast<size_t>(i)]->text();
    }
    // The dates are passed on as shown and are not reordered.
    if (m_issuePeriod->isChecked())
        c.issuePeriod = std::pair{m_issueFirst->date(), m_issueLast->date()};
    if (m_validity->isChecked())
        c.validity = std::pair{m_validFirst->date(), m_validLast->date()};
    return c;
}

void CombinedQueryTab::criterionClicked(Criterion criterion, bool checked)
{
    // Unticking keeps the edit box's text; the criterion only drops out of the next query.
    if (!checked)
        return;
    // Remembered before the lookup, so the choice takes effect even when the lookup then fails.
    m_remembered = criterion;
    m_list->move(choiceListPosition(criterion));
    // Cleared first, so no values from the previous criterion remain.
    m_list->clear();
    QString error;
    const std::optional<QStringList> values = choiceValues(m_context.database, criterion, &error);
    if (!values) {
        m_context.prompter.inform(error, Prompter::defaultTitle(), this, Prompter::Icon::None);
        return;
    }
    m_list->addItems(*values);
    m_list->show();
    // raise puts the list above its sibling widgets.
    m_list->raise();
}

void CombinedQueryTab::pickChoice(QListWidgetItem *item)
{
    // Without a remembered criterion, nothing is written, but the list is still hidden.
    if (m_remembered) {
        // The list's current item wins over the double-clicked one; the double-clicked item is
        // used only when there is no current item.
        const QListWidgetItem *current = m_list->currentItem() ? m_list->currentItem() : item;
        if (current)
            m_edits[static_cast<size_t>(*m_remembered)]->setText(current->text());
    }
    m_list->hide();
}

void CombinedQueryTab::runQuery()
{
    const CombinedCriteria c = criteria();
    // Cleared before the statement is built, so a refused or failed query leaves only the header
    // row.
    m_grid->clear();
    QString error;
    const std::optional<RowQuery> query = combinedQuery(c, &error);
    if (!query) {
        m_context.prompter.inform(error, Prompter::defaultTitle(), this, Prompter::Icon::Warning);
        return;
    }
    // The rows are owned here until setSource moves them into the grid.
    auto rows = std::make_unique<QueryRows>(m_context.database, *query, combinedQueryColumns());
    if (!rows->open(&error)) {
        m_context.prompter.inform(error, Prompter::defaultTitle(), this, Prompter::Icon::None);
        return;
    }
    m_grid->setSource(std::move(rows));
    // Logged only after the rows opened, with a text built from the same criteria the statement
    // used.
    writeLog(m_context, combinedQueryLogText(c));
}
