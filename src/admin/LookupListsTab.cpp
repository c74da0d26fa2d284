/*
 * Edits the six lookup lists of the register. A combo picks the list, a tree shows its values
 * numbered from 1, and a line edit holds a value to add or the new text for the picked one. pick
 * stores the selected row's value in m_picked, which change and remove act on. Each successful
 * add, change or delete calls fillList again, and that clears m_picked. In the issue-kinds list
 * the five fixed kinds can be neither changed nor deleted.
 */
#include "admin/LookupListsTab.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "context/AppContext.h"
#include "widgets/NamedControl.h"
#include "platform/Prompter.h"
#include "store/Blanks.h"
#include "store/SaveFailure.h"

// The five kinds that protectedKind refuses to change or delete.
bool isFixedIssueKind(const QString &value)
{
    static const QStringList fixed = {QStringLiteral("新发"), QStringLiteral("延续"), QStringLiteral("变更"),
                                      QStringLiteral("补发"), QStringLiteral("注销")};
    return fixed.contains(value);
}

LookupListsTab::LookupListsTab(AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    m_choice = new QComboBox(this);
    m_choice->setObjectName(QStringLiteral("组合框2"));
    // In the order of LookupList.
    m_choice->addItems({QStringLiteral("负责人管理"), QStringLiteral("类别管理"), QStringLiteral("类别备注管理"),
                        QStringLiteral("发证备注"), QStringLiteral("经济性质"), QStringLiteral("所属区域")});
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("超级列表框1"));
    m_list->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("项目")});
    m_list->setRootIsDecorated(false);
    m_list->setColumnWidth(0, 50);
    m_list->setColumnWidth(1, 138);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("编辑框7"));
    m_value->setMinimumWidth(160);

    auto *addButton = namedControl<QPushButton>(QStringLiteral("增加"), this);
    auto *changeButton = namedControl<QPushButton>(QStringLiteral("修改"), this);
    auto *deleteButton = namedControl<QPushButton>(QStringLiteral("删除"), this);
    auto *backButton = namedControl<QPushButton>(QStringLiteral("返回"), this);
    connect(addButton, &QPushButton::clicked, this, &LookupListsTab::add);
    connect(changeButton, &QPushButton::clicked, this, &LookupListsTab::change);
    connect(deleteButton, &QPushButton::clicked, this, &LookupListsTab::remove);
    connect(backButton, &QPushButton::clicked, this, &LookupListsTab::back);
    // Picking another list reloads the tree; a click and keyboard movement of the current row both
    // update m_picked.
    connect(m_choice, &QComboBox::currentIndexChanged, this, &LookupListsTab::fillList);
    connect(m_list, &QTreeWidget::itemClicked, this, &LookupListsTab::pick);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &LookupListsTab::pick);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("选择管理类别"), this), 0, 0);
    layout->addWidget(m_choice, 0, 1);
    layout->addWidget(m_list, 1, 0, 1, 2);
    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("项目内容"), this));
    side->addWidget(m_value);
    side->addSpacing(12);
    for (QPushButton *button : {addButton, changeButton, deleteButton})
        side->addWidget(button);
    side->addStretch();
    side->addWidget(backButton);
    layout->addLayout(side, 0, 2, 2, 1);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(1, 1);

    // The first addItems already made index 0 current before this connection existed, so setting 0
    // emits nothing and fillList is called directly.
    m_choice->setCurrentIndex(0);
    fillList();
}

LookupList LookupListsTab::currentList() const
{
    // An index of -1, with no item current, is read as the first list.
    return static_cast<LookupList>(std::max(0, m_choice->currentIndex()));
}

void LookupListsTab::tell(const QString &text)
{
    m_context.prompter.inform(text, Prompter::tipTitle(), this);
}

void LookupListsTab::fillList()
{
    m_list->clear();
    // m_picked goes with the rows, so change and remove need a new pick after each reload.
    m_picked.clear();
    const QStringList values = lookupListValues(m_context.database, currentList());
    for (int i = 0; i < values.size(); ++i)
        m_list->addTopLevelItem(new QTreeWidgetItem({QString::number(i + 1), values.at(i)}));
}

void LookupListsTab::pick(QTreeWidgetItem *item)
{
    // currentItemChanged passes null when the tree is cleared; m_picked then stays as fillList
    // left it.
    if (!item)
        return;
    m_picked = item->text(1);
    m_value->setText(m_picked);
}

bool LookupListsTab::protectedKind()
{
    // Only the issue-kinds list has protected values; any value of the other lists can be changed
    // or deleted.
    if (currentList() != LookupList::IssueKinds || !isFixedIssueKind(m_picked))
        return false;
    tell(QStringLiteral("对不起，“%1”是固定的发证类别，许可证的发放和统计都要用到它，不能修改或删除。").arg(m_picked));
    return true;
}

void LookupListsTab::add()
{
    // A blank value is refused before the database is asked.
    if (blanks::isBlank(m_value->text())) {
        tell(QStringLiteral("没有新增项目，无法增加！"));
        return;
    }
    if (!addLookupValue(m_context.database, currentList(), m_value->text())) {
        // withSaveFailureReason adds the database's reason to the message.
        tell(withSaveFailureReason(QStringLiteral("增加失败，请检查！"), m_context.database));
        return;
    }
    tell(QStringLiteral("成功增加！"));
    fillList();
}

void LookupListsTab::change()
{
    // The selection must exist, but the value acted on is m_picked, set by pick.
    if (m_list->selectedItems().isEmpty()) {
        tell(QStringLiteral("请选择要修改的项目："));
        return;
    }
    if (protectedKind())
        return;
    const QString typed = m_value->text();
    if (blanks::isBlank(typed)) {
        tell(QStringLiteral("修改后的内容不能为空，无法修改！"));
        return;
    }
    // The typed text counts as unchanged when it equals the picked value either as it stands or
    // after blanks::removed.
    if (typed == m_picked || blanks::removed(typed) == m_picked) {
        tell(QStringLiteral("内容没有改变，修改什么？"));
        return;
    }
    if (!changeLookupValue(m_context.database, currentList(), m_picked, typed)) {
        tell(withSaveFailureReason(QStringLiteral("更新失败，请检查！"), m_context.database));
        return;
    }
    tell(QStringLiteral("成功更新！"));
    fillList();
}

void LookupListsTab::remove()
{
    if (m_list->selectedItems().isEmpty()) {
        tell(QStringLiteral("请选择要删除的项目："));
        return;
    }
    if (protectedKind())
        return;
    // The question comes only after the protection check, so a fixed kind is refused without
    // asking.
    if (!m_context.prompter.ask(QStringLiteral("你真的要删除吗，请确认！"), Prompter::tipTitle(), this))
        return;
    if (!deleteLookupValue(m_context.database, currentList(), m_picked)) {
        tell(withSaveFailureReason(QStringLiteral("删除失败，请检查！"), m_context.database));
        return;
    }
    tell(QStringLiteral("成功删除！"));
    fillList();
}
