/*
 * Lists the applications accepted in a chosen period and exports or prints that list. The period's
 * two date boxes start at the clock's today. 查询 reads the rows from acceptanceSummary::rows and
 * hands them to a LazyGrid. 导入Excel fills the summary template with the grid's texts, and 打印
 * previews the grid. A further button opens the open applications' time limits, and 返回 closes the
 * dialog.
 */
#include "procedure/AcceptanceSummaryWindow.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "context/AppContext.h"
#include "platform/Clock.h"
#include "widgets/LazyGrid.h"
#include "platform/Prompter.h"
#include "platform/RowSource.h"
#include "platform/TemplateDocument.h"
#include "procedure/AcceptanceSummary.h"
#include "procedure/DueApplicationsWindow.h"
#include "procedure/FormControls.h"
#include "procedure/ProcedureDocuments.h"

using formControls::button;

AcceptanceSummaryWindow::AcceptanceSummaryWindow(AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("AcceptanceSummaryWindow"));
    setWindowTitle(QStringLiteral("受理登记汇总"));

    auto *layout = new QVBoxLayout(this);
    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("受理日期："), this));
    const QDate today = m_context.clock.today();
    m_from = formControls::dateBox(today, QStringLiteral("日期框开始"), this);
    m_to = formControls::dateBox(today, QStringLiteral("日期框截止"), this);
    period->addWidget(m_from);
    period->addWidget(new QLabel(QStringLiteral("----"), this));
    period->addWidget(m_to);
    period->addSpacing(12);
    // Each entry pairs a button text with the member function its click runs.
    const std::pair<const char *, void (AcceptanceSummaryWindow::*)()> actions[]
            = {{"查询", &AcceptanceSummaryWindow::query},
               {"导入Excel", &AcceptanceSummaryWindow::exportToWorkbook},
               {"打印", &AcceptanceSummaryWindow::print}};
    for (const auto &[text, work] : actions) {
        QPushButton *b = button(QString::fromUtf8(text), QString::fromUtf8(text), this);
        period->addWidget(b);
        // The pointer to member is connected directly, so each button calls its own slot on this
        // window.
        connect(b, &QPushButton::clicked, this, work);
    }
    // The applications still open, beside the period's list.
    QPushButton *due = button(QStringLiteral("未办结时限"), QStringLiteral("未办结时限"), this);
    period->addWidget(due);
    connect(due, &QPushButton::clicked, this, [this] { openDueApplications(m_context, this); });
    QPushButton *back = button(QStringLiteral("返回"), QStringLiteral("返回"), this);
    period->addWidget(back);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    period->addStretch(1);
    layout->addLayout(period);

    m_grid = new LazyGrid(this);
    m_grid->setObjectName(QStringLiteral("高级表格受理汇总"));
    m_grid->setColumns(acceptanceSummary::headers(), acceptanceSummary::columnWidths());
    m_grid->setDataRowHeight(acceptanceSummary::kRowHeight);
    // The summary's source holds the period whole and makes a block's texts again at little cost: the grid keeps
    // only the blocks around what is in view, so that a long period's texts are not held twice.
    m_grid->setCacheLimit(4);
    layout->addWidget(m_grid, 1);
    resize(1000, 600);
}

void AcceptanceSummaryWindow::query()
{
    // The grid is cleared before reading, so a failed query leaves an empty list and not the
    // previous period's rows.
    m_grid->clear();
    QString error;
    std::unique_ptr<RowSource> rows = acceptanceSummary::rows(m_context.database, m_from->date(), m_to->date(), &error);
    if (!rows) {
        // The engine's message is shown as it stands, and the grid stays empty.
        m_context.prompter.inform(error, Prompter::defaultTitle(), this, Prompter::Icon::None);
        return;
    }
    m_grid->setSource(std::move(rows));
}

void AcceptanceSummaryWindow::exportToWorkbook()
{
    QList<QStringList> rows;
    // Grid row 0 is left out, and the data rows from 1 on are taken with all their displayed
    // texts.
    rows.reserve(m_grid->rows() - 1);
    for (int row = 1; row < m_grid->rows(); ++row)
        rows << m_grid->rowTexts(row);
    // The rows go in from sheet row kFirstSheetRow, and numberColumns marks 序号 and the area to be
    // written as numbers.
    produceTemplateWorkbook(procedureDocumentContext(m_context), acceptanceSummary::templateName(), rows,
                            acceptanceSummary::kFirstSheetRow, acceptanceSummary::numberColumns(), this);
}

void AcceptanceSummaryWindow::print()
{
    // The list prints under its header row alone; it has no title of its own.
    m_grid->printPreview(m_context.prompter);
}

void openAcceptanceSummary(AppContext &context, QWidget *parent)
{
    // The window lives only for this call. runDialog runs it through the prompter, and it is
    // destroyed when this function returns.
    AcceptanceSummaryWindow window(context, parent);
    context.prompter.runDialog(window);
}
