/*
 * Tests the combined query over six licences inserted by the fixture, then its tab in the
 * statistics window. `found` runs the query built from a `CombinedCriteria` through `QueryRows`
 * and returns the short number of each row it finds, so each case can be compared with a plain
 * list. The tab tests click the criterion check boxes, fill their edit boxes and press "查询". They
 * then check the choice list, the grid and the log rows that `ReportsTest` collects.
 */
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "ReportsTest.h"
#include "widgets/LazyGrid.h"
#include "reports/CombinedQuery.h"
#include "reports/CombinedQueryTab.h"
#include "reports/StatisticsWindow.h"
#include "store/QueryRows.h"

namespace {

// Each test starts with the same six licences, so each expected list below can be read off the
// table in `SetUp`.
class CombinedQueryTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // One licence's searchable fields. The dates are kept as `QDate` and given their times
        // when copied into the record.
        struct Row
        {
            const char *number;
            const char *region;
            const char *nature;
            const char *kind;
            const char *category;
            const char *remark;
            QDate issued;
            QDate start;
            QDate end;
        };
        // 004 has an empty region, 006 a region with a quote, and 005 is cancelled. That covers
        // the empty value, quoting and the in-force rule.
        const Row rows[] = {
                {"001",
                 "城关镇",
                 "个体",
                 "新发",
                 "小型餐馆",
                 "热食类食品制售、含凉菜",
                 {2014, 3, 5},
                 {2014, 1, 1},
                 {2016, 12, 31}},
                {"002", "城关镇", "私营", "延续", "中型餐馆", "不含凉菜", {2014, 6, 1}, {2013, 12, 31}, {2016, 6, 1}},
                // Entered out of their order: the list follows the licence numbers.
                {"004", "", "个体", "新发", "小吃店", "100%现榨", {2015, 2, 1}, {2015, 2, 1}, {2016, 2, 1}},
                {"003", "西山镇", "个体", "新发", "小型餐馆", "含凉菜", {2015, 1, 1}, {2015, 1, 1}, {2017, 1, 1}},
                {"005", "城关镇", "个体", "注销", "小型餐馆", "含凉菜", {2014, 3, 5}, {2014, 3, 5}, {2016, 3, 4}},
                {"006", "O'Brien镇", "个体", "新发", "小型餐馆", "含凉菜", {2014, 3, 5}, {2014, 3, 5}, {2016, 3, 4}},
        };
        for (const Row &r : rows) {
            // The number is spliced into both the unit name and the licence number, so "001" gives
            // "某餐证字（2014）123456000001号".
            LicenceRecord l = testLicence(QStringLiteral("单位%1").arg(QLatin1String(r.number)),
                                          QStringLiteral("某餐证字（2014）123456000%1号").arg(QLatin1String(r.number)));
            l.region = QString::fromUtf8(r.region);
            l.nature = QString::fromUtf8(r.nature);
            l.issueKind = QString::fromUtf8(r.kind);
            l.category = QString::fromUtf8(r.category);
            l.scopeNote = QString::fromUtf8(r.remark);
            l.issueDate = QDateTime(r.issued, QTime(0, 0));
            l.startDate = QDateTime(r.start, QTime(0, 0));
            // End dates run to the last second of the day, so a validity period ending on that day
            // still includes the licence.
            l.endDate = QDateTime(r.end, QTime(23, 59, 59));
            insertLicence(l);
        }
    }

    // The licence numbers' last three digits the query finds, in the register's own order.
    QStringList found(const CombinedCriteria &criteria)
    {
        // The query is opened against the fixture's database with the same columns the tab's grid
        // uses.
        QueryRows rows(context->database, *combinedQuery(criteria), combinedQueryColumns());
        QString error;
        EXPECT_TRUE(rows.open(&error)) << error.toStdString();
        QStringList numbers;
        // Column 2 holds the licence number. `mid(size - 4, 3)` skips the trailing "号" and keeps
        // the three digits before it, e.g. "…000001号" gives "001".
        for (const QStringList &row : rows.rows(0, rows.rowCount()))
            numbers << row.at(2).mid(row.at(2).size() - 4, 3);
        return numbers;
    }
};

