/*
 * Widget tests for the acceptance summary window. They cover the query over a range of acceptance
 * moments, the grid it fills, the export into the spreadsheet template, the print preview, and the
 * messages shown when the template or the spreadsheet application is missing. The fixture writes
 * registrations straight into "受理信息" with SQL and issues licences through insertLicence.
 * storeTheDay places six registrations around 5 March 2026, the fixed clock's day, and theDay
 * gives the four rows that day's query must show; both the grid and the exported sheet are
 * compared with it. office records the files shown and whether a spreadsheet application exists,
 * and prompter answers the dialogs and messages.
 */
#include <QAction>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "ProcedureWindowTest.h"
#include "app/MainWindow.h"
#include "widgets/LazyGrid.h"
#include "procedure/AcceptanceSummaryWindow.h"
#include "support/OfficeReading.h"
#include "support/PdfPages.h"

namespace {

// The grid's header row in column order; the exported sheet must show the same headers on its
// third row.
const QStringList kHeaders = {"序号",     "受理日期", "企业名称", "法人姓名", "营业场所面积",
                              "办理事项", "受理文号", "许可证号", "办结日期", "备注"};

class AcceptanceSummaryWindowTest : public ProcedureWindowTest
{
protected:
    // A registration accepted at the moment given, stored as the acceptance window stores it.
    void registerApplication(const QString &number, const QString &applicant, const QDateTime &accepted)
    {
        // The acceptance date is stored as a full date and time, and the application date as its
        // date alone. The time limit is 18 days on, and the legal person is the applicant's first
        // character plus "法人", which theDay relies on.
        ASSERT_EQ(1, context->database.executeStatement(
                             QStringLiteral("insert into 受理信息(受理编号,申请项目,申请人,法定人,申请日期,受理时限,"
                                            "受理日期,办结标志) values (?,?,?,?,?,?,?,'未办结')"),
                             {number, QStringLiteral("餐饮服务许可（新办）"), applicant, applicant.left(1) + "法人",
                              accepted.date(), accepted.date().addDays(18), accepted}));
    }
    void issueLicence(const QString &acceptanceNumber, const QString &licenceNumber, double area, const QDate &issued)
    {
        // acceptanceNumber is what links the licence to a registration in the summary.
        LicenceRecord licence = testLicence(licenceNumber, licenceNumber);
        licence.acceptanceNumber = acceptanceNumber;
        licence.businessArea = area;
        licence.issueDate = QDateTime(issued, QTime(10, 15));
        insertLicence(licence);
    }

