#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>

#include "ReportsTest.h"
#include "widgets/Grid.h"
#include "reports/Statistics.h"
#include "reports/StatisticsWindow.h"
#include "support/ProgressWatch.h"

namespace {

QDateTime at(int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2025, month, day), QTime(hour, minute));
}

class StatisticsTest : public ReportsTest
{
protected:
    // Regions entered in this order: not sorted, an empty one and one with a quote among them.
    void SetUp() override
    {
        ReportsTest::SetUp();
        for (const QString &region : {QStringLiteral("西山镇"), QStringLiteral("城关镇"), QStringLiteral("东河镇"),
                                      QString(), QStringLiteral("O'Brien镇")})
            ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("insert into 所属区域(所属区域) values (?)"),
                                                            {region}));
        const struct
        {
            const char *number;
            const char *kind;
            QDateTime issued;
            QString region;
        } licences[] = {
                {"001", "新发", at(3, 1), QStringLiteral("城关镇")},          // the first day, at midnight
                {"002", "延续", at(3, 31, 23, 30), QStringLiteral("城关镇")}, // the last day, late
                {"003", "变更", at(4, 1), QStringLiteral("城关镇")},          // the day after
                {"004", "补发", at(3, 15), QStringLiteral("西山镇")},
                {"005", "注销", at(3, 10), QStringLiteral("西山镇")},   // cancelled: counted from the archive
                {"006", "新发", at(3, 15), QStringLiteral("未登记镇")}, // not in the list
                {"007", "新发", at(3, 20), QStringLiteral("O'Brien镇")},
                {"008", "新发", at(3, 20), QString()},
                {"009", "新发", at(2, 28, 23, 59), QStringLiteral("西山镇")}, // the day before
        };
        for (const auto &l : licences)
            insertLicence(licence(QStringLiteral("某餐证字（2025）123456000%1号").arg(QLatin1String(l.number)),
                                  QString::fromUtf8(l.kind), l.issued, l.region));
        LicenceRecord archived = licence(QStringLiteral("某餐证字（2025）123456000005号"), QStringLiteral("新发"),
                                         at(3, 10), QStringLiteral("西山镇"));
        insertLicence(archived, QStringLiteral("注销存档"));
        archived.issueDate = at(4, 2);
        archived.licenceNumber = QStringLiteral("某餐证字（2025）123456000010号");
        insertLicence(archived, QStringLiteral("注销存档"));
    }

    static QStringList texts(const QList<StatisticsRow> &rows)
    {
        QStringList list;
        for (const QStringList &row : statisticsGridRows(rows))
            list << row.join(u'|');
        return list;
    }
};

// The groups come in the order the office entered them; a group with no licence has zeros; the licences whose
// region is not in the list (or not given at all) count in a last row of their own, so that the regions add up to
// every licence of the period, as the categories do. The period runs from the first day's midnight to the last
// day's 23:59:59; 合计 includes the cancellations of the archive.
TEST_F(StatisticsTest, RegionsCountedOverThePeriod)
{
    LicenceRecord unplaced
            = licence(QStringLiteral("某餐证字（2025）123456000011号"), QStringLiteral("新发"), at(3, 12));
    insertLicence(unplaced);
    ASSERT_EQ(1,
              context->database.executeStatement(QStringLiteral("update 发证数据 set 所属区域=null where 许可证号=?"),
                                                 {unplaced.licenceNumber}));
    QString error;
    const auto rows = countStatistics(context->database, StatisticsStandard::Region, QDate(2025, 3, 1),
                                      QDate(2025, 3, 31), &error);
    ASSERT_TRUE(rows) << error.toStdString();
    EXPECT_EQ((QStringList{"西山镇|2|0|0|0|1|1", "城关镇|2|1|1|0|0|0", "东河镇|0|0|0|0|0|0", "|1|1|0|0|0|0",
                           "O'Brien镇|1|1|0|0|0|0", "其他区域|2|2|0|0|0|0", "||||||", "按类别统计合计|8|5|1|0|1|1"}),
              texts(*rows));

    const auto categories
            = countStatistics(context->database, StatisticsStandard::Category, QDate(2025, 3, 1), QDate(2025, 3, 31));
    ASSERT_TRUE(categories);
    EXPECT_EQ(texts(*categories).constLast(), texts(*rows).constLast());
}