TEST_F(CombinedQueryTest, EveryTickedCriterionNarrowsTheLicencesInForce)
{
    // Builds criteria with exactly one value box ticked and holding `text`.
    const auto only = [](Criterion c, const QString &text) {
        CombinedCriteria criteria;
        criteria[c] = text;
        return criteria;
    };
    CombinedCriteria twoBoxes = only(Criterion::Region, QStringLiteral("城关镇"));
    twoBoxes[Criterion::Nature] = QStringLiteral("个体");
    CombinedCriteria issued;
    // Issue period 5 March to 1 June 2014 takes in 001 (5 March), 002 (1 June) and 006 (5 March).
    // 005, also 5 March, is cancelled, and 003 and 004 were issued in 2015.
    issued.issuePeriod = std::pair{QDate(2014, 3, 5), QDate(2014, 6, 1)};
    CombinedCriteria valid;
    // 003 ends in 2017, so it falls outside this period.
    valid.validity = std::pair{QDate(2014, 1, 1), QDate(2016, 12, 31)};

    // Each case pairs a trace name with criteria and the short numbers expected, in licence-number
    // order. "含凉菜" also matches 002's "不含凉菜" because the remark is searched as contained text.
    const struct
    {
        const char *name;
        CombinedCriteria criteria;
        QStringList numbers;
    } cases[] = {
            {"no box ticked: every licence in force", {}, {"001", "002", "003", "004", "006"}},
            {"region", only(Criterion::Region, QStringLiteral("城关镇")), {"001", "002"}},
            {"region and nature", twoBoxes, {"001"}},
            {"an empty box finds the empty value", only(Criterion::Region, QString()), {"004"}},
            {"a quote is a character", only(Criterion::Region, QStringLiteral("O'Brien镇")), {"006"}},
            {"issue reason", only(Criterion::IssueKind, QStringLiteral("延续")), {"002"}},
            {"the cancelled stay out", only(Criterion::IssueKind, QStringLiteral("注销")), {}},
            {"category", only(Criterion::Category, QStringLiteral("小吃店")), {"004"}},
            {"remark contained", only(Criterion::Remark, QStringLiteral("含凉菜")), {"001", "002", "003", "006"}},
            {"remark with a literal %", only(Criterion::Remark, QStringLiteral("0%现")), {"004"}},
            {"remark % is no wildcard", only(Criterion::Remark, QStringLiteral("%凉")), {}},
            {"issue period, both days included", issued, {"001", "002", "006"}},
            // Valid from 1 January 2014 and ending by 31 December 2016 23:59:59; 002 started in 2013.
            {"validity period", valid, {"001", "004", "006"}},
    };
    for (const auto &c : cases) {
        // The trace names the failing case, since all cases share one assertion line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.numbers, found(c.criteria));
    }
}

TEST_F(CombinedQueryTest, LogTextNamesTheTickedValueCriteria)
{
    // Only the category is named in the log text. The issue period, though set, adds nothing.
    CombinedCriteria category;
    category[Criterion::Category] = QStringLiteral("小吃店");
    category.issuePeriod = std::pair{QDate(2014, 1, 1), QDate(2014, 12, 31)};
    // The text has five slots split by "，", in the order region, nature, issue kind, category,
    // remark. The category fills the fourth slot, and an untouched slot stays empty.
    EXPECT_EQ(QStringLiteral("“，，，按许可类别查询，”并进行了显示。"), combinedQueryLogText(category));
    EXPECT_EQ(QStringLiteral("“，，，，”并进行了显示。"), combinedQueryLogText({}));
    CombinedCriteria all;
    // Setting every value to an empty `QString` still ticks the box, so all five criteria are
    // named.
    for (auto &value : all.values)
        value = QString();
    EXPECT_EQ(QStringLiteral("“按行政区域查询，按经济性质查询，按发证类别查询，按许可类别查询，按许可备注项目查询”"
                             "并进行了显示。"),
              combinedQueryLogText(all));
}

class CombinedQueryTabTest : public CombinedQueryTest
{
protected:
    // The query tab is made current and the window shown before each test, so list positions and
    // visibility can be checked.
    void SetUp() override
    {
        CombinedQueryTest::SetUp();
        window = std::make_unique<StatisticsWindow>(*context);
        tab = window->queryTab();
        window->tabs()->setCurrentWidget(tab);
        window->show();
    }
    // The query button is found by its object name, not through the tab.
    void query() { window->findChild<QPushButton *>(QStringLiteral("查询"))->click(); }
    QStringList listed() const
    {
        QStringList items;
        for (int i = 0; i < tab->choiceList()->count(); ++i)
            items << tab->choiceList()->item(i)->text();
        return items;
    }

    std::unique_ptr<StatisticsWindow> window;
    CombinedQueryTab *tab = nullptr;
};

// Ticking a value criterion opens the choice list beside its box with the values of its lookup column; a double
// click fills the box of the criterion ticked last.
TEST_F(CombinedQueryTabTest, TheChoiceListFillsTheBoxTickedLast)
{
    QListWidget *list = tab->choiceList();
    EXPECT_EQ(QStringLiteral("列表框项目"), list->objectName());
    EXPECT_TRUE(list->isHidden());

    tab->checkBox(Criterion::Nature)->click();
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(QPoint(349, 79), list->pos());
    EXPECT_TRUE(listed().contains(QStringLiteral("个体")));
    EXPECT_TRUE(listed().contains(QStringLiteral("国有")));
    // `indexOf` returns a `qsizetype`, while `setCurrentRow` takes an `int`.
    list->setCurrentRow(static_cast<int>(listed().indexOf(QStringLiteral("国有"))));
    // The signal is emitted directly to stand in for a double click on the current item.
    emit list->itemDoubleClicked(list->currentItem());
    EXPECT_EQ(QStringLiteral("国有"), tab->editBox(Criterion::Nature)->text());
    EXPECT_TRUE(list->isHidden());

    // 许可类别 and 许可备注 both read 餐饮类别, each its own column.
    tab->checkBox(Criterion::Category)->click();
    // The list moves beside the newly ticked box. The category list holds category values only,
    // not remarks, and no empty entry.
    EXPECT_EQ(QPoint(349, 53), list->pos());
    EXPECT_TRUE(listed().contains(QStringLiteral("小型餐馆")));
    EXPECT_FALSE(listed().contains(QStringLiteral("含凉菜")));
    EXPECT_FALSE(listed().contains(QString()));
    tab->checkBox(Criterion::Remark)->click();
    EXPECT_EQ(QPoint(85, 105), list->pos());
    EXPECT_TRUE(listed().contains(QStringLiteral("含凉菜")));
    EXPECT_FALSE(listed().contains(QStringLiteral("小型餐馆")));

    // Unticking keeps the text and changes nothing else.
    tab->checkBox(Criterion::Nature)->click();
    EXPECT_EQ(QStringLiteral("国有"), tab->editBox(Criterion::Nature)->text());
    // The list stays where the remark box put it.
    EXPECT_EQ(QPoint(85, 105), list->pos());
}

