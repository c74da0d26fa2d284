#include <QAction>

#include "ProcedureWindowTest.h"
#include "app/MainWindow.h"
#include "widgets/Grid.h"
#include "procedure/ArchiveCatalogue.h"
#include "support/OfficeReading.h"

namespace {

const QString kNoRow = QStringLiteral("对不起，请先选择需要归档单位记录信息");

struct FilingCase
{
    const char *name;
    QString licenceNumber;
    QString filingYear;
};

// The year moves to the front only when the brackets hold four digits; any other number is kept whole.
TEST(ArchiveCatalogue, FilingYearText)
{
    const FilingCase cases[] = {
            {"the office's format", QStringLiteral("某餐证字（2015）123456000057号"),
             QStringLiteral("2015年度某餐证字123456000057号")},
            {"year first", QStringLiteral("（2015）123456号"), QStringLiteral("2015年度123456号")},
            {"no bracket", QStringLiteral("某餐证字123456000057号"), QStringLiteral("某餐证字123456000057号")},
            {"half-width brackets", QStringLiteral("某餐证字(2015)123号"), QStringLiteral("某餐证字(2015)123号")},
            {"year in Chinese numerals", QStringLiteral("某餐证字（二〇一五）123号"),
             QStringLiteral("某餐证字（二〇一五）123号")},
            {"full-width digits", QStringLiteral("某餐证字（２０１５）123号"),
             QStringLiteral("某餐证字（２０１５）123号")},
            {"three digits", QStringLiteral("某餐证字（201）5123号"), QStringLiteral("某餐证字（201）5123号")},
            {"five digits", QStringLiteral("某餐证字（20151）23号"), QStringLiteral("某餐证字（20151）23号")},
            {"cut short", QStringLiteral("某餐证字（2015"), QStringLiteral("某餐证字（2015")},
    };
    for (const FilingCase &c : cases)
        EXPECT_EQ(c.filingYear, archiveCatalogue::filingYearText(c.licenceNumber)) << c.name;
}

class ArchiveCatalogueTest : public ProcedureWindowTest
{
protected:
    static void select(Grid &grid, int row)
    {
        grid.clearSelection();
        grid.setCurrentDataRow(row);
        if (row > 0)
            grid.selectRow(row - 1);
    }
    static void produce(MainWindow &main) { main.action(QStringLiteral("归档目录和封面"))->trigger(); }
};

// The register's selected licence gives the dossier's 档号 with the year in front, its unit twice and the issuing
// authority, as LibreOffice reads them.
TEST_F(ArchiveCatalogueTest, TheSelectedLicenceFillsTheCatalogueAndCover)
{
    insertLicences(3);
    auto main = startRegister();
    ASSERT_TRUE(main);
    select(*main->registerGrid(), 2);
    produce(*main);
    ASSERT_EQ(1, office.shown.size());
    const std::optional<QString> text = officeReading::documentText(office.shown.first());
    ASSERT_TRUE(text);
    for (const char *value :
         {"档号：2025年度某餐证字123456000002号", "单位名称：单位2", "立卷单位：某县食品药品监督管理局", "卷内目录"})
        EXPECT_TRUE(text->contains(QString::fromUtf8(value))) << value;
    EXPECT_EQ(2, text->count(QStringLiteral("单位名称：单位2")));
    EXPECT_FALSE(text->contains(QStringLiteral("[p")));
}

// Nothing while the welcome picture covers the register, nothing for a blank row of the page, a message when no
// row is selected.
TEST_F(ArchiveCatalogueTest, ProducesNothingWithoutALicence)
{
    insertLicences(3);
    auto main = startMainWindow();
    ASSERT_TRUE(main);
    Grid &grid = *main->registerGrid();
    select(grid, 1);
    ASSERT_EQ(QStringLiteral("某餐证字（2025）123456000001号"), grid.cell(1, 2));
    produce(*main);

    main->action(MainCommand::DataQuery)->trigger();
    ASSERT_FALSE(main->welcomeVisible());
    ASSERT_GT(grid.rows(), 5);
    select(grid, 5);
    produce(*main);

    select(grid, 0);
    prompter.expectMessage(kNoRow, Prompter::Answer::Ok, Prompter::tipTitle());
    produce(*main);

    EXPECT_TRUE(office.shown.isEmpty());
    EXPECT_TRUE(produced().isEmpty());
}

} // namespace
