/*
 * Tests the holiday tab inside the basic-information window: adding, changing, listing and
 * deleting single days, and loading a year's arrangement from a file. SetUp builds a fresh window
 * for each test and finds the tab by its title. The tests then drive the tab's date, kind and year
 * boxes and its buttons, and read rows back from both the list and the 节假日 table. Prompts for
 * choosing a file, questions and messages are queued on the prompter before the click that shows
 * them.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QTreeWidget>

#include "AdminTest.h"
#include "admin/BasicInfoWindow.h"
#include "admin/CalendarTab.h"
#include "platform/Gbk.h"
#include "store/WorkCalendar.h"

namespace {

class CalendarTabTest : public AdminTest
{
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        window = std::make_unique<BasicInfoWindow>(*context);
        // The tab found by its title must be a CalendarTab, or every test stops here.
        page = qobject_cast<CalendarTab *>(tab(window->tabs(), QStringLiteral("节假日设置")));
        ASSERT_NE(nullptr, page);
    }

    QStringList listed() const
    {
        QStringList rows;
        for (int i = 0; i < page->list()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = page->list()->topLevelItem(i);
            // Each row joins its four columns with spaces, number, date, weekday and kind, as in 1
            // 2025年9月28日 星期日 班.
            rows << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(QLatin1Char(' '));
        }
        return rows;
    }
    QString writeFile(const QByteArray &bytes)
    {
        // Always the same file name, truncated on each write, so a test can rewrite it.
        const QString path = m_dataDir.filePath(QStringLiteral("节假日安排.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    void importFile() { click(page, QStringLiteral("从文件导入")); }

    std::unique_ptr<BasicInfoWindow> window;
    CalendarTab *page = nullptr;
};

// A day typed in is set to its kind, set again to the other, listed with its year and weekday, and taken out.
TEST_F(CalendarTabTest, DaysAreAddedChangedListedByYearAndRemoved)
{
    // The year box starts at 2026, with nothing listed.
    EXPECT_EQ(2026, page->yearBox()->value());
    EXPECT_TRUE(listed().isEmpty());
    page->dateBox()->setDate(QDate(2025, 10, 1));
    click(page, QStringLiteral("增加日期"));
    page->dateBox()->setDate(QDate(2025, 9, 28));
    // Kind index 0 is 休 and index 1 is 班, as the listing shows.
    page->kindBox()->setCurrentIndex(1);
    click(page, QStringLiteral("增加日期"));
    // Adding a 2025 day moves the year box to that year.
    EXPECT_EQ(2025, page->yearBox()->value());
    EXPECT_EQ((QStringList{QStringLiteral("1 2025年9月28日 星期日 班"), QStringLiteral("2 2025年10月1日 星期三 休")}),
              listed());
    EXPECT_EQ(QStringLiteral("放假1天，调休上班1天。"),
              page->findChild<QLabel *>(QStringLiteral("节假日天数"))->text());

    // A click on a day brings it back into the boxes; adding it again as the other kind replaces it.
    page->pick(page->list()->topLevelItem(1));
    EXPECT_EQ(QDate(2025, 10, 1), page->dateBox()->date());
    EXPECT_EQ(0, page->kindBox()->currentIndex());
    page->kindBox()->setCurrentIndex(1);
    click(page, QStringLiteral("增加日期"));
    // Still two rows: the day was replaced, not added again.
    EXPECT_EQ(QStringLiteral("2 2025年10月1日 星期三 班"), listed().constLast());

    page->yearBox()->setValue(2026);
    EXPECT_TRUE(listed().isEmpty());
    page->yearBox()->setValue(2025);
    page->list()->setCurrentItem(page->list()->topLevelItem(0));
    prompter.expectQuestion(QStringLiteral("你真的要删除2025年9月28日的设置吗，请确认！"), true, Prompter::tipTitle());
    click(page, QStringLiteral("删除日期"));
    EXPECT_EQ(QStringList{QStringLiteral("1 2025年10月1日 星期三 班")}, listed());
    // The table now holds one day, so the delete reached the database and not only the list.
    EXPECT_EQ(1, countRows(QStringLiteral("节假日")));
}

// A year's arrangement read from a file replaces what the calendar held for that year, after asking; the year is
// shown.
TEST_F(CalendarTabTest, AYearsArrangementIsLoadedFromAFile)
{
    // One 2025 day and one 2026 day exist before the import; the question counts only the 2025
    // one.
    ASSERT_TRUE(setCalendarDay(context->database, {QDate(2025, 5, 1), DayKind::Off}));
    ASSERT_TRUE(setCalendarDay(context->database, {QDate(2026, 1, 1), DayKind::Off}));
    // The file is GBK-encoded, with a header line and CRLF line endings.
    const QString path = writeFile(gbk::encode(QStringLiteral("日期,类别\r\n2025-09-28,班\r\n2025-10-01,休\r\n"
                                                              "2025-10-02,休\r\n2025-10-11,班\r\n")));
    const QString question
            = QStringLiteral("节假日设置中已有2025年1天，导入后2025年的设置以文件为准，原有的将被替换。继续吗？");
    prompter.expectOpenFile(path).expectQuestion(question, false, Prompter::tipTitle());
    importFile();
    // Declining leaves both days, so there are still 2 rows.
    EXPECT_EQ(2, countRows(QStringLiteral("节假日")));

    prompter.expectOpenFile(path).expectQuestion(question, true);
    prompter.expectMessage(QStringLiteral("成功导入4天（2025年）。"));
    importFile();
    EXPECT_EQ(2025, page->yearBox()->value());
    EXPECT_EQ((QStringList{QStringLiteral("1 2025年9月28日 星期日 班"), QStringLiteral("2 2025年10月1日 星期三 休"),
                           QStringLiteral("3 2025年10月2日 星期四 休"), QStringLiteral("4 2025年10月11日 星期六 班")}),
              listed());
    // The 2026 day survives, because only the file's year is replaced.
    EXPECT_EQ(1, countRows(QStringLiteral("节假日"), QStringLiteral("类别='休' and 日期 like '2026%'")));
}

// A file with a line that is no day is refused whole, naming the line; nothing of it is loaded.
TEST_F(CalendarTabTest, AFileWithALineThatIsNoDayLoadsNothing)
{
    prompter.expectOpenFile(writeFile("2025-10-01,休\n2025-10-32,休\n"));
    prompter.expectMessage(
            QStringLiteral("文件“%1”中有不能识别的行：\n第2行：2025-10-32,休\n"
                           "每行应为一天，如“2025-10-01,休”或“2025-09-28,班”。没有导入任何日期。")
                    .arg(QDir::toNativeSeparators(m_dataDir.filePath(QStringLiteral("节假日安排.csv")))));
    importFile();
    EXPECT_EQ(0, countRows(QStringLiteral("节假日")));

    // Choosing no file does nothing.
    prompter.expectOpenFile(QString());
    importFile();
    EXPECT_EQ(0, countRows(QStringLiteral("节假日")));
}

} // namespace
