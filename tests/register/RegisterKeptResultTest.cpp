#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

#include "widgets/Grid.h"
#include "register/QueryPanel.h"
#include "context/Startup.h"
#include "register/RegisterController.h"
#include "store/LicenceStore.h"
#include "store/Transaction.h"
#include "support/RegisterFixture.h"

namespace {

// The register counts a result once and keeps its positions for the page turns; these tests hold it to showing
// what the database holds now.
class RegisterKeptResultTest : public RegisterFixture
{
protected:
    QStringList shownNames() const
    {
        QStringList names;
        for (int r = 1; r < grid->rows(); ++r) {
            if (!grid->cell(r, 1).isEmpty())
                names << grid->cell(r, 1);
        }
        return names;
    }
    static QString number(int n)
    {
        return QStringLiteral("某餐证字（2025）123456%1号").arg(n, 6, 10, QLatin1Char('0'));
    }
    // 单位1 … 单位100, issued on the days before 2020-04-10: numbers run against the issue dates, so reading by
    // date and reading by number cannot agree by accident.
    void insertDatedLicences()
    {
        Transaction adding(context->database);
        for (int n = 1; n <= 100; ++n) {
            LicenceRecord l = testLicence(QStringLiteral("单位%1").arg(n), number(n));
            l.issueDate = QDateTime(QDate(2020, 1, 1).addDays(100 - n), QTime(10, 0));
            insertLicence(l);
        }
        ASSERT_TRUE(adding.commit());
    }
    static QStringList names(int first, int last)
    {
        QStringList list;
        for (int n = first; n <= last; ++n)
            list << QStringLiteral("单位%1").arg(n);
        return list;
    }
};

struct WriteCase
{
    const char *name;
    std::function<void(AppContext &)> write;
    QStringList pageTwo; // what "下一页" from page 1 then shows
    int resultRows;
    int pageCount;
};

// Whatever writes to the register between two page turns, the next page is read from the data as it now stands.
TEST_F(RegisterKeptResultTest, APageShownAfterAWriteIsNeverStale)
{
    const QList<WriteCase> cases = {
            {"ASaveOnTheNextPage",
             [](AppContext &c) {
                 LicenceRecord l = testLicence(QStringLiteral("改名的单位"), number(23));
                 ASSERT_TRUE(updateLicence(c.database, l, {LicenceColumn::UnitName}));
             },
             QStringList{QStringLiteral("改名的单位")} + names(24, 44), 45, 3},
            {"ANewLicenceInFront",
             [](AppContext &c) {
                 ASSERT_TRUE(::insertLicence(c.database, testLicence(QStringLiteral("新单位"), number(0))));
             },
             names(22, 43), 46, 3},
            {"ACancellationOnPageOne",
             [](AppContext &c) { ASSERT_TRUE(markCancelled(c.database, number(3), QDate(2026, 3, 5))); }, names(24, 45),
             44, 2},
            {"ARenewalArchived",
             [](AppContext &c) {
                 ASSERT_TRUE(copyToArchive(c.database, ArchiveTable::Renewal, number(30)));
                 LicenceRecord l = testLicence(QStringLiteral("单位30（延续）"), number(30));
                 ASSERT_TRUE(updateLicence(c.database, l, {LicenceColumn::UnitName}));
             },
             names(23, 29) + QStringList{QStringLiteral("单位30（延续）")} + names(31, 44), 45, 3},
            {"AnotherWorkstation",
             [](AppContext &c) {
                 AppContext other(c.paths, c.prompter, c.clock, c.shell, c.office);
                 ASSERT_TRUE(openOfficeDatabase(other));
                 ASSERT_EQ(1, other.database.executeStatement(
                                      QStringLiteral("delete from 发证数据 where 单位名称 in ('单位1', '单位2')")));
             },
             names(25, 45), 43, 2},
    };
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("delete from 发证数据")));
        insertLicences(45);
        context->state.currentPage = 1;
        controller->refreshRegister();
        ASSERT_EQ(names(1, 22), shownNames());
        c.write(*context);
        controller->nextPage();
        EXPECT_EQ(c.resultRows, context->state.resultRows);
        EXPECT_EQ(c.pageTwo, shownNames());
        EXPECT_EQ(QStringLiteral("第 2 页／共 %1 页，共 %2 条").arg(c.pageCount).arg(c.resultRows),
                  panel->pagePositionLabel->text());
    }
}

