/*
 * A modal list of the open applications, built on dueApplications. refresh rereads them, fills the
 * grid, colours overdue rows red and sums the counts into the label above. 办结 closes the selected
 * applications in one transaction and then refreshes, and 打印 previews the grid.
 * openDueApplications runs the window, and remindOfDueApplications asks first at login and opens
 * it only on a yes.
 */
#include "procedure/DueApplicationsWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "context/AppContext.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "procedure/FormControls.h"
#include "store/Acceptance.h"
#include "store/SaveFailure.h"
#include "store/Transaction.h"
#include "store/WorkCalendar.h"
#include "widgets/Grid.h"

using formControls::button;

namespace {

const QColor kOverdue(255, 0, 0);

} // namespace

DueApplicationsWindow::DueApplicationsWindow(AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("DueApplicationsWindow"));
    setWindowTitle(QStringLiteral("未办结申请时限"));

    auto *layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("时限说明"));
    layout->addWidget(m_summary);
    m_grid = new Grid(this);
    m_grid->setObjectName(QStringLiteral("高级表格办理时限"));
    m_grid->setColumns(dueHeaders(), dueColumnWidths());
    m_grid->setDataRowHeight(26);
    layout->addWidget(m_grid, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Each button's caption is also its object name, and each button runs the member function
    // paired with it.
    const std::pair<const char *, void (DueApplicationsWindow::*)()> actions[]
            = {{"刷新", &DueApplicationsWindow::refresh},
               {"办结", &DueApplicationsWindow::finishSelected},
               {"打印", &DueApplicationsWindow::print}};
    for (const auto &[text, work] : actions) {
        QPushButton *b = button(QString::fromUtf8(text), QString::fromUtf8(text), this);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, work);
    }
    QPushButton *back = button(QStringLiteral("返回"), QStringLiteral("返回"), this);
    buttons->addWidget(back);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(buttons);
    resize(980, 560);

    // The list is filled before the window shows, so it never opens empty while applications
    // exist.
    refresh();
}

void DueApplicationsWindow::refresh()
{
    QString error;
    // A read failure is reported, but the grid is still rebuilt from whatever was read, possibly
    // nothing.
    m_applications = dueApplications(m_context.database, loadWorkCalendar(m_context.database), m_context.clock.today(),
                                     &error);
    if (!error.isEmpty())
        m_context.prompter.inform(QStringLiteral("受理信息读取失败：%1").arg(error), Prompter::tipTitle(), this,
                                  Prompter::Icon::Warning);
    // Application i goes to row i + 1. The grid is first cut back to its first row and then grown
    // to the new count, so the rows are laid out afresh on each refresh.
    m_grid->setRows(1);
    m_grid->setRows(static_cast<int>(m_applications.size()) + 1);
    int overdue = 0;
    int soon = 0;
    for (int i = 0; i < m_applications.size(); ++i) {
        const DueApplication &a = m_applications.at(i);
        const QStringList cells = dueRowTexts(a, i + 1);
        for (int column = 0; column < cells.size(); ++column)
            m_grid->setCell(i + 1, column, cells.at(column));
        if (a.overdue)
            m_grid->setRowTextColour(i + 1, kOverdue);
        overdue += a.overdue ? 1 : 0;
        soon += a.dueSoon() ? 1 : 0;
    }
    // Nothing is chosen until the clerk chooses it.
    m_grid->setCurrentDataRow(0);
    m_grid->clearSelection();
    m_summary->setText(
            QStringLiteral("未办结的申请共%1件，按许可时限先后排列；已超期%2件（红色），%3个工作日内到期%4件。"
                           "剩余工作日按节假日设置计算。")
                    .arg(m_applications.size())
                    .arg(overdue)
                    .arg(kDueSoonWorkingDays)
                    .arg(soon));
}

void DueApplicationsWindow::print()
{
    // A single row means no application is listed, so there is nothing to print.
    if (m_grid->rows() <= 1)
        return;
    m_grid->setPrintTitle(QStringLiteral("未办结申请时限"), QStringLiteral("黑体"), 20, 1, 2);
    m_grid->printPreview(m_context.prompter);
}

void DueApplicationsWindow::finishSelected()
{
    QList<DueApplication> chosen;
    // Selected rows map back to m_applications by row - 1; rows beyond the list are skipped.
    for (int row : m_grid->selectedDataRows()) {
        if (row <= m_applications.size())
            chosen << m_applications.at(row - 1);
    }
    if (chosen.isEmpty()) {
        m_context.prompter.inform(QStringLiteral("请在列表中选择要办结的申请。"), Prompter::tipTitle(), this);
        return;
    }
    // One application is named by its number and applicant; several are only counted.
    const QString question
            = chosen.size() == 1
                      ? QStringLiteral("受理编号为“%1”的申请（%2）将标记为已办结，不再计算时限。确认吗？")
                                .arg(chosen.first().number, chosen.first().applicant)
                      : QStringLiteral("选中的%1件申请将标记为已办结，不再计算时限。确认吗？").arg(chosen.size());
    if (!m_context.prompter.ask(question, Prompter::tipTitle(), this))
        return;
    // All of them or none, each with its detail row.
    StoreResult saved;
    {
        // The transaction lives only in this block. A failure at begin, at any application or at
        // commit stops the rest, and saved keeps that failure for the message below.
        Transaction transaction(m_context.database);
        saved = transaction.begun();
        const ChangeAuthor author = changeAuthor(m_context);
        for (const DueApplication &a : std::as_const(chosen)) {
            if (!saved)
                break;
            bool finished = false;
            saved = finishAcceptanceWithDetails(m_context.database, author, a.number, &finished);
            // A call that succeeds without closing the application still counts as a failure,
            // taking the database's last error, so the batch is given up.
            if (saved && !finished)
                saved = StoreResult::failure(m_context.database.lastError());
        }
        if (saved)
            saved = transaction.commit();
    }
    if (!saved) {
        m_context.prompter.inform(withSaveFailureReason(QStringLiteral("办结没有保存"), m_context.database),
                                  Prompter::tipTitle(), this, Prompter::Icon::Warning);
        return;
    }
    // After the commit, the list and the counts are rebuilt from the store.
    refresh();
}

void openDueApplications(AppContext &context, QWidget *parent)
{
    // The window lives on the stack for as long as runDialog runs.
    DueApplicationsWindow window(context, parent);
    context.prompter.runDialog(window);
}

void remindOfDueApplications(AppContext &context, QWidget *parent)
{
    // No error pointer is passed, so a failed read gives an empty list and no question at all.
    const QString text = dueReminderText(
            dueApplications(context.database, loadWorkCalendar(context.database), context.clock.today()));
    if (text.isEmpty() || !context.prompter.ask(text, Prompter::tipTitle(), parent))
        return;
    openDueApplications(context, parent);
}
