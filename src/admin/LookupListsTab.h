#pragma once

#include <QWidget>

#include "store/Lookups.h"

class AppContext;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The kinds of issue the licence editor picks by their place and the statistics count by their text; they can be
// neither renamed nor deleted. Kinds the office adds come after them.
bool isFixedIssueKind(const QString &value);

// The tab "辅助管理信息" of the basic-information window: the six lookup lists, one value at a time.
class LookupListsTab : public QWidget
{
    Q_OBJECT
public:
    LookupListsTab(AppContext &context, QWidget *parent = nullptr);

    QComboBox *choice() const { return m_choice; }
    QTreeWidget *list() const { return m_list; }
    QLineEdit *valueBox() const { return m_value; }

    // Shows the list of the choice box's item.
    void fillList();
    // A click in the list: its value goes into the box and is remembered for a change or a delete.
    void pick(QTreeWidgetItem *item);
    void add();
    void change();
    void remove();

signals:
    // "返回"
    void back();

private:
    LookupList currentList() const;
    bool protectedKind();
    void tell(const QString &text);

    AppContext &m_context;
    QComboBox *m_choice;
    QTreeWidget *m_list;
    QLineEdit *m_value;
    QString m_picked;
};
