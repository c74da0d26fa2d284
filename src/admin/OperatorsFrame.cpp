/*
 * Lists the operators, adds one, and deletes one, going to the database through the store
 * functions each time. The list numbers the names from 1 in the order operatorNamesByName returns
 * them. Adding checks, in this order, for a blank field, a mismatched pair of passwords and a name
 * already taken; the first check that fails tells the user and stops. Deleting refuses when only
 * one operator is left or nothing is selected, and asks before it deletes. After either change
 * succeeds, the list is refilled from the database, so its numbers never drift from what is
 * stored.
 */
#include "admin/OperatorsFrame.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "context/AppContext.h"
#include "platform/Prompter.h"
#include "store/Blanks.h"
#include "store/Operators.h"
#include "store/SaveFailure.h"

OperatorsFrame::OperatorsFrame(AppContext &context, QWidget *parent)
    : QGroupBox(QStringLiteral("人员管理"), parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("人员管理"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("超级列表框2"));
    // Two columns: the serial number and the name. remove() reads the name from column 1.
    m_list->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("姓名")});
    m_list->setRootIsDecorated(false);
    m_list->setColumnWidth(0, 50);
    m_list->setColumnWidth(1, 90);
    m_list->setMinimumWidth(160);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("编辑框10"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("编辑框6"));
    m_password->setEchoMode(QLineEdit::Password);
    m_confirm = new QLineEdit(this);
    m_confirm->setObjectName(QStringLiteral("编辑框确认"));
    m_confirm->setEchoMode(QLineEdit::Password);
    auto *addButton = new QPushButton(QStringLiteral("增加"), this);
    addButton->setObjectName(QStringLiteral("增加"));
    auto *deleteButton = new QPushButton(QStringLiteral("删除"), this);
    deleteButton->setObjectName(QStringLiteral("删除"));
    connect(addButton, &QPushButton::clicked, this, &OperatorsFrame::add);
    connect(deleteButton, &QPushButton::clicked, this, &OperatorsFrame::remove);

    auto *layout = new QGridLayout(this);
    // The list spans rows 0 to 4 of column 0. Row 4 takes the spare height, so the fields and
    // buttons stay together at the top.
    layout->addWidget(m_list, 0, 0, 5, 1);
    layout->addWidget(new QLabel(QStringLiteral("姓名："), this), 0, 1);
    layout->addWidget(m_name, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("密码："), this), 1, 1);
    layout->addWidget(m_password, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("确认密码："), this), 2, 1);
    layout->addWidget(m_confirm, 2, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(addButton);
    buttons->addWidget(deleteButton);
    layout->addLayout(buttons, 3, 1, 1, 2);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 1);

    // Filled here so the operators show before any button is pressed.
    fillList();
}

void OperatorsFrame::tell(const QString &text)
{
    m_context.prompter.inform(text, Prompter::tipTitle(), this);
}

void OperatorsFrame::fillList()
{
    // Cleared first, so refilling after an add or a delete never repeats rows.
    m_list->clear();
    const QStringList names = operatorNamesByName(m_context.database);
    // The serial is only the position plus one: the third name gets 3. It is not stored, so it
    // shifts after a delete.
    for (int i = 0; i < names.size(); ++i)
        m_list->addTopLevelItem(new QTreeWidgetItem({QString::number(i + 1), names.at(i)}));
}

void OperatorsFrame::add()
{
    if (blanks::isBlank(m_name->text()) || blanks::isBlank(m_password->text())) {
        tell(QStringLiteral("对不起，增加的用户及密码不能为空"));
        return;
    }
    if (m_password->text() != m_confirm->text()) {
        tell(QStringLiteral("两次输入的密码不一致，请重新输入！"));
        // On a mismatch, both password boxes are emptied and focus returns to the first one, while
        // the name is kept.
        m_password->clear();
        m_confirm->clear();
        m_password->setFocus();
        return;
    }
    // The taken check and the stored row both use the form from blanks::removed, so the name is
    // compared in the same form it is saved in.
    const QString name = blanks::removed(m_name->text());
    if (operatorNameTaken(m_context.database, name)) {
        tell(QStringLiteral("操作员名字重复，请重新输入！"));
        return;
    }
    // The password as typed, blanks and all: the login hashes what is typed.
    if (addOperator(m_context.database, name, m_password->text()) != 1) {
        // Any result other than 1 counts as a failure. The database's reason is added to the
        // message.
        tell(withSaveFailureReason(QStringLiteral("不小心失败了,嘻嘻"), m_context.database));
        return;
    }
    tell(QStringLiteral("保存成功"));
    fillList();
    // The boxes are cleared only after a successful save and refill, so a failed save leaves the
    // typed values for another try.
    m_name->clear();
    m_password->clear();
    m_confirm->clear();
}

void OperatorsFrame::remove()
{
    // The count is checked before the selection, so with one operator left this message shows even
    // when nothing is selected.
    if (operatorCount(m_context.database) <= 1) {
        tell(QStringLiteral("对不起，用户只剩一个了，不能删除该用户"));
        return;
    }
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        tell(QStringLiteral("请在列表中选择要删除的用户："));
        return;
    }
    if (!m_context.prompter.ask(QStringLiteral("真的要删除这个用户吗？"), QStringLiteral("请确认！"), this))
        return;
    // Deletes by the name in column 1 of the first selected item. Single selection means there is
    // at most one.
    const StoreResult deleted = deleteOperator(m_context.database, selected.first()->text(1));
    if (!deleted) {
        tell(QStringLiteral("删除失败，请检查！\n原因：") + deleted.message);
        return;
    }
    tell(QStringLiteral("成功删除该用户！"));
    fillList();
}