TEST_F(CombinedQueryTabTest, QueryListsTheFifteenColumnsAndLogsAfterIt)
{
    LazyGrid *grid = tab->grid();
    EXPECT_EQ(QStringLiteral("高级表格综合查询"), grid->objectName());
    // The grid shows fifteen columns with fixed row height and a wide column 6.
    EXPECT_EQ(15, grid->columnCount());
    EXPECT_EQ(26, grid->dataRowHeight());
    EXPECT_EQ(320, grid->columnWidth(6));

    LicenceRecord area = testLicence(QStringLiteral("面积"), QStringLiteral("某餐证字（2014）123456000099号"));
    area.businessArea = 120.456;
    area.region = QStringLiteral("北坡乡");
    insertLicence(area);
    tab->checkBox(Criterion::Region)->click();
    tab->editBox(Criterion::Region)->setText(QStringLiteral("北坡乡"));
    query();
    // Two rows: the header row and the one licence in 北坡乡.
    ASSERT_EQ(2, grid->rows());
    // The area 120.456 is shown rounded to two decimals as "120.46". The other cells come from
    // `testLicence`'s defaults.
    EXPECT_EQ((QStringList{"1", "面积", "某餐证字（2014）123456000099号", "张三", "城关镇东街1号", "小型餐馆", "含凉菜",
                           "0123-4567890", "2025年3月5日", "新发", "2025年3月5日", "2028年3月4日", "北坡乡", "个体",
                           "120.46"}),
              grid->rowTexts(1));
    // The log row is written only after the query has filled the grid.
    EXPECT_EQ(QStringList{QStringLiteral("“按行政区域查询，，，，”并进行了显示。")}, logTexts());

    // A statement the engine refuses shows its message, leaves the header row and logs nothing.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("alter table 发证数据 rename to 发证数据旧")));
    prompter.expectMessageContaining(QStringLiteral("发证数据"));
    query();
    EXPECT_EQ(1, grid->rows());
    // Only the earlier query's log row remains.
    EXPECT_EQ(1, logTexts().size());
}

// An area never entered reads as one entered as zero: "0", not an empty cell.
TEST_F(CombinedQueryTabTest, AnAreaNeverEnteredShowsAsZero)
{
    // One licence stores 0.0 as its area and the other a null `QVariant`. The direct update
    // bypasses whatever `insertLicence` would store.
    for (const auto &[number, area] : {std::pair{QStringLiteral("某餐证字（2014）123456000097号"), QVariant(0.0)},
                                      std::pair{QStringLiteral("某餐证字（2014）123456000098号"), QVariant()}}) {
        LicenceRecord l = testLicence(QStringLiteral("面积"), number);
        l.region = QStringLiteral("北坡乡");
        insertLicence(l);
        ASSERT_EQ(1, context->database.executeStatement(
                             QStringLiteral("update 发证数据 set 营业面积=? where 许可证号=?"), {area, number}));
    }
    tab->checkBox(Criterion::Region)->click();
    tab->editBox(Criterion::Region)->setText(QStringLiteral("北坡乡"));
    query();
    LazyGrid *grid = tab->grid();
    // Header plus the two licences.
    ASSERT_EQ(3, grid->rows());
    EXPECT_EQ(QStringLiteral("0"), grid->rowTexts(1).value(14));
    EXPECT_EQ(QStringLiteral("0"), grid->rowTexts(2).value(14));
}

// A remark longer than the engine can search for is told in the office's words, not the engine's.
TEST_F(CombinedQueryTabTest, ARemarkTooLongForTheEngineIsToldInChinese)
{
    tab->checkBox(Criterion::Remark)->click();
    // A remark of 32767 characters is long enough that the search is refused.
    tab->editBox(Criterion::Remark)->setText(QString(32767, u'东'));
    prompter.expectMessage(QStringLiteral("查询内容太长"));
    query();
    // Only the header row is left, and no log row is written.
    EXPECT_EQ(1, tab->grid()->rows());
    EXPECT_TRUE(logTexts().isEmpty());
}

} // namespace
