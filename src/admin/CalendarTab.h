#pragma once

#include <QWidget>

class AppContext;
class QComboBox;
class QDateEdit;
class QLabel;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

// The tab "节假日设置" of the basic-information window: the office's calendar of statutory holidays (休) and of the
// weekend days worked in their place (班), a year at a time. The days are typed one by one, or a year's official
// arrangement is read from a file that offices can pass on to each other. Time limits count working days by it.
class CalendarTab : public QWidget
{
    Q_OBJECT
public:
    CalendarTab(AppContext &context, QWidget *parent = nullptr);

    QSpinBox *yearBox() const { return m_year; }
    QTreeWidget *list() const { return m_list; }
    QDateEdit *dateBox() const { return m_date; }
    QComboBox *kindBox() const { return m_kind; }

    // The days of the year in the year box.
    void fillList();
    // A click in the list: the day and its kind go into the boxes.
    void pick(QTreeWidgetItem *item);
    // "增加日期": the day of the date box becomes 休 or 班, as the kind box says.
    void add();
    // "删除日期": takes the day selected in the list out of the calendar.
    void remove();
    // "从文件导入": reads a file of days and replaces the years it covers.
    void importFile();

signals:
    // "返回"
    void back();

private:
    void tell(const QString &text);

    AppContext &m_context;
    QSpinBox *m_year;
    QLabel *m_count;
    QTreeWidget *m_list;
    QDateEdit *m_date;
    QComboBox *m_kind;
};
