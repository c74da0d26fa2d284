/*
 * Shows and edits the office's holiday calendar one year at a time: the year box drives fillList,
 * which reads that year's stored days into the list and the count label. Clicking or moving
 * through the list copies a day into the date and kind boxes. add and remove write a single day
 * and refill the list, and importFile replaces whole years from a parsed file, asking first when
 * stored years would be overwritten. The kind box keeps each kind's dayKindText as item data, the
 * same text the list shows in its fourth column.
 */
#include "admin/CalendarTab.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "context/AppContext.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "store/SaveFailure.h"
#include "store/Texts.h"
#include "store/WorkCalendar.h"
#include "widgets/NamedControl.h"

namespace {

// The file is a short list of days; anything larger is not one.
constexpr qint64 kLargestFile = 1024 * 1024;

// dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Sunday gives names[6] and "星期日".
QString weekdayText(const QDate &day)
{
    static const char *const names[] = {"一", "二", "三", "四", "五", "六", "日"};
    return QStringLiteral("星期") + QString::fromUtf8(names[day.dayOfWeek() - 1]);
}

// Joins the years with "、": {2024, 2025} gives "2024年、2025年", and an empty list gives an empty
// string.
QString yearsText(const QList<int> &years)
{
    QStringList texts;
    for (int year : years)
        texts << QStringLiteral("%1年").arg(year);
    return texts.join(QStringLiteral("、"));
}

} // namespace

CalendarTab::CalendarTab(AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    const QDate today = m_context.clock.today();
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("年份框"));
    // The year box starts at today's year by the context's clock, and the date box starts at
    // today.
    m_year->setRange(1900, 2999);
    m_year->setValue(today.year());
    m_year->setSuffix(QStringLiteral(" 年"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("节假日天数"));

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("节假日列表"));
    m_list->setHeaderLabels(
            {QStringLiteral("序号"), QStringLiteral("日期"), QStringLiteral("星期"), QStringLiteral("类别")});
    m_list->setRootIsDecorated(false);
    m_list->setColumnWidth(0, 50);
    m_list->setColumnWidth(1, 130);
    m_list->setColumnWidth(2, 70);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    m_date = new QDateEdit(today, this);
    m_date->setObjectName(QStringLiteral("日期框节假日"));
    m_date->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    m_date->setCalendarPopup(true);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("类别框"));
    // Each item's data is its kind's dayKindText, so findData can match the list's fourth column
    // and dayKindFromText can turn it back into a kind.
    m_kind->addItem(QStringLiteral("休（放假）"), dayKindText(DayKind::Off));
    m_kind->addItem(QStringLiteral("班（调休上班）"), dayKindText(DayKind::Working));

    QPushButton *addButton = nonDefaultButton(QStringLiteral("增加日期"), this);
    QPushButton *deleteButton = nonDefaultButton(QStringLiteral("删除日期"), this);
    QPushButton *importButton = nonDefaultButton(QStringLiteral("从文件导入"), this);
    QPushButton *backButton = nonDefaultButton(QStringLiteral("返回"), this);
    connect(addButton, &QPushButton::clicked, this, &CalendarTab::add);
    connect(deleteButton, &QPushButton::clicked, this, &CalendarTab::remove);
    connect(importButton, &QPushButton::clicked, this, &CalendarTab::importFile);
    connect(backButton, &QPushButton::clicked, this, &CalendarTab::back);
    // Every change of year refills the list; setting the year it already has emits nothing, which
    // is why add and importFile call fillList themselves after setValue.
    connect(m_year, &QSpinBox::valueChanged, this, &CalendarTab::fillList);
    connect(m_list, &QTreeWidget::itemClicked, this, &CalendarTab::pick);
    // Both signals are connected so that keyboard moves fill the boxes as clicks do;
    // currentItemChanged sends a null item when the list is cleared.
    connect(m_list, &QTreeWidget::currentItemChanged, this, &CalendarTab::pick);

    auto *note = new QLabel(QStringLiteral("“休”是法定节假日放假的日子，“班”是调休上班的星期六、星期日；"
                                           "其余日子按星期一至星期五上班计算。受理时限按这里的设置数工作日。\n"
                                           "导入的文件每行一天，如“2025-10-01,休”或“2025-09-28,班”。"),
                            this);
    note->setWordWrap(true);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("年份："), this));
    top->addWidget(m_year);
    top->addWidget(m_count, 1);

    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("日期："), this));
    side->addWidget(m_date);
    side->addWidget(new QLabel(QStringLiteral("类别："), this));
    side->addWidget(m_kind);
    side->addSpacing(12);
    for (QPushButton *button : {addButton, deleteButton, importButton})
        side->addWidget(button);
    side->addStretch();
    side->addWidget(backButton);

    auto *layout = new QGridLayout(this);
    layout->addLayout(top, 0, 0);
    layout->addWidget(m_list, 1, 0);
    layout->addLayout(side, 0, 1, 2, 1);
    layout->addWidget(note, 2, 0, 1, 2);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);

    fillList();
}

void CalendarTab::tell(const QString &text)
{
    m_context.prompter.inform(text, Prompter::tipTitle(), this);
}