// The categories are those the register holds at any date and state, the empty one left out.
TEST_F(StatisticsTest, CategoriesComeFromTheRegister)
{
    LicenceRecord outside = licence(QStringLiteral("某餐证字（2024）123456000020号"), QStringLiteral("新发"), at(1, 5));
    outside.category = QStringLiteral("中型餐馆");
    insertLicence(outside);
    LicenceRecord uncategorised
            = licence(QStringLiteral("某餐证字（2025）123456000021号"), QStringLiteral("新发"), at(3, 5));
    uncategorised.category = QString();
    insertLicence(uncategorised);

    const auto rows
            = countStatistics(context->database, StatisticsStandard::Category, QDate(2025, 3, 1), QDate(2025, 3, 31));
    ASSERT_TRUE(rows);
    EXPECT_EQ((QStringList{"中型餐馆|0|0|0|0|0|0", "小型餐馆|7|4|1|0|1|1", "||||||", "按类别统计合计|7|4|1|0|1|1"}),
              texts(*rows));

    // The economic natures follow their lookup list, every value with its row.
    const auto natures
            = countStatistics(context->database, StatisticsStandard::Nature, QDate(2025, 3, 1), QDate(2025, 3, 31));
    ASSERT_TRUE(natures);
    ASSERT_EQ(10, natures->size());
    EXPECT_EQ(QStringLiteral("国有"), natures->at(0).group);
    EXPECT_EQ(QStringLiteral("个体"), natures->at(3).group);
    EXPECT_EQ(8, natures->at(3).total());
}

class StatisticsWindowTest : public StatisticsTest
{
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        window = std::make_unique<StatisticsWindow>(*context);
    }
    void click(const QString &text)
    {
        auto *button = window->findChild<QPushButton *>(text);
        ASSERT_NE(nullptr, button) << text.toStdString();
        button->click();
    }
    QStringList gridRow(int row) const
    {
        QStringList texts;
        for (int c = 0; c < 7; ++c)
            texts << window->statisticsGrid()->cell(row, c);
        return texts;
    }

    std::unique_ptr<StatisticsWindow> window;
};

TEST_F(StatisticsWindowTest, OpensWithItsControlsAndLeavesTheOfficeNameAlone)
{
    EXPECT_EQ(QStringLiteral("统计与查询"), window->windowTitle());
    EXPECT_EQ(QStringLiteral("报表统计"), window->tabs()->tabText(0));
    EXPECT_EQ(QStringLiteral("综合查询"), window->tabs()->tabText(1));
    EXPECT_EQ(QStringLiteral("按行政区域统计"), window->standardBox()->currentText());
    EXPECT_EQ(statisticsStandardTexts(),
              (QStringList{window->standardBox()->itemText(0), window->standardBox()->itemText(1),
                           window->standardBox()->itemText(2)}));
    Grid *grid = window->statisticsGrid();
    EXPECT_EQ(QStringLiteral("高级表格统计"), grid->objectName());
    EXPECT_EQ(1, grid->rows());
    EXPECT_EQ(statisticsHeaders(), (QStringList{grid->header(0), grid->header(1), grid->header(2), grid->header(3),
                                                grid->header(4), grid->header(5), grid->header(6)}));
    EXPECT_EQ(200, grid->columnWidth(0));
    EXPECT_EQ(100, grid->columnWidth(6));
    EXPECT_EQ(26, grid->dataRowHeight());
    EXPECT_EQ(QStringLiteral("某县食品药品监督管理局"), context->state.issuingAuthority);
    // Its dates, and those of the combined query, read as every other date of the program does.
    const QList<QDateEdit *> dates = window->findChildren<QDateEdit *>();
    EXPECT_EQ(6, dates.size());
    for (const QDateEdit *box : dates)
        EXPECT_EQ(QStringLiteral("2026年3月5日"), box->text()) << box->objectName().toStdString();

    // With only its header row the grid is neither exported nor printed.
    click(QStringLiteral("导出数据"));
    click(QStringLiteral("打印数据"));
    EXPECT_TRUE(workbooks().isEmpty());
    EXPECT_TRUE(logTexts().isEmpty());
}

