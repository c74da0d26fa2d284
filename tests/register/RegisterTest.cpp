/*
 * Tests the licence register screen: how the grid is paged and filled, and how each query
 * criterion on the panel finds, refuses and logs. It also checks the expired and archive views and
 * which views let a double click ask for the editor. Each test fills the database through the
 * fixture's insert helpers and drives the RegisterController. It then reads back grid cells,
 * context->state, the saved settings and the log through logTexts(). A Prompter expectation is set
 * before the call that should raise its message.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QWidget>

#include "widgets/Grid.h"
#include "register/BatchCancelQuery.h"
#include "register/Paging.h"
#include "register/QueryPanel.h"
#include "register/RegisterController.h"
#include "store/Texts.h"
#include "support/RegisterFixture.h"

namespace {

// Grid cells are read with data rows counted from 1, so r runs from 1 to rows() - 1 and covers
// exactly one page of rows.
class RegisterTest : public RegisterFixture
{
protected:
    // Keeps the blank cells below the last licence, so the list is always as long as the page,
    // whether or not the page is full.
    QStringList column(int c) const
    {
        QStringList texts;
        for (int r = 1; r < grid->rows(); ++r)
            texts << grid->cell(r, c);
        return texts;
    }
    // Column 1 holds the unit name; dropping the blanks leaves only the rows that carry a licence,
    // in the order shown.
    QStringList shownNames() const
    {
        QStringList names = column(1);
        names.removeAll(QString());
        return names;
    }
    // The checked radio decides which box runQuery reads, so the radio must match the box being
    // filled.
    void query(QRadioButton *radio, QLineEdit *box, const QString &text)
    {
        radio->setChecked(true);
        box->setText(text);
        controller->runQuery();
    }
};

// The expected results of asking for one page of a register with a given number of licences.
// firstNumber is both the running number in column 0 and the n of the unit name 单位n, since
// insertLicences names them in order.
struct PageCase
{
    const char *name;
    int licences;
    int page;
    int pageCount;
    int shownRows;
    int firstNumber;
};

class RegisterPagingTest : public RegisterTest, public ::testing::WithParamInterface<PageCase>
{
};

// currentPage is set straight into the state before refreshRegister, so the controller has to
// accept or clamp a page it never chose itself.
TEST_P(RegisterPagingTest, ShowsThePageWithRunningNumbers)
{
    const PageCase &c = GetParam();
    insertLicences(c.licences);
    context->state.currentPage = c.page;
    controller->refreshRegister();
    EXPECT_EQ(c.pageCount, context->state.pageCount);
    EXPECT_EQ(c.licences, context->state.resultRows);
    // The grid keeps one more row than rows per page even when fewer licences are shown: 22 rows
    // per page gives 23, and the RefreshData test gets 6 for 5.
    EXPECT_EQ(23, grid->rows());
    EXPECT_EQ(c.shownRows, shownNames().size());
    if (c.shownRows > 0) {
        EXPECT_EQ(QString::number(c.firstNumber), grid->cell(1, 0));
        EXPECT_EQ(QStringLiteral("单位%1").arg(c.firstNumber), grid->cell(1, 1));
        // The last shown row carries firstNumber + shownRows - 1; for 44 licences on page 2 that
        // is 23 + 22 - 1 = 44.
        EXPECT_EQ(QString::number(c.firstNumber + c.shownRows - 1), grid->cell(c.shownRows, 0));
    }
    // Rows below the last shown row are blank in all 16 columns.
    for (int r = c.shownRows + 1; r <= 22; ++r) {
        for (int col = 0; col < 16; ++col)
            ASSERT_TRUE(grid->cell(r, col).isEmpty()) << "row " << r << " column " << col;
    }
}

// PageBeyondTheEnd asks for page 5 of 30 licences and gets page 2 of 2, with 30 - 22 = 8 rows from
// number 23. Exactly 22 licences still make one page, and an empty register still counts as one
// page.
INSTANTIATE_TEST_SUITE_P(Cases, RegisterPagingTest,
                         ::testing::Values(PageCase{"FortyFourSecondPage", 44, 2, 2, 22, 23},
                                           PageCase{"FortyFiveLastPage", 45, 3, 3, 1, 45},
                                           PageCase{"FortyFiveMiddlePage", 45, 2, 3, 22, 23},
                                           PageCase{"TwentyOneOnePage", 21, 1, 1, 21, 1},
                                           PageCase{"TwentyTwoExactMultiple", 22, 1, 1, 22, 1},
                                           PageCase{"Empty", 0, 1, 1, 0, 1},
                                           PageCase{"PageBeyondTheEndShowsTheLast", 30, 5, 2, 8, 23}),
                         [](const auto &info) { return std::string(info.param.name); });

// The expected values read the arguments as result rows, rows per page and page. Three pages of 22
// hold 45 rows; page 3 starts at zero-based offset (3 - 1) * 22 = 44; it holds 45 - 44 = 1 row,
// whose running number is 44 + 1 = 45.
TEST(Paging, ArithmeticOfTheLastPartialPage)
{
    const PageLayout page = computePage(45, 22, 3);
    EXPECT_EQ(3, page.pageCount);
    EXPECT_EQ(44, page.pageStart);
    EXPECT_EQ(1, page.rowsOnPage);
    EXPECT_EQ(1, page.lastPageRows);
    EXPECT_EQ(45, page.firstNumber);
}

// Three licences share one set of dates and differ only in area: 12.346, 80.0 and none, which test
// rounding, trailing zeros and a blank.
TEST_F(RegisterTest, GridLayoutAndCellTexts)
{
    LicenceRecord l = testLicence(QStringLiteral("东街饭店"), QStringLiteral("某餐证字（2025）123456000001号"));
    l.businessArea = 12.346;
    l.startDate = QDateTime();
    l.issueDate = QDateTime(QDate(2025, 3, 5), QTime(14, 30));
    insertLicence(l);
    LicenceRecord whole = l;
    whole.unitName = QStringLiteral("西街饭店");
    whole.licenceNumber = QStringLiteral("某餐证字（2025）123456000002号");
    whole.businessArea = 80.0;
    insertLicence(whole);
    LicenceRecord none = l;
    none.unitName = QStringLiteral("南街饭店");
    none.licenceNumber = QStringLiteral("某餐证字（2025）123456000003号");
    none.businessArea = std::nullopt;
    insertLicence(none);

    controller->refreshRegister();
    EXPECT_EQ(16, grid->columnCount());
    EXPECT_EQ(QStringLiteral("效期开始时间"), grid->header(10));
    EXPECT_EQ(220, grid->columnWidth(2));
    EXPECT_EQ(30, grid->rowHeight(0));
    // Background colours alternate by model row, with model row 0 in the even colour.
    EXPECT_EQ(Grid::evenRowColour(), grid->item(0, 3)->background().color());
    EXPECT_EQ(Grid::oddRowColour(), grid->item(1, 3)->background().color());
    EXPECT_EQ(Qt::AlignCenter, grid->item(0, 0)->textAlignment());

    // The area is rounded to two places, while a whole 80.0 loses its decimals and no area leaves
    // the cell empty.
    EXPECT_EQ(QStringLiteral("12.35"), grid->cell(1, 14));
    // An empty start date is shown as this date, not as a blank cell.
    EXPECT_EQ(QStringLiteral("1899年12月30日"), grid->cell(1, 10));
    EXPECT_EQ(QStringLiteral("2025年3月5日"), grid->cell(1, 8)); // the day only
    EXPECT_EQ(QStringLiteral("2028年3月4日"), grid->cell(1, 11));
    EXPECT_EQ(QStringLiteral("80"), grid->cell(2, 14));
    EXPECT_EQ(QString(), grid->cell(3, 14));
}

// The query panel's dates read as every other date of the program does: 2026年3月5日.
TEST_F(RegisterTest, QueryDatesReadInTheProgramsDateForm)
{
    // Every date box starts on the clock's today in the 年月日 form.
    for (QDateEdit *box : window->findChildren<QDateEdit *>())
        EXPECT_EQ(QStringLiteral("2026年3月5日"), box->text()) << box->objectName().toStdString();
    // The fixed count keeps the loop above from passing when it finds no boxes at all.
    EXPECT_EQ(4, window->findChildren<QDateEdit *>().size());
}

// A licence whose 发证备注 is 注销 is left out, and the running numbers close the gap, so 单位3 is
// numbered 2.
TEST_F(RegisterTest, CancelledLicencesAreNeverShown)
{
    insertLicences(3);
    context->database.executeStatement(QStringLiteral("update 发证数据 set 发证备注='注销' where 单位名称='单位2'"));
    controller->refreshRegister();
    EXPECT_EQ((QStringList{QStringLiteral("单位1"), QStringLiteral("单位3")}), shownNames());
    EXPECT_EQ(QStringLiteral("2"), grid->cell(2, 0));
}

// 45 licences make three pages. Each message expectation is set just before the button that must
// refuse, and a refused turn leaves the page where it was.
TEST_F(RegisterTest, PagingButtonsAndTheirMessages)
{
    insertLicences(45);
    controller->refreshRegister();
    prompter.expectMessage(QStringLiteral("已经是第一页了"), Prompter::Answer::Ok, Prompter::defaultTitle());
    controller->previousPage();
    EXPECT_EQ(1, context->state.currentPage);

    controller->nextPage();
    EXPECT_EQ(QStringLiteral("23"), grid->cell(1, 0));
    controller->lastPage();
    EXPECT_EQ(3, context->state.currentPage);
    EXPECT_EQ((QStringList{QStringLiteral("单位45")}), shownNames());
    prompter.expectMessage(QStringLiteral("已经是最后一页了！"), Prompter::Answer::Ok, Prompter::defaultTitle());
    controller->nextPage();
    controller->previousPage();
    EXPECT_EQ(QStringLiteral("23"), grid->cell(1, 0));
    controller->firstPage();
    EXPECT_EQ(QStringLiteral("1"), grid->cell(1, 0));
}

// Twelve licences at five per page make three pages, and the grid gets 5 + 1 rows; the accepted
// count is written to the settings under 其他管理/每页行数.
TEST_F(RegisterTest, RefreshDataTakesTheRowsPerPageAndKeepsThem)
{
    insertLicences(12);
    panel->rowsPerPageEdit->setText(QStringLiteral("5"));
    controller->refreshData();
    EXPECT_EQ(5, context->state.rowsPerPage);
    EXPECT_EQ(6, grid->rows());
    EXPECT_EQ(3, context->state.pageCount);
    EXPECT_EQ(QStringLiteral("5"), context->settings.read(QStringLiteral("其他管理"), QStringLiteral("每页行数")));

    // Far too many rows would take gigabytes and, once stored, stop every later start.
    for (const QString &bad : {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("-3"), QString(),
                               QStringLiteral("1001"), QStringLiteral("2147483647")}) {
        // Each bad entry gets the same message and puts the box back to the last accepted 5;
        // neither the state nor the stored setting changes.
        prompter.expectMessage(QStringLiteral("每页显示行数应为1到1000之间的整数，请重新输入！"));
        panel->rowsPerPageEdit->setText(bad);
        controller->refreshData();
        EXPECT_EQ(5, context->state.rowsPerPage);
        EXPECT_EQ(QStringLiteral("5"), panel->rowsPerPageEdit->text());
    }
    EXPECT_EQ(QStringLiteral("5"), context->settings.read(QStringLiteral("其他管理"), QStringLiteral("每页行数")));
}

// The text is wrapped in % and each blank becomes %, so an empty search gives "%%", which matches
// everything. A quote is left as it is.
TEST(LikePattern, TurnsBlanksIntoWildcards)
{
    EXPECT_EQ(QStringLiteral("%东%街%"), likePattern(QStringLiteral("东 街")));
    EXPECT_EQ(QStringLiteral("%%"), likePattern(QString()));
    EXPECT_EQ(QStringLiteral("%O'Brien%"), likePattern(QStringLiteral("O'Brien")));
}

// "%" and "_" typed by the clerk are searched for as they are; only a blank stands for any text.
TEST_F(RegisterTest, WildcardCharactersInASearchAreTakenLiterally)
{
    // Each name is paired with a near-miss that would also be found if %, _ or a backslash were
    // read as a wildcard or an escape.
    const QStringList names
            = {QStringLiteral("满100%优惠餐馆"), QStringLiteral("满100元餐馆"), QStringLiteral("A_B小吃"),
               QStringLiteral("AXB小吃"),        QStringLiteral("C\\D饭店"),    QStringLiteral("CD饭店")};
    for (int i = 0; i < names.size(); ++i) {
        // The index stays below 9, so each licence number keeps the same length with a single last
        // digit.
        insertLicence(testLicence(names.at(i), QStringLiteral("某餐证字（2025）12345600000%1号").arg(i + 1)));
    }
    const std::pair<QString, QStringList> cases[] = {
            {QStringLiteral("100%"), {QStringLiteral("满100%优惠餐馆")}},
            {QStringLiteral("%"), {QStringLiteral("满100%优惠餐馆")}},
            {QStringLiteral("A_B"), {QStringLiteral("A_B小吃")}},
            {QStringLiteral("\\"), {QStringLiteral("C\\D饭店")}},
            {QStringLiteral("C\\D"), {QStringLiteral("C\\D饭店")}},
            {QStringLiteral("满 %"), {QStringLiteral("满100%优惠餐馆")}},
            {QStringLiteral("满 餐馆"), {QStringLiteral("满100%优惠餐馆"), QStringLiteral("满100元餐馆")}},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        query(panel->unitNameRadio, panel->unitNameEdit, text);
        EXPECT_EQ(expected, shownNames());
    }
}

// Running numbers of five digits and more are shown whole.
TEST_F(RegisterTest, TheRunningNumberColumnFitsTheWidestNumberOnThePage)
{
    // 120000 licences are inserted in a single recursive statement, enough to put six-digit
    // running numbers on the last page.
    ASSERT_EQ(1, context->database.executeStatement(
                         QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<120000) "
                                        "insert into 发证数据(单位名称,许可证号,发证备注) select '单位'||i, "
                                        "printf('某餐证字（2025）123456%06d号', i), '新发' from n")));
    // The window is shown and sized so that the grid lays out real column widths and font metrics
    // for the size hint.
    window->resize(1200, 800);
    window->show();
    grid->resize(1000, 780);
    // Builds a style option from the grid's own font and asks the delegate for the width a cell
    // needs; the cell row is turned into a model row by subtracting one.
    const auto fits = [this](int row) {
        QStyleOptionViewItem option;
        option.initFrom(grid);
        option.font = grid->font();
        option.fontMetrics = grid->fontMetrics();
        const QModelIndex index = grid->model()->index(row - 1, 0);
        // The grid line takes a pixel of the column.
        return grid->columnWidth(0) - (grid->showGrid() ? 1 : 0)
               >= grid->itemDelegate()->sizeHint(option, index).width();
    };
    controller->refreshRegister();
    // Small running numbers keep column 0 at 40 pixels, and the test checks that the column
    // shrinks back when the first page is shown again.
    EXPECT_EQ(40, grid->columnWidth(0));
    controller->lastPage();
    QStringList numbers = column(0);
    numbers.removeAll(QString());
    ASSERT_EQ(QStringLiteral("120000"), numbers.constLast());
    EXPECT_TRUE(fits(static_cast<int>(numbers.size()))) << grid->columnWidth(0);
    controller->firstPage();
    EXPECT_EQ(40, grid->columnWidth(0)) << "back to the given width for small numbers";
}

// The widest dates ("2026年12月10日") are shown whole in their 100-pixel columns on a desktop of any language.
TEST_F(RegisterTest, TheWidestDatesFitTheirColumns)
{
    LicenceRecord l = testLicence();
    l.issueDate = l.startDate = QDateTime(QDate(2026, 12, 10), QTime(0, 0));
    l.endDate = QDateTime(QDate(2029, 12, 29), QTime(0, 0));
    insertLicence(l);
    controller->refreshRegister();
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.font = grid->font();
    option.fontMetrics = grid->fontMetrics();
    // Columns 8, 10 and 11 hold the issue, start and end dates; model row 0 is the one licence
    // inserted.
    for (int column : {8, 10, 11}) {
        const QModelIndex index = grid->model()->index(0, column);
        EXPECT_LE(grid->itemDelegate()->sizeHint(option, index).width(), grid->columnWidth(column))
                << grid->cell(1, column).toStdString();
    }
}

// The fifth licence is cancelled, so no criterion finds it. Only the second has an address on 北环路,
// and the third is the only one whose licence number holds 000003.
TEST_F(RegisterTest, TextCriteriaFindWhatTheyContain)
{
    const QStringList names = {QStringLiteral("东街饭店"), QStringLiteral("东大街餐馆"), QStringLiteral("西街小吃"),
                               QStringLiteral("老王's 面馆"), QStringLiteral("注销的店")};
    for (int i = 0; i < names.size(); ++i) {
        LicenceRecord l = testLicence(names.at(i), QStringLiteral("某餐证字（2025）12345600000%1号").arg(i + 1));
        l.issueKind = i == 4 ? QStringLiteral("注销") : QStringLiteral("新发");
        l.address = i == 1 ? QStringLiteral("北环路8号") : QStringLiteral("城关镇东街1号");
        insertLicence(l);
    }
    struct Case
    {
        const char *name;
        QRadioButton *radio;
        QLineEdit *box;
        QString text;
        QStringList expected;
        QString log;
    };
    const QueryPanel &p = *panel;
    const QList<Case> cases = {
            {"BlankSplitsTheSearch",
             p.unitNameRadio,
             p.unitNameEdit,
             QStringLiteral("东 街"),
             {QStringLiteral("东街饭店"), QStringLiteral("东大街餐馆")},
             QStringLiteral("按单位名称“东 街”，进行了查询。")},
            {"EmptyTextListsAllInForce",
             p.unitNameRadio,
             p.unitNameEdit,
             QString(),
             {QStringLiteral("东街饭店"), QStringLiteral("东大街餐馆"), QStringLiteral("西街小吃"),
              QStringLiteral("老王's 面馆")},
             QStringLiteral("按单位名称“”，进行了查询。")},
            {"QuoteIsFoundAndLogged",
             p.unitNameRadio,
             p.unitNameEdit,
             QStringLiteral("王's"),
             {QStringLiteral("老王's 面馆")},
             QStringLiteral("按单位名称“王's”，进行了查询。")},
            {"CancelledKindFindsNothing",
             p.issueKindRadio,
             p.issueKindEdit,
             QStringLiteral("注销"),
             {},
             QStringLiteral("按发证备注“注销”，进行了查询。")},
            {"Address",
             p.addressRadio,
             p.addressEdit,
             QStringLiteral("北环"),
             {QStringLiteral("东大街餐馆")},
             QStringLiteral("按单位地址“北环”，进行了查询。")},
            {"LicenceNumber",
             p.licenceNumberRadio,
             p.licenceNumberEdit,
             QStringLiteral("000003"),
             {QStringLiteral("西街小吃")},
             QStringLiteral("按许可证号“000003”，进行了查询。")},
            {"ScopeNote",
             p.scopeNoteRadio,
             p.scopeNoteEdit,
             QStringLiteral("凉菜"),
             {QStringLiteral("东街饭店"), QStringLiteral("东大街餐馆"), QStringLiteral("西街小吃"),
              QStringLiteral("老王's 面馆")},
             QStringLiteral("按范围备注“凉菜”，进行了查询。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        query(c.radio, c.box, c.text);
        // Each query puts the register into the Query view and logs the field name and the text
        // exactly as typed, quote included.
        EXPECT_EQ(RegisterView::Query, context->state.registerView);
        EXPECT_EQ(c.expected, shownNames());
        EXPECT_EQ(c.log, logTexts().constLast());
    }
}

// An issue time of 23:59:59 still falls on the day, while midnight of the next day does not; a
// range whose start lies after its end finds nothing.
TEST_F(RegisterTest, DateRangesUseWholeDays)
{
    LicenceRecord morning = testLicence(QStringLiteral("早店"), QStringLiteral("某餐证字（2014）123456000001号"));
    morning.issueDate = QDateTime(QDate(2014, 3, 5), QTime(0, 0));
    insertLicence(morning);
    LicenceRecord evening = morning;
    evening.unitName = QStringLiteral("晚店");
    evening.licenceNumber = QStringLiteral("某餐证字（2014）123456000002号");
    evening.issueDate = QDateTime(QDate(2014, 3, 5), QTime(23, 59, 59));
    insertLicence(evening);
    LicenceRecord nextDay = morning;
    nextDay.unitName = QStringLiteral("次日店");
    nextDay.licenceNumber = QStringLiteral("某餐证字（2014）123456000003号");
    nextDay.issueDate = QDateTime(QDate(2014, 3, 6), QTime(0, 0));
    insertLicence(nextDay);

    panel->issueDateRadio->setChecked(true);
    panel->issueFromDate->setDate(QDate(2014, 3, 5));
    panel->issueToDate->setDate(QDate(2014, 3, 5));
    controller->runQuery();
    EXPECT_EQ((QStringList{QStringLiteral("早店"), QStringLiteral("晚店")}), shownNames());
    EXPECT_EQ(QStringLiteral("按发证时间：从2014年3月5日到2014年3月5日，进行了查询。"), logTexts().constLast());

    panel->issueFromDate->setDate(QDate(2014, 3, 7));
    controller->runQuery();
    EXPECT_TRUE(shownNames().isEmpty());

    // The validity range is read against the licences' end dates, and all three licences share the
    // end date that is searched for here.
    panel->validityRadio->setChecked(true);
    panel->validFromDate->setDate(QDate(2028, 3, 4));
    panel->validToDate->setDate(QDate(2028, 3, 4));
    controller->runQuery();
    EXPECT_EQ(3, shownNames().size());
    EXPECT_EQ(QStringLiteral("按许可到期时间：从2028年3月4日到2028年3月4日，进行了查询。"), logTexts().constLast());
}

TEST_F(RegisterTest, AreaComparisonAndItsRefusals)
{
    const QList<std::pair<QString, double>> shops
            = {{QStringLiteral("小店"), 40.0}, {QStringLiteral("中店"), 80.0}, {QStringLiteral("大店"), 200.5}};
    int n = 0;
    for (const auto &[name, area] : shops) {
        LicenceRecord l = testLicence(name, QStringLiteral("某餐证字（2025）12345600000%1号").arg(++n));
        l.businessArea = area;
        insertLicence(l);
    }
    // The expected rows show the order of the combo: index 0 compares with >, index 1 with <, and
    // index 2 with =.
    panel->areaRadio->setChecked(true);
    panel->areaEdit->setText(QStringLiteral("80"));
    const QList<std::pair<int, QStringList>> signs
            = {{0, {QStringLiteral("大店")}}, {1, {QStringLiteral("小店")}}, {2, {QStringLiteral("中店")}}};
    for (const auto &[index, expected] : signs) {
        panel->areaSignCombo->setCurrentIndex(index);
        controller->runQuery();
        EXPECT_EQ(expected, shownNames());
    }
    EXPECT_EQ(QStringLiteral("按营业面积：对 =80的数据进行了查询。"), logTexts().constLast());
    const int logged = logTexts().size();

    // Text that is not a number is refused with a message and an empty grid, whatever else it
    // contains.
    panel->areaEdit->setText(QStringLiteral("80 or 1=1"));
    prompter.expectMessage(QStringLiteral("营业面积必须是数字，请重新输入。"));
    controller->runQuery();
    EXPECT_TRUE(shownNames().isEmpty());

    // With no comparison chosen the query is refused before anything is logged, so the log stays
    // at the count taken earlier.
    panel->areaSignCombo->setCurrentIndex(-1);
    panel->areaEdit->setText(QStringLiteral("80"));
    prompter.expectMessage(QStringLiteral("请先选择营业面积的比较方式（>、<或=）。"));
    controller->runQuery();
    EXPECT_EQ(logged, logTexts().size());
}

// A search text longer than the engine takes is refused in the office's words, and the boxes do not take one.
TEST_F(RegisterTest, ASearchTextTooLongForTheEngineIsRefusedInChinese)
{
    // 32767 characters is far longer than any box accepts; each box cuts the text to
    // kSearchBoxLength.
    const QString tooLong(32767, u'东');
    for (QLineEdit *box : {panel->licenceNumberEdit, panel->unitNameEdit, panel->addressEdit, panel->legalPersonEdit,
                           panel->categoryEdit, panel->issueKindEdit, panel->scopeNoteEdit}) {
        box->setText(tooLong);
        EXPECT_EQ(kSearchBoxLength, box->text().size()) << box->objectName().toStdString();
    }

    QString refusal;
    QueryCriteria criteria;
    criteria.field = QueryCriteria::Field::UnitName;
    criteria.text = tooLong;
    // The query builders are called directly with the full-length text, bypassing the boxes'
    // limit, to prove they refuse it on their own.
    EXPECT_FALSE(registerQuery(RegisterView::Query, criteria, clock.today(), &refusal));
    EXPECT_EQ(QStringLiteral("查询内容太长"), refusal);
    for (const BatchCancelCriteria &batch :
         {BatchCancelCriteria{.unitName = tooLong}, BatchCancelCriteria{.licenceNumber = tooLong}}) {
        // The refusal is cleared before each call so that the text left from the previous call
        // cannot pass the check.
        refusal.clear();
        EXPECT_FALSE(batchCancelQuery(batch, &refusal));
        EXPECT_EQ(QStringLiteral("查询内容太长"), refusal);
    }
}

TEST_F(RegisterTest, NoCriterionAsksWhatToSearch)
{
    insertLicences(2);
    // With no criterion chosen the clerk is asked what to search for; no rows are shown and
    // nothing is logged.
    prompter.expectMessage(QStringLiteral("没选择，你查询什么？"), Prompter::Answer::Ok, Prompter::defaultTitle());
    const int logged = logTexts().size();
    controller->runQuery();
    EXPECT_TRUE(shownNames().isEmpty());
    EXPECT_EQ(logged, logTexts().size());
}

TEST_F(RegisterTest, ExpiredViewCountsTheLastDayAsExpired)
{
    const QDate today = clock.today();
    const QList<std::pair<QString, QDate>> ends = {{QStringLiteral("昨天到期"), today.addDays(-1)},
                                                   {QStringLiteral("今天到期"), today},
                                                   {QStringLiteral("明天到期"), today.addDays(1)}};
    int n = 0;
    for (const auto &[name, end] : ends) {
        LicenceRecord l = testLicence(name, QStringLiteral("某餐证字（2023）12345600000%1号").arg(++n));
        l.endDate = QDateTime(end, QTime(0, 0));
        insertLicence(l);
    }
    // A stale page 4 is set beforehand; both expired rows are still shown.
    context->state.currentPage = 4;
    controller->showExpired();
    EXPECT_EQ(RegisterView::Expired, context->state.registerView);
    // An end date of today counts as expired, while tomorrow's does not.
    EXPECT_EQ((QStringList{QStringLiteral("昨天到期"), QStringLiteral("今天到期")}), shownNames());
    EXPECT_EQ(QStringLiteral("查询并显示过期失效数据"), logTexts().constLast());
}

TEST_F(RegisterTest, ArchiveViewsStartOnPageOneInNumberOrder)
{
    insertLicences(30);
    context->state.currentPage = 2;
    controller->refreshRegister();
    // The three archive tables each get the same three licences inserted in the order 3, 1, 2, so
    // listing 旧1, 旧2, 旧3 proves they are sorted by licence number.
    for (int i : {3, 1, 2}) {
        LicenceRecord l
                = testLicence(QStringLiteral("旧%1").arg(i), QStringLiteral("某餐证字（2020）12345600000%1号").arg(i));
        l.issueKind = QStringLiteral("延续");
        insertLicence(l, QStringLiteral("延续备份"));
        insertLicence(l, QStringLiteral("变更备份"));
        insertLicence(l, QStringLiteral("注销存档"));
    }
    const QList<std::tuple<RegisterView, QString>> views
            = {{RegisterView::RenewalArchive, QStringLiteral("查询并显示了延续许可的数据")},
               {RegisterView::ChangeArchive, QStringLiteral("查询并显示了变更前的许可数据")},
               {RegisterView::CancellationArchive, QStringLiteral("查询并显示了以前注销的许可数据")}};
    for (const auto &[view, log] : views) {
        context->state.currentPage = 2;
        controller->showArchive(view);
        // Every archive view starts again on page 1, whatever page was showing before.
        EXPECT_EQ(1, context->state.currentPage);
        EXPECT_EQ(view, context->state.registerView);
        EXPECT_EQ((QStringList{QStringLiteral("旧1"), QStringLiteral("旧2"), QStringLiteral("旧3")}), shownNames());
        EXPECT_EQ(log, logTexts().constLast());
    }

    // "刷新数据" returns to the normal register.
    panel->rowsPerPageEdit->setText(QStringLiteral("22"));
    controller->refreshData();
    EXPECT_EQ(RegisterView::Normal, context->state.registerView);
    EXPECT_EQ(22, shownNames().size());
}

// Emitting the grid's signal directly stands in for the clerk's double click. Of the six views,
// only Normal and Query request the editor, which gives 2.
TEST_F(RegisterTest, DoubleClickAsksForTheEditorOnlyInTheRegisterAndQueries)
{
    insertLicences(2);
    controller->refreshRegister();
    int requests = 0;
    QObject::connect(controller, &RegisterController::editRequested, [&] { ++requests; });
    for (RegisterView view :
         {RegisterView::Normal, RegisterView::Query, RegisterView::Expired, RegisterView::RenewalArchive,
          RegisterView::ChangeArchive, RegisterView::CancellationArchive}) {
        context->state.registerView = view;
        emit grid->cellDoubleClicked(0, 1);
    }
    EXPECT_EQ(2, requests);
}

} // namespace
