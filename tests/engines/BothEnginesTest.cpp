/*
 * Runs the same queries against two copies of one register: the fixture's server-backed context
 * and a file-backed AppContext built in SetUp on a temporary data directory. SetUp inserts every
 * test row into both through one insert statement, then turns marker regions into NULLs and adds
 * region choices on both, so any difference in results can only come from the engine. The tests
 * build register views, criteria queries, statistics, combined queries and choice lists and
 * require equal output, order included, from both.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "context/Startup.h"
#include "register/RegisterQuery.h"
#include "reports/CombinedQuery.h"
#include "reports/Statistics.h"
#include "store/QueryRows.h"
#include "support/DataTest.h"
#include "support/TestServer.h"

namespace {

// The office's register on the server (the fixture's context) and the same rows in a database file: every view,
// query, statistic and list must read the same on both.
class BothEnginesTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // The file copy takes the context's paths with only dataDir changed, so openOfficeDatabase
        // opens a database file there rather than the server.
        ASSERT_TRUE(testServer::enabled());
        ASSERT_TRUE(context->database.onServer());
        ASSERT_TRUE(m_fileDir.isValid());
        AppPaths paths = context->paths;
        paths.dataDir = m_fileDir.path();
        file = std::make_unique<AppContext>(paths, prompter, clock, shell, office);
        ASSERT_TRUE(openOfficeDatabase(*file));
        ASSERT_FALSE(file->database.onServer());

        // n numbers the licence numbers, padded to five digits: the first row gets
        // "…123456000001号", the fourth "…123456000004号".
        int n = 0;
        // The insert names licenceColumnList with fifteen placeholders, one per entry of
        // l.values(), and the same statement goes to both engines.
        const auto add = [&](const QString &name, const std::function<void(LicenceRecord &)> &change,
                             const QString &table = QStringLiteral("发证数据")) {
            LicenceRecord l = testLicence(name, QStringLiteral("某餐证字（2025）1234560%1号").arg(++n, 5, 10, QLatin1Char('0')));
            change(l);
            for (AppContext *c : {context.get(), file.get()}) {
                const QString sql = QStringLiteral("insert into %1(%2) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                                            .arg(table, licenceColumnList());
                // An ASSERT here returns from the lambda only, not from SetUp; a failed insert is
                // still reported.
                ASSERT_EQ(1, c->database.executeStatement(sql, l.values())) << c->database.lastError().toStdString();
            }
        };
        const auto none = [](LicenceRecord &) {};
        // Texts whose byte order differs from a Chinese or a case-blind order.
        add(QStringLiteral("apple饭店"), none);
        add(QStringLiteral("Apple饭店"), none);
        add(QStringLiteral("Zoo小吃"), [](LicenceRecord &l) { l.region = QStringLiteral("东区"); });
        // "<null>" is a marker the update below turns into a real NULL, so regions come as set,
        // empty text and NULL.
        add(QStringLiteral("中国饭店"), [](LicenceRecord &l) { l.region = QStringLiteral("<null>"); });
        add(QStringLiteral("啊饭店"), [](LicenceRecord &l) { l.region = QString(); });
        // The ideographic space U+3000 sits between the words, for the "blanks between" query.
        add(QStringLiteral("饭店\u3000东街"), [](LicenceRecord &l) { l.businessArea.reset(); });
        // A character outside the BMP, stored as a surrogate pair in a QString.
        add(QStringLiteral("𠀀字饭店"), [](LicenceRecord &l) { l.businessArea = 12.345; });
        // Names holding %, _, a quote and a backslash match the queries that type those
        // characters, so wildcard and quote handling must agree.
        add(QStringLiteral("百分之%店"), [](LicenceRecord &l) { l.businessArea = 0.125; });
        add(QStringLiteral("下划_线店"), [](LicenceRecord &l) { l.issueKind = QStringLiteral("延续"); });
        add(QStringLiteral("O'Brien酒吧"), [](LicenceRecord &l) { l.issueKind = QStringLiteral("变更"); });
        add(QStringLiteral("back\\slash"), [](LicenceRecord &l) { l.nature = QStringLiteral("私营"); });
        add(QStringLiteral("过期饭店"), [](LicenceRecord &l) {
            l.endDate = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
        });
        add(QStringLiteral("注销饭店"), [](LicenceRecord &l) { l.issueKind = QStringLiteral("注销"); });
        add(QStringLiteral("新开"), [](LicenceRecord &l) {
            l.issueDate = QDateTime(QDate(2026, 2, 1), QTime(9, 30, 15));
            l.category = QStringLiteral("快餐店");
        });
        // A renewal-archive row with an empty licence number.
        add(QStringLiteral("无号"), [](LicenceRecord &l) { l.licenceNumber = QString(); }, QStringLiteral("延续备份"));
        add(QStringLiteral("延续的"), none, QStringLiteral("延续备份"));
        add(QStringLiteral("变更的"), none, QStringLiteral("变更备份"));
        add(QStringLiteral("注销的"), [](LicenceRecord &l) { l.region = QStringLiteral("<null>"); }, QStringLiteral("注销存档"));
        // LicenceRecord writes an empty text for a missing region; a register moved over from the old program holds
        // NULLs as well.
        for (AppContext *c : {context.get(), file.get()}) {
            // Each of these tables has exactly one marker row, so each update must change exactly
            // one row.
            for (const char *table : {"发证数据", "注销存档"})
                ASSERT_EQ(1, c->database.executeStatement(
                                     QStringLiteral("update %1 set 所属区域 = null where 所属区域 = '<null>'")
                                             .arg(QString::fromUtf8(table))));
        }
        // Region choices go into both databases, one row per insert.
        for (const char *region : {"城关镇", "东区", "西区"}) {
            for (AppContext *c : {context.get(), file.get()})
                ASSERT_EQ(1, c->database.executeStatement(QStringLiteral("insert into 所属区域 values (?)"),
                                                          {QString::fromUtf8(region)}));
        }
    }

    void TearDown() override
    {
        // The file context is released before the base fixture tears down.
        file.reset();
        DataTest::TearDown();
    }

    // Every row of the query on one engine, read in pages of seven.
    static QList<QStringList> readAll(LicenceDatabase &database, const RowQuery &query)
    {
        // Opens the query with the list columns; an open error fails the test but still returns
        // what was read.
        QueryRows rows(database, query, licenceListColumns(), QStringLiteral("许可证号"));
        QString error;
        EXPECT_TRUE(rows.open(&error)) << error.toStdString();
        QList<QStringList> all;
        // Reads pages of seven: with 14 rows it asks for rows 0 to 6, then 7 to 13, so the engines
        // must agree across page offsets too.
        for (int first = 0; first < rows.rowCount(); first += 7)
            all += rows.rows(first, 7);
        return all;
    }

    void expectSameRows(const RowQuery &query, const char *what)
    {
        const QList<QStringList> onServer = readAll(context->database, query);
        const QList<QStringList> inFile = readAll(file->database, query);
        // On a mismatch the SELECT text is printed with the case name.
        EXPECT_EQ(inFile, onServer) << what << ": " << query.selectStatement().sql.toStdString();
    }

    QTemporaryDir m_fileDir;
    std::unique_ptr<AppContext> file;
};

TEST_F(BothEnginesTest, EveryViewAndQueryGivesTheSameRowsInTheSameOrder)
{
    // A fixed today keeps date-based views such as Expired the same on every run.
    const QDate today(2026, 3, 5);
    using Field = QueryCriteria::Field;
    struct Case
    {
        const char *name;
        RegisterView view;
        QueryCriteria criteria;
    };
    const QList<Case> cases = {
            {"the register", RegisterView::Normal, {}},
            {"expired", RegisterView::Expired, {}},
            {"renewal archive", RegisterView::RenewalArchive, {}},
            {"change archive", RegisterView::ChangeArchive, {}},
            {"cancellation archive", RegisterView::CancellationArchive, {}},
            {"name, lower case finds upper", RegisterView::Query, {Field::UnitName, QStringLiteral("APPLE")}},
            {"name, a typed %", RegisterView::Query, {Field::UnitName, QStringLiteral("%")}},
            {"name, a typed _", RegisterView::Query, {Field::UnitName, QStringLiteral("_")}},
            {"name, a quote", RegisterView::Query, {Field::UnitName, QStringLiteral("'")}},
            {"name, a backslash", RegisterView::Query, {Field::UnitName, QStringLiteral("\\")}},
            {"name, blanks between", RegisterView::Query, {Field::UnitName, QStringLiteral("饭 店")}},
            {"name, outside the BMP", RegisterView::Query, {Field::UnitName, QStringLiteral("𠀀")}},
            {"number", RegisterView::Query, {Field::LicenceNumber, QStringLiteral("0001")}},
            {"address", RegisterView::Query, {Field::Address, QStringLiteral("东街")}},
            {"legal person", RegisterView::Query, {Field::LegalPerson, QStringLiteral("张")}},
            {"category", RegisterView::Query, {Field::Category, QStringLiteral("快餐")}},
            {"issue kind", RegisterView::Query, {Field::IssueKind, QStringLiteral("延续")}},
            {"scope note", RegisterView::Query, {Field::ScopeNote, QStringLiteral("凉菜")}},
            {"area above", RegisterView::Query, {Field::Area, QStringLiteral("10"), QStringLiteral(">")}},
            {"area equal", RegisterView::Query, {Field::Area, QStringLiteral("0.125"), QStringLiteral("=")}},
            {"issue dates", RegisterView::Query,
             {Field::IssueDate, {}, {}, QDate(2025, 1, 1), QDate(2026, 2, 1)}},
            {"validity", RegisterView::Query, {Field::Validity, {}, {}, QDate(2025, 1, 1), QDate(2028, 12, 31)}},
    };
    for (const Case &c : cases) {
        // Every case runs under both DateRangeRead modes: 22 cases give 44 comparisons.
        for (DateRangeRead dates : {DateRangeRead::ThroughDateIndex, DateRangeRead::InRegisterOrder}) {
            QString refusal;
            const std::optional<RowQuery> query = registerQuery(c.view, c.criteria, today, &refusal, dates);
            // A refused query fails the test and shows the refusal.
            ASSERT_TRUE(query) << c.name << ": " << refusal.toStdString();
            expectSameRows(*query, c.name);
        }
    }
}

TEST_F(BothEnginesTest, StatisticsCombinedQueryAndChoicesAgree)
{
    for (StatisticsStandard standard :
         {StatisticsStandard::Region, StatisticsStandard::Nature, StatisticsStandard::Category}) {
        QString error;
        // Both engines count over 2020-01-01 to 2026-12-31; results are compared through
        // statisticsGridRows.
        const auto onServer = countStatistics(context->database, standard, QDate(2020, 1, 1), QDate(2026, 12, 31), &error);
        ASSERT_TRUE(onServer) << error.toStdString();
        const auto inFile = countStatistics(file->database, standard, QDate(2020, 1, 1), QDate(2026, 12, 31), &error);
        ASSERT_TRUE(inFile) << error.toStdString();
        EXPECT_EQ(statisticsGridRows(*inFile), statisticsGridRows(*onServer));
    }

    // The region criterion uses 城关镇, one of the region choices added in SetUp.
    CombinedCriteria regionAndPeriod;
    regionAndPeriod[Criterion::Region] = QStringLiteral("城关镇");
    regionAndPeriod.issuePeriod = {QDate(2025, 1, 1), QDate(2026, 12, 31)};
    CombinedCriteria remark;
    remark[Criterion::Remark] = QStringLiteral("凉");
    CombinedCriteria validity;
    validity.validity = {QDate(2025, 3, 5), QDate(2028, 3, 4)};
    for (const CombinedCriteria &criteria : {regionAndPeriod, remark, validity}) {
        const std::optional<RowQuery> query = combinedQuery(criteria);
        ASSERT_TRUE(query);
        // Unlike readAll, these rows are read in one call from row 0 over rowCount.
        const QList<QStringList> onServer = [&] {
            QueryRows rows(context->database, *query, combinedQueryColumns());
            EXPECT_TRUE(rows.open());
            return rows.rows(0, rows.rowCount());
        }();
        QueryRows rows(file->database, *query, combinedQueryColumns());
        ASSERT_TRUE(rows.open());
        // A non-empty server result is required so that two empty results can't pass as agreement.
        EXPECT_FALSE(onServer.isEmpty());
        EXPECT_EQ(rows.rows(0, rows.rowCount()), onServer);
    }

    for (Criterion c : {Criterion::Region, Criterion::Nature, Criterion::IssueKind, Criterion::Category}) {
        // The choice values of each of the four criteria must compare equal on both engines.
        EXPECT_EQ(choiceValues(file->database, c), choiceValues(context->database, c));
    }
}

} // namespace