    // 5 March 2026, the day of the fixed clock, with its neighbours at the edges of the day.
    void storeTheDay()
    {
        const QDate day(2026, 3, 5);
        // 第1号, at the last second before the day, and 第6号, at midnight after it, fall outside 5
        // March. 第3号 and 第4号 share 00:00, so their order must come from the order of insertion.
        ASSERT_NO_FATAL_FAILURE(
                registerApplication("（2026）第1号", "前一天饭店", {day.addDays(-1), QTime(23, 59, 59)}));
        ASSERT_NO_FATAL_FAILURE(registerApplication("（2026）第2号", "午后饭店", {day, QTime(14, 0)}));
        ASSERT_NO_FATAL_FAILURE(registerApplication("（2026）第3号", "零点面馆", {day, QTime(0, 0)}));
        ASSERT_NO_FATAL_FAILURE(registerApplication("（2026）第4号", "老王's小吃", {day, QTime(0, 0)}));
        ASSERT_NO_FATAL_FAILURE(registerApplication("（2026）第5号", "末秒酒楼", {day, QTime(23, 59, 59)}));
        ASSERT_NO_FATAL_FAILURE(registerApplication("（2026）第6号", "次日茶室", {day.addDays(1), QTime(0, 0)}));
        // 第2号 and 第3号 get one licence each. 第5号 gets two, so its licence columns stay empty.
        issueLicence("（2026）第2号", "某餐证字（2026）123456000011号", 120.456, QDate(2026, 3, 20));
        issueLicence("（2026）第3号", "某餐证字（2026）123456000012号", 85, QDate(2026, 3, 21));
        issueLicence("（2026）第5号", "某餐证字（2026）123456000013号", 60, QDate(2026, 3, 22));
        issueLicence("（2026）第5号", "某餐证字（2026）123456000014号", 61, QDate(2026, 3, 22));
    }
    // The day's rows as the grid shows them and the sheet receives them.
    static QList<QStringList> theDay()
    {
        const QString item = QStringLiteral("餐饮服务许可（新办）");
        // The area is shown with at most two decimals, so 120.456 becomes "120.46" and 85 stays
        // "85". A registration without a single matching licence leaves its area, licence number
        // and issue date empty.
        return {{"1", "2026年3月5日", "零点面馆", "零法人", "85", item, "（2026）第3号",
                 "某餐证字（2026）123456000012号", "2026年3月21日", ""},
                {"2", "2026年3月5日", "老王's小吃", "老法人", "", item, "（2026）第4号", "", "", ""},
                {"3", "2026年3月5日", "午后饭店", "午法人", "120.46", item, "（2026）第2号",
                 "某餐证字（2026）123456000011号", "2026年3月20日", ""},
                // Two licences carry its number: which one is meant cannot be told.
                {"4", "2026年3月5日", "末秒酒楼", "末法人", "", item, "（2026）第5号", "", "", ""}};
    }
    static QList<QStringList> gridRows(AcceptanceSummaryWindow &w)
    {
        QList<QStringList> rows;
        // Row 0 is the header, so data rows start at 1.
        for (int row = 1; row < w.grid()->rows(); ++row)
            rows << w.grid()->rowTexts(row);
        return rows;
    }
};

TEST_F(AcceptanceSummaryWindowTest, OpensFromTheMenuOnTodayWithAnEmptyGrid)
{
    auto main = startMainWindow();
    ASSERT_TRUE(main);
    const QStringList logged = logTexts();
    // The check runs when the menu action opens the window as a dialog; clicking 返回 closes it, so
    // the trigger below returns.
    prompter.expectDialog<AcceptanceSummaryWindow>([&](AcceptanceSummaryWindow &w) {
        EXPECT_EQ(QStringLiteral("受理登记汇总"), w.windowTitle());
        EXPECT_EQ(QDate(2026, 3, 5), date(w, QStringLiteral("日期框开始")));
        EXPECT_EQ(QDate(2026, 3, 5), date(w, QStringLiteral("日期框截止")));
        for (const char *name : {"查询", "导入Excel", "打印", "返回"})
            EXPECT_NE(nullptr, w.findChild<QAbstractButton *>(QString::fromUtf8(name))) << name;
        LazyGrid *grid = control<LazyGrid>(w, QStringLiteral("高级表格受理汇总"));
        ASSERT_EQ(w.grid(), grid);
        EXPECT_EQ(1, grid->rows());
        EXPECT_EQ(kHeaders, grid->rowTexts(0));
        // Data rows are 26 high; the number column is 30 wide and the nine others 100.
        EXPECT_EQ(26, grid->dataRowHeight());
        EXPECT_EQ(30, grid->columnWidth(0));
        for (int column = 1; column < 10; ++column)
            EXPECT_EQ(100, grid->columnWidth(column)) << column;
        click(w, QStringLiteral("返回"));
    });
    main->action(QStringLiteral("受理登记汇总"))->trigger();
    // Opening and closing the summary writes no log entry.
    EXPECT_EQ(logged, logTexts()) << "the summary only reads";
}

// One day runs from 00:00:00 to 23:59:59. The rows come in the order of acceptance, registrations of the same
// moment in the order they were made; the licence's columns only when exactly one licence carries the number.
TEST_F(AcceptanceSummaryWindowTest, QueryListsThePeriodInTheOrderOfAcceptance)
{
    ASSERT_NO_FATAL_FAILURE(storeTheDay());
    AcceptanceSummaryWindow w(*context);
    w.show();
    click(w, QStringLiteral("查询"));
    EXPECT_EQ(theDay(), gridRows(w));

    // A longer period takes in the neighbours, and a new query replaces the rows.
    setDate(w, QStringLiteral("日期框开始"), QDate(2026, 3, 4));
    setDate(w, QStringLiteral("日期框截止"), QDate(2026, 3, 6));
    click(w, QStringLiteral("查询"));
    const QList<QStringList> rows = gridRows(w);
    ASSERT_EQ(6, rows.size());
    EXPECT_EQ(QStringLiteral("前一天饭店"), rows.first().at(2));
    // 第1号, stored at 23:59:59 on 4 March, shows its own date, not the queried start.
    EXPECT_EQ(QStringLiteral("2026年3月4日"), rows.first().at(1));
    EXPECT_EQ(QStringLiteral("次日茶室"), rows.last().at(2));
    EXPECT_EQ(QStringLiteral("6"), rows.last().at(0));

    // A period with nothing in it shows the header alone, without a message.
    setDate(w, QStringLiteral("日期框开始"), QDate(2025, 1, 1));
    setDate(w, QStringLiteral("日期框截止"), QDate(2025, 12, 31));
    click(w, QStringLiteral("查询"));
    // A new query clears the previous rows, even when it finds nothing.
    EXPECT_EQ(1, w.grid()->rows());
}

// The rows land from sheet row 4 under the template's title and headers, numbers as numbers, every row in order
// even when the list keeps fewer rows than it has; LibreOffice reads the sheet. Closing the window leaves the
// workbook with the spreadsheet application.
TEST_F(AcceptanceSummaryWindowTest, ExportFillsTheTemplateReadByLibreOffice)
{
    ASSERT_NO_FATAL_FAILURE(storeTheDay());
    // More rows than two of the grid's blocks, so the grid cannot hold the whole result in one
    // block.
    constexpr int kMore = 2 * LazyGrid::kBlockRows + 10;
    // The extra registrations are written in one transaction and committed together.
    ASSERT_TRUE(context->database.beginTransaction());
    for (int i = 0; i < kMore; ++i)
        ASSERT_NO_FATAL_FAILURE(registerApplication(QStringLiteral("（2026）第%1号").arg(100 + i),
                                                    QStringLiteral("晚间饭店%1").arg(i),
                                                    {QDate(2026, 3, 6), QTime(20, 0)}));
    ASSERT_TRUE(context->database.commitTransaction());

    QString produced;
    {
        AcceptanceSummaryWindow w(*context);
        w.show();
        setDate(w, QStringLiteral("日期框截止"), QDate(2026, 3, 6));
        click(w, QStringLiteral("查询"));
        // The start date stays on 5 March, so the count is the header, that day's four rows, 次日茶室
        // on 6 March and the extra rows.
        ASSERT_EQ(4 + 1 + kMore + 1, w.grid()->rows());
        // With a cache of one block, the export must fetch again rows the grid no longer keeps.
        w.grid()->setCacheLimit(1);
        click(w, QStringLiteral("导入Excel"));
        ASSERT_EQ(1, office.shown.size());
        produced = office.shown.first();
        click(w, QStringLiteral("返回"));
    }
    ASSERT_TRUE(produced.endsWith(QStringLiteral(".xlsx"))) << produced.toStdString();
    ASSERT_TRUE(QFile::exists(produced));

    const std::optional<QList<QStringList>> sheet = officeReading::sheetCells(produced);
    ASSERT_TRUE(sheet);
    // Three template rows come first: the title on row 0 and the headers on row 2.
    ASSERT_EQ(3 + 4 + 1 + kMore, sheet->size());
    EXPECT_EQ(QStringLiteral("餐饮服务许可受理登记表"), sheet->at(0).first());
    EXPECT_EQ(QStringLiteral("序号"), sheet->at(2).at(0));
    EXPECT_EQ(QStringLiteral("备注"), sheet->at(2).at(9));
    const QList<QStringList> day = theDay();
    for (int i = 0; i < day.size(); ++i)
        EXPECT_EQ(day.at(i), sheet->at(3 + i).mid(0, 10)) << "sheet row " << 4 + i;
    for (int i = 0; i < kMore; ++i) {
        // The extra rows follow the five from 5 and 6 March and are numbered from 6.
        const QStringList &row = sheet->at(3 + 5 + i);
        ASSERT_EQ(QString::number(6 + i), row.at(0));
        ASSERT_EQ(QStringLiteral("晚间饭店%1").arg(i), row.at(2));
    }

    QFile file(produced);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The raw sheet XML gives each cell's type and style. A cell without a type attribute holds a
    // number; E6 is 午后饭店's area.
    const auto cells = officeReading::worksheetCells(officeReading::part(bytes, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(QString(), cells.at("A4").type) << "序号 is a number";
    EXPECT_EQ(QString(), cells.at("E6").type) << "the area is a number";
    EXPECT_EQ(QStringLiteral("inlineStr"), cells.at("G4").type);
    EXPECT_FALSE(cells.at("C4").style.isEmpty()) << "the template's style";
    EXPECT_TRUE(logTexts().isEmpty());
}

// "打印" shows the preview of the list under its header row, without a title.
TEST_F(AcceptanceSummaryWindowTest, PrintsTheListWithoutATitle)
{
    ASSERT_NO_FATAL_FAILURE(storeTheDay());
    AcceptanceSummaryWindow w(*context);
    w.show();
    click(w, QStringLiteral("查询"));
    const QString pdf = m_cache.filePath(QStringLiteral("summary.pdf"));
    // The handler points the printer at a PDF in the cache and prints from the preview, so the
    // printed page can be read back.
    prompter.expectDialog<QPrintPreviewDialog>([pdf](QPrintPreviewDialog &dialog) {
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(pdf);
        auto *preview = dialog.findChild<QPrintPreviewWidget *>();
        ASSERT_NE(nullptr, preview);
        preview->print();
        dialog.accept();
    });
    click(w, QStringLiteral("打印"));

    EXPECT_EQ(QString(), w.grid()->printTitle().text);
    const QList<pdfPages::Page> pages = pdfPages::read(pdf);
    // Four rows under the header fit on one page.
    ASSERT_EQ(1, pages.size());
    EXPECT_TRUE(pages.first().joined().startsWith(QStringLiteral("序号受理日期企业名称")))
            << pages.first().joined().toStdString();
    EXPECT_TRUE(pages.first().joined().contains(QStringLiteral("午后饭店")));
    EXPECT_TRUE(pages.first().joined().contains(QStringLiteral("120.46")));
}

struct MissingCase
{
    const char *name;
    bool spreadsheet;
    bool templateThere;
    const char *message;
    Prompter::Icon icon;
};

// Without the template or without a spreadsheet application the clerk is told, and nothing is produced.
TEST_F(AcceptanceSummaryWindowTest, MissingTemplateOrSpreadsheetIsTold)
{
    // Each case removes one of the two things the export needs and names the message and icon the
    // clerk must see.
    const MissingCase cases[] = {
            {"no spreadsheet application", false, true, "不能创建Excel对象，可能你系统没有装Excel",
             Prompter::Icon::Critical},
            {"no template", true, false, "模板文件不存在，请检查后再试！！", Prompter::Icon::None},
    };
    ASSERT_NO_FATAL_FAILURE(storeTheDay());
    const QTemporaryDir emptyProgramDir;
    for (const MissingCase &c : cases) {
        SCOPED_TRACE(c.name);
        office.spreadsheet = c.spreadsheet;
        // The empty directory holds no template, so only the no-template case loses it.
        context->paths.programDir = c.templateThere ? programDir() : emptyProgramDir.path();
        AcceptanceSummaryWindow w(*context);
        w.show();
        click(w, QStringLiteral("查询"));
        // The message is expected before the click; pending() being false afterwards shows it was
        // actually shown.
        prompter.expectMessage(QString::fromUtf8(c.message));
        click(w, QStringLiteral("导入Excel"));
        ASSERT_FALSE(prompter.pending());
        EXPECT_EQ(c.icon, prompter.shown().last().message.icon);
    }
    // Neither case produced a workbook or showed one to the clerk.
    EXPECT_TRUE(office.shown.isEmpty());
    EXPECT_TRUE(produced().isEmpty());
}

} // namespace
