/*
 * Shows the applicant query's entries in a three-column list and returns the 受理编号 of the one the
 * clerk picks. Each row stores its entry's index in m_entries, and confirm maps the selected row
 * back through it. 确定 and a double-click both confirm; without a selection the list stays open
 * after a prompt.
 */
#include "procedure/ApplicantListWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/Prompter.h"
#include "store/Texts.h"

ApplicantListWindow::ApplicantListWindow(QList<ApplicantEntry> entries, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_entries(std::move(entries))
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("ApplicantListWindow"));
    setWindowTitle(QStringLiteral("查询后申请人列表"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("申请人列表："), this);
    label->setObjectName(QStringLiteral("标签1"));
    layout->addWidget(label);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("申请人列表"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("申请日期"), QStringLiteral("申请人名称")});
    m_list->header()->setStretchLastSection(true);
    const int widths[] = {50, 150, 220};
    for (int column = 0; column < 3; ++column)
        m_list->setColumnWidth(column, widths[column]);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const ApplicantEntry &entry = m_entries.at(i);
        auto *row = new QTreeWidgetItem(m_list,
                                        {QString::number(i + 1), DateText(entry.applicationDate), entry.applicant});
        // The stored index, not the displayed 序号 (index + 1), is what confirm reads back.
        row->setData(0, Qt::UserRole, static_cast<qlonglong>(i));
    }
    layout->addWidget(m_list);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(ok->text());
    auto *back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(back->text());
    for (QPushButton *button : {ok, back}) {
        // With autoDefault off, focusing a button does not make it the dialog's default, so Return
        // does not act on either.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    resize(480, 360);

    connect(ok, &QPushButton::clicked, this, &ApplicantListWindow::confirm);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &ApplicantListWindow::confirm);
}

void ApplicantListWindow::confirm()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        m_prompter.inform(QStringLiteral("请选择需要查询的申请人..."), Prompter::tipTitle(), this);
        return;
    }
    // SingleSelection leaves at most one selected item, so the first is the choice.
    m_chosen = m_entries.at(selected.first()->data(0, Qt::UserRole).toLongLong()).number;
    accept();
}