// Rebuilds the list from the stored days of the year box's year, numbering rows from 1 and keeping
// each date in the user role of column 1, so add, pick and remove never parse the shown text. Off
// days are counted and the rest taken as working: three days with two Off give "放假2天，调休上班1天。".
void CalendarTab::fillList()
{
    m_list->clear();
    const QList<CalendarDay> days = calendarDaysOfYear(m_context.database, m_year->value());
    int off = 0;
    for (int i = 0; i < days.size(); ++i) {
        const CalendarDay &day = days.at(i);
        auto *item = new QTreeWidgetItem(
                {QString::number(i + 1), DateText(day.date), weekdayText(day.date), dayKindText(day.kind)});
        item->setData(1, Qt::UserRole, day.date);
        m_list->addTopLevelItem(item);
        off += day.kind == DayKind::Off ? 1 : 0;
    }
    m_count->setText(days.isEmpty() ? QStringLiteral("本年没有设置，只按星期六、星期日休息计算。")
                                    : QStringLiteral("放假%1天，调休上班%2天。").arg(off).arg(days.size() - off));
}

void CalendarTab::pick(QTreeWidgetItem *item)
{
    // A null item comes from the list being cleared.
    if (!item)
        return;
    m_date->setDate(item->data(1, Qt::UserRole).toDate());
    // With no kind item whose data matches the row's text, findData gives -1 and the box is left
    // with no selection.
    m_kind->setCurrentIndex(m_kind->findData(item->text(3)));
}

void CalendarTab::add()
{
    // Nothing happens when the kind box's data does not turn into a kind.
    const std::optional<DayKind> kind = dayKindFromText(m_kind->currentData().toString());
    if (!kind)
        return;
    const QDate day = m_date->date();
    if (const StoreResult saved = setCalendarDay(m_context.database, {day, *kind}); !saved) {
        tell(withSaveFailureReason(QStringLiteral("增加失败，请检查！"), m_context.database));
        return;
    }
    // Moves to the day's year so the new day is in view; the loop then makes its row current,
    // which also fills the boxes through pick.
    m_year->setValue(day.year());
    fillList();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (m_list->topLevelItem(i)->data(1, Qt::UserRole).toDate() == day)
            m_list->setCurrentItem(m_list->topLevelItem(i));
    }
}

void CalendarTab::remove()
{
    QTreeWidgetItem *item = m_list->currentItem();
    // A current item that is not selected counts as no choice, so the user is asked to pick one.
    if (!item || !item->isSelected()) {
        tell(QStringLiteral("请在列表中选择要删除的日期："));
        return;
    }
    // Nothing is deleted unless ask returns true.
    if (!m_context.prompter.ask(QStringLiteral("你真的要删除%1的设置吗，请确认！").arg(item->text(1)),
                                Prompter::tipTitle(), this))
        return;
    if (const StoreResult removed = removeCalendarDay(m_context.database, item->data(1, Qt::UserRole).toDate());
        !removed) {
        tell(withSaveFailureReason(QStringLiteral("删除失败，请检查！"), m_context.database));
        return;
    }
    fillList();
}

// Reads the chosen file whole and stores nothing unless every line parses and at least one day is
// found; years already in the calendar are replaced only after the user agrees. Every message
// shows the path with native separators.
void CalendarTab::importFile()
{
    const QString path
            = m_context.prompter.openFileName(this, QStringLiteral("选择节假日安排文件"), m_context.paths.dataDir,
                                              QStringLiteral("节假日安排 (*.txt *.csv);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    // Files over 1 MiB are refused like unreadable ones, before anything is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile) {
        tell(QStringLiteral("文件“%1”不能读取，或者不是节假日安排文件。").arg(shown));
        return;
    }
    const CalendarFile read = parseCalendarFile(file.readAll());
    if (!read.badLines.isEmpty()) {
        QStringList lines;
        // At most three bad lines are listed with their numbers and text, plus the total when
        // there are more: five bad lines show three and "……共5行".
        for (int i = 0; i < read.badLines.size() && i < 3; ++i)
            lines << QStringLiteral("第%1行：%2").arg(read.badLines.at(i)).arg(read.badLineTexts.at(i));
        if (read.badLines.size() > 3)
            lines << QStringLiteral("……共%1行").arg(read.badLines.size());
        tell(QStringLiteral("文件“%1”中有不能识别的行：\n%2\n每行应为一天，如“2025-10-01,休”或“2025-09-28,班”。"
                            "没有导入任何日期。")
                     .arg(shown, lines.join(QLatin1Char('\n'))));
        return;
    }
    if (read.days.isEmpty()) {
        tell(QStringLiteral("文件“%1”中没有日期。").arg(shown));
        return;
    }
    const QList<int> years = read.years();
    // Each pair is a year of the file with the number of days already stored for it; when the list
    // is empty no question is asked.
    const QList<std::pair<int, int>> held = calendarYearsHeld(m_context.database, years);
    if (!held.isEmpty()) {
        QStringList texts;
        for (const auto &[year, days] : held)
            texts << QStringLiteral("%1年%2天").arg(year).arg(days);
        if (!m_context.prompter.ask(QStringLiteral("节假日设置中已有%1，导入后%2的设置以文件为准，原有的将被替换。"
                                                   "继续吗？")
                                            .arg(texts.join(QStringLiteral("、")), yearsText(years)),
                                    Prompter::tipTitle(), this))
            return;
    }
    // The years of the file are replaced by its days; on failure the message tells the user that
    // the calendar is unchanged.
    if (const StoreResult saved = replaceCalendarYears(m_context.database, read.days); !saved) {
        tell(withSaveFailureReason(QStringLiteral("导入失败，节假日设置没有改变。"), m_context.database));
        return;
    }
    // The loaded year stands in the list behind the message.
    m_year->setValue(years.first());
    fillList();
    tell(QStringLiteral("成功导入%1天（%2）。").arg(read.days.size()).arg(yearsText(years)));
}