// A query is read from the panel at every page turn, so a box edited without "点击查询" gives the next page of the
// new criteria.
TEST_F(RegisterKeptResultTest, APageTurnReadsTheCriteriaAgain)
{
    insertLicences(60);
    panel->unitNameRadio->setChecked(true);
    panel->unitNameEdit->setText(QStringLiteral("单位"));
    controller->runQuery();
    EXPECT_EQ(QStringLiteral("第 1 页／共 3 页，共 60 条"), panel->pagePositionLabel->text());
    controller->nextPage();
    EXPECT_EQ(names(23, 44), shownNames());

    panel->unitNameEdit->setText(QStringLiteral("单位5"));
    controller->nextPage();
    EXPECT_EQ(QStringList{QStringLiteral("单位5")} + names(50, 59), shownNames());
    EXPECT_EQ(QStringLiteral("第 1 页／共 1 页，共 11 条"), panel->pagePositionLabel->text());
}

// A narrow range is found through the date's index and a wide one along the register's order; both list the same
// licences in licence-number order, page after page.
TEST_F(RegisterKeptResultTest, NarrowAndWideDateRangesPageAlike)
{
    insertDatedLicences();
    const std::tuple<const char *, QDate, QDate, QStringList> ranges[] = {
            {"TwoDays", QDate(2020, 3, 10), QDate(2020, 3, 11), names(30, 31)},
            {"AllButTheLastTen", QDate(2020, 1, 1), QDate(2020, 3, 30), names(11, 32)},
    };
    panel->issueDateRadio->setChecked(true);
    for (const auto &[name, from, to, pageOne] : ranges) {
        SCOPED_TRACE(name);
        context->state.currentPage = 1;
        panel->issueFromDate->setDate(from);
        panel->issueToDate->setDate(to);
        controller->runQuery();
        EXPECT_EQ(pageOne, shownNames());
    }
    controller->nextPage();
    EXPECT_EQ(names(33, 54), shownNames());
    controller->lastPage();
    EXPECT_EQ(names(99, 100), shownNames());
    EXPECT_EQ(QStringLiteral("第 5 页／共 5 页，共 90 条"), panel->pagePositionLabel->text());
}

// Printing a reissue writes the licence's new issue date, which moves it out of a date range or into one; the
// next page of the range is read from the dates as they now stand, whichever way the range is read.
TEST_F(RegisterKeptResultTest, APageOfADateRangeAfterAReissue)
{
    insertDatedLicences();
    struct ReissueCase
    {
        const char *name;
        QDate from, to;
        int reissued;
        QDateTime reissueDate;
        QStringList pageOne, nextShown;
        int resultRows;
    };
    const ReissueCase cases[] = {
            {"OutOfAWideRange", QDate(2020, 1, 1), QDate(2020, 3, 30), 20, QDateTime(QDate(2026, 3, 5), QTime(9, 0)),
             names(11, 32), names(34, 55), 89},
            {"IntoANarrowRange", QDate(2020, 3, 10), QDate(2020, 3, 11), 50, QDateTime(QDate(2020, 3, 10), QTime(9, 0)),
             names(30, 31), QStringList{QStringLiteral("单位30"), QStringLiteral("单位31"), QStringLiteral("单位50")},
             3},
    };
    panel->issueDateRadio->setChecked(true);
    for (const ReissueCase &c : cases) {
        SCOPED_TRACE(c.name);
        context->state.currentPage = 1;
        panel->issueFromDate->setDate(c.from);
        panel->issueToDate->setDate(c.to);
        controller->runQuery();
        ASSERT_EQ(c.pageOne, shownNames());

        LicenceRecord l = testLicence(QStringLiteral("单位%1").arg(c.reissued), number(c.reissued));
        l.issueDate = c.reissueDate;
        l.issueKind = QStringLiteral("补发");
        ASSERT_TRUE(updateLicence(context->database, l, {LicenceColumn::IssueDate, LicenceColumn::IssueKind}));
        if (c.resultRows > 22)
            controller->nextPage();
        else
            controller->firstPage();
        EXPECT_EQ(c.resultRows, context->state.resultRows);
        EXPECT_EQ(c.nextShown, shownNames());
    }
}

} // namespace