TEST_F(StatisticsWindowTest, QueryFillsTheGridAndLogs)
{
    window->firstDayBox()->setDate(QDate(2025, 3, 1));
    window->lastDayBox()->setDate(QDate(2025, 3, 31));
    click(QStringLiteral("查询"));
    Grid *grid = window->statisticsGrid();
    ASSERT_EQ(9, grid->rows());
    EXPECT_EQ((QStringList{"西山镇", "2", "0", "0", "0", "1", "1"}), gridRow(1));
    EXPECT_EQ((QStringList{"其他区域", "1", "1", "0", "0", "0", "0"}), gridRow(6));
    EXPECT_EQ(QStringList(7), gridRow(7));
    EXPECT_EQ((QStringList{"按类别统计合计", "7", "4", "1", "0", "1", "1"}), gridRow(8));
    EXPECT_EQ(Qt::AlignCenter, grid->item(0, 3)->textAlignment());
    // Data rows alternate white and pale green, row 1 white.
    EXPECT_EQ(Grid::evenRowColour(), grid->item(0, 0)->background().color());
    EXPECT_EQ(Grid::oddRowColour(), grid->item(1, 0)->background().color());
    EXPECT_EQ(QStringList{QStringLiteral("“按行政区域统计”，进行了查询和统计。")}, logTexts());

    // Another run starts from the header row again.
    window->standardBox()->setCurrentIndex(2);
    click(QStringLiteral("查询"));
    EXPECT_EQ(4, grid->rows());
    EXPECT_EQ(QStringLiteral("“按许可类别统计”，进行了查询和统计。"), logTexts().constLast());
    EXPECT_EQ(QStringLiteral("某县食品药品监督管理局"), context->state.issuingAuthority);
}

// "取消" while the statistics run: the grid keeps only its header, nothing is logged, the clerk is told.
TEST_F(StatisticsWindowTest, ACancelledRunShowsAndLogsNothing)
{
    window->firstDayBox()->setDate(QDate(2025, 3, 1));
    window->lastDayBox()->setDate(QDate(2025, 3, 31));
    ProgressWatch watch(window.get(), 1);
    prompter.expectMessage(QStringLiteral("已取消统计。"));
    click(QStringLiteral("查询"));
    EXPECT_TRUE(watch.clicked);
    EXPECT_EQ(1, window->statisticsGrid()->rows());
    EXPECT_TRUE(logTexts().isEmpty());
    EXPECT_EQ(nullptr, window->findChild<QDialog *>(QStringLiteral("进度")));
}

// A new database has no regions yet: every licence counts as 其他区域, and the clerk is told where regions are
// entered.
TEST_F(StatisticsWindowTest, AnEmptyRegionListCountsAllAsOtherRegionsAndSaysWhereToEnterThem)
{
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("delete from 所属区域")));
    window->firstDayBox()->setDate(QDate(2025, 3, 1));
    window->lastDayBox()->setDate(QDate(2025, 3, 31));
    prompter.expectMessage(
            QStringLiteral("所属区域列表是空的，本次统计全部计入“其他区域”。请在“系统设置”→“基础信息设置”的"
                           "“辅助管理信息”中添加所属区域。"),
            Prompter::Answer::Ok, Prompter::tipTitle());
    click(QStringLiteral("查询"));
    Grid *grid = window->statisticsGrid();
    ASSERT_EQ(4, grid->rows());
    EXPECT_EQ((QStringList{"其他区域", "7", "4", "1", "0", "1", "1"}), gridRow(1));
    EXPECT_EQ((QStringList{"按类别统计合计", "7", "4", "1", "0", "1", "1"}), gridRow(3));

    // With regions entered, no such word.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("insert into 所属区域(所属区域) values (?)"),
                                                    {QStringLiteral("城关镇")}));
    click(QStringLiteral("查询"));
    EXPECT_EQ((QStringList{"城关镇", "2", "1", "1", "0", "0", "0"}), gridRow(1));
    EXPECT_EQ((QStringList{"其他区域", "5", "3", "0", "0", "1", "1"}), gridRow(2));
}

} // namespace
