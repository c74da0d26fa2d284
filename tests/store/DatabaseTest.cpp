/*
 * Tests of how LicenceDatabase and Recordset behave on the fixture's database. The areas covered
 * are reading null or unknown columns as empty values, counting and positioning in results, and
 * reopening or refusing queries. Other tests check that executeStatement reports 1 or 0 and that
 * strict column types refuse bad values. The rest cover how stray surrogates are stored, the byte
 * limit on LIKE patterns, the plan summary planOf returns, and positional copies into the archive
 * tables.
 */
#include "store/Schema.h"
#include "store/Texts.h"
#include "store/Recordset.h"
#include "support/DataTest.h"

namespace {

using DatabaseTest = DataTest;

TEST_F(DatabaseTest, NullAndMissingColumnsReadAsEmptyValues)
{
    LicenceRecord l = testLicence(QStringLiteral("空值饭店"), QStringLiteral("某餐证字（2025）123456000001号"));
    l.legalPerson = QString();
    l.startDate = QDateTime();
    l.businessArea = std::nullopt;
    insertLicence(l);
    // This forces a real NULL into 法定人 on every row, whatever insertLicence stored for the empty
    // string.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("update 发证数据 set 法定人=NULL")));

    Recordset rs(context->database);
    rs.openQuery(QStringLiteral("select * from 发证数据"));
    ASSERT_FALSE(rs.atEnd());
    EXPECT_EQ(QString(), rs.readText(QStringLiteral("法定人")));
    EXPECT_TRUE(rs.isNull(QStringLiteral("营业面积")));
    // A null real reads as 0.0, so isNull is the only way to tell "no area" from an area of zero.
    EXPECT_EQ(0.0, rs.readReal(QStringLiteral("营业面积")));
    // A null or empty date reads as zeroDateTime, which DateText shows as 1899年12月30日.
    EXPECT_EQ(zeroDateTime(), rs.readDateTime(QStringLiteral("起始时间")));
    EXPECT_EQ(QStringLiteral("1899年12月30日"), DateText(rs.readDateTime(QStringLiteral("起始时间"))));
    // Unknown column names give the empty value of each type instead of an error.
    EXPECT_EQ(QString(), rs.readText(QStringLiteral("没有这列")));
    EXPECT_EQ(0, rs.readInteger(QStringLiteral("没有这列")));
    EXPECT_EQ(zeroDateTime(), rs.readDateTime(QStringLiteral("没有这列")));
    EXPECT_FALSE(rs.readBoolean(QStringLiteral("没有这列")));

    // select * gives the table's 15 columns in schema order, from 单位名称 at index 0 to 受理编号 at index
    // 14.
    EXPECT_EQ(15, rs.fieldCount());
    EXPECT_EQ(QStringLiteral("单位名称"), rs.fieldNameAt(0));
    EXPECT_EQ(QStringLiteral("受理编号"), rs.fieldNameAt(14));
    EXPECT_EQ(QStringLiteral("空值饭店"), rs.readTextAt(0));
    // Index 15 (one past the last column) and -1 both read as empty text and empty names.
    EXPECT_EQ(QString(), rs.readTextAt(15));
    EXPECT_EQ(QString(), rs.readTextAt(-1));
    EXPECT_EQ(QString(), rs.fieldNameAt(15));
    rs.moveNext();
    EXPECT_TRUE(rs.atEnd());
    rs.closeQuery();
    // After closeQuery the recordset reports atEnd, like an exhausted result.
    EXPECT_TRUE(rs.atEnd());
}

TEST_F(DatabaseTest, CountAndPositionOnALargeResult)
{
    insertLicences(5000);
    Recordset rs(context->database);
    // Every one of the 5000 rows passes the filter, because insertLicences gives no row the kind
    // 注销.
    rs.openQuery(QStringLiteral("select * from 发证数据 where 发证备注<>? order by 许可证号 asc"),
                 {QStringLiteral("注销")});
    EXPECT_EQ(5000, rs.recordCount());
    // Positions are zero-based, so position 4000 is the 4001st row, 单位4001, in licence-number
    // order.
    rs.moveToPosition(4000);
    EXPECT_EQ(QStringLiteral("单位4001"), rs.readText(QStringLiteral("单位名称")));
    rs.moveNext();
    EXPECT_EQ(QStringLiteral("单位4002"), rs.readText(QStringLiteral("单位名称")));
    rs.moveToPosition(4999);
    EXPECT_EQ(QStringLiteral("单位5000"), rs.readText(QStringLiteral("单位名称")));
    rs.moveNext();
    EXPECT_TRUE(rs.atEnd());
    // Position 5000 is one past the last row, so the recordset is at its end.
    rs.moveToPosition(5000);
    EXPECT_TRUE(rs.atEnd());
    rs.moveFirst();
    EXPECT_EQ(QStringLiteral("单位1"), rs.readText(QStringLiteral("单位名称")));
    // Moving around does not change the count.
    EXPECT_EQ(5000, rs.recordCount());
}

// The count leaves out an order that ends the statement, and only such an order.
TEST_F(DatabaseTest, TheCountIsTheRowsTheStatementGives)
{
    insertLicences(5);
    // Worked counts over 5 rows: "limit ? offset ?" with 2 and 4 leaves 1; "limit -1 offset 3"
    // leaves 5 - 3 = 2. An 'order by' inside a quoted literal is not mistaken for the closing
    // ORDER BY. Inner ORDER BY clauses with limits, a CASE order and an IN subquery all keep their
    // own counts.
    const struct
    {
        const char *sql;
        QVariantList values;
        int rows;
    } cases[] = {
            {"select * from 发证数据 order by 许可证号 asc", {}, 5},
            {"select * from 发证数据 where 发证备注<>? ORDER\n  BY 许可证号 desc, 单位名称",
             {QStringLiteral("注销")},
             5},
            {"select * from 发证数据 order by 许可证号 limit 2", {}, 2},
            {"select * from 发证数据 order by 许可证号 limit ? offset ?", {2, 4}, 1},
            {"select * from 发证数据 order by 许可证号 limit -1 offset 3", {}, 2},
            {"select * from 发证数据 where 单位名称<>'x order by y' and 单位名称<>'单位1' order by 许可证号", {}, 4},
            {"select * from (select * from 发证数据 order by 许可证号 limit 3) as 前三 order by 单位名称", {}, 3},
            {"select * from 发证数据 where 单位名称<>? order by case when 单位名称=? then 0 else 1 end",
             {QStringLiteral("单位1"), QStringLiteral("单位2")},
             4},
            {"select * from 发证数据 where 单位名称 in (select 单位名称 from 发证数据 order by 单位名称 limit 2)",
             {},
             2},
    };
    for (const auto &c : cases) {
        Recordset rs(context->database);
        ASSERT_TRUE(rs.openQuery(QString::fromUtf8(c.sql), c.values)) << c.sql;
        EXPECT_EQ(c.rows, rs.recordCount()) << c.sql;
        int read = 0;
        // Iterating the rows must give the same number that recordCount reported.
        for (; !rs.atEnd(); rs.moveNext())
            ++read;
        EXPECT_EQ(c.rows, read) << c.sql;
    }
}

TEST_F(DatabaseTest, OpeningAQueryReplacesTheResultItHeld)
{
    insertLicences(2);
    Recordset rs(context->database);
    rs.openQuery(QStringLiteral("select * from 发证数据"));
    rs.moveNext();
    rs.openQuery(QStringLiteral("select * from 发证类别"));
    // The second result replaces the first: five rows of 发证类别, with the cursor on the first row.
    EXPECT_EQ(5, rs.recordCount());
    EXPECT_EQ(QStringLiteral("新发"), rs.readText(QStringLiteral("发证类别")));
}

TEST_F(DatabaseTest, ARefusedQueryShowsTheEnginesMessageAndIsEmpty)
{
    // Whichever engine refused it, its message names the table.
    prompter.expectMessageContaining(QStringLiteral("不存在的表"));
    Recordset rs(context->database);
    // A refused query returns false and leaves an empty result whose reads give empty values.
    EXPECT_FALSE(rs.openQuery(QStringLiteral("select * from 不存在的表")));
    EXPECT_TRUE(rs.atEnd());
    EXPECT_EQ(0, rs.recordCount());
    EXPECT_EQ(QString(), rs.readText(QStringLiteral("单位名称")));
    EXPECT_EQ(Prompter::defaultTitle(), prompter.shown().constLast().message.title);
}

TEST_F(DatabaseTest, StatementsReportOneOrZeroAndTransactionsRollBack)
{
    LicenceDatabase &db = context->database;
    EXPECT_EQ(1, db.executeStatement(QStringLiteral("insert into 所属区域(所属区域) values (?)"),
                                     {QStringLiteral("城关镇")}));
    // Writing to a missing table reports 0 rather than failing in some other way.
    EXPECT_EQ(0, db.executeStatement(QStringLiteral("insert into 不存在(a) values (?)"), {1}));

    ASSERT_TRUE(db.beginTransaction());
    EXPECT_EQ(1, db.executeStatement(QStringLiteral("insert into 所属区域(所属区域) values (?)"),
                                     {QStringLiteral("东乡")}));
    // The rollback discards 东乡, so only the 城关镇 row written before the transaction remains.
    ASSERT_TRUE(db.rollbackTransaction());
    EXPECT_EQ(1, countRows(QStringLiteral("所属区域")));
}

TEST_F(DatabaseTest, TheStoreRefusesValuesOfTheWrongKind)
{
    // Strict tables refuse what Jet refused: a text in a number column, a malformed date, a duplicate number.
    LicenceRecord l = testLicence(QStringLiteral("甲店"), QStringLiteral("某餐证字（2025）123456000001号"));
    insertLicence(l);
    LicenceDatabase &db = context->database;
    EXPECT_EQ(0, db.executeStatement(QStringLiteral("update 发证数据 set 营业面积=?"), {QStringLiteral("八十")}));
    EXPECT_EQ(0,
              db.executeStatement(QStringLiteral("update 发证数据 set 发证日期=?"), {QStringLiteral("2014年3月5日")}));
    // 是否套打 refuses 2, so it takes only the values the schema allows for that column.
    EXPECT_EQ(0, db.executeStatement(QStringLiteral("update 打印设置 set 是否套打=?"), {2}));
    // A second row with an existing licence number is refused.
    EXPECT_EQ(0, db.executeStatement(QStringLiteral("insert into 发证数据(单位名称,许可证号) values (?,?)"),
                                     {QStringLiteral("乙店"), l.licenceNumber}));
    // A QDateTime is accepted and stored as text in the form "yyyy-MM-dd HH:mm:ss", as the read
    // below shows.
    EXPECT_EQ(1, db.executeStatement(QStringLiteral("update 发证数据 set 发证日期=?"),
                                     {QDateTime(QDate(2014, 3, 5), QTime(9, 5, 7))}));
    Recordset rs(context->database);
    rs.openQuery(QStringLiteral("select 发证日期 from 发证数据"));
    EXPECT_EQ(QStringLiteral("2014-03-05 09:05:07"), rs.readText(QStringLiteral("发证日期")));
}

// A typed text reaches the engine character for character: half a surrogate pair becomes U+FFFD and never takes
// the character after it along, while a whole pair (a rare name character beyond the basic plane) is kept.
TEST_F(DatabaseTest, TextsKeepEveryCharacterAroundAHalfSurrogatePair)
{
    const QChar high(0xD800), low(0xDC00);
    // U+20000 lies outside the basic plane, so QString holds it as a whole surrogate pair.
    const QString rare = QString::fromUcs4(U"\U00020000");
    const std::tuple<const char *, QString, QString> cases[] = {
            {"HighBeforeALetter", QString(high) + u'x', QStringLiteral("\uFFFDx")},
            {"HighAtTheEnd", QStringLiteral("张") + high, QStringLiteral("张\uFFFD")},
            {"LowAlone", QString(low) + u'x', QStringLiteral("\uFFFDx")},
            {"LowBeforeHigh", QString(low) + high + u'x', QStringLiteral("\uFFFD\uFFFDx")},
            {"WholePair", QStringLiteral("王") + rare + u'x', QStringLiteral("王") + rare + u'x'},
    };
    LicenceDatabase &db = context->database;
    for (const auto &[name, typed, stored] : cases) {
        SCOPED_TRACE(name);
        ASSERT_EQ(1, db.executeStatement(QStringLiteral("insert into 所属区域(所属区域) values (?)"), {typed}));
        Recordset rs(db);
        // This reads the row just inserted, the one with the largest rowid.
        rs.openQuery(QStringLiteral("select 所属区域 from 所属区域 where rowid=(select max(rowid) from 所属区域)"));
        EXPECT_EQ(stored, rs.readText(QStringLiteral("所属区域")));
        rs.closeQuery();
        // Found again by what it became.
        EXPECT_EQ(1, countRows(QStringLiteral("所属区域"), QStringLiteral("所属区域=?"), {typed}));
        // The table is emptied so that each case's count and max-rowid read see only its own row.
        ASSERT_EQ(1, db.executeStatement(QStringLiteral("delete from 所属区域")));
    }
}

// likePatternFits draws the line where the engine does, counting UTF-8 bytes, not characters.
TEST_F(DatabaseTest, ALikePatternFitsExactlyWhenTheEngineTakesIt)
{
    // Bytes in UTF-8: 50000 'a' is exactly 50000 bytes and fits; 50001 does not. 16666 × 东 at 3
    // bytes each is 49998 bytes, so two '%' reach 50000 and fit, while a third makes 50001.
    const std::tuple<const char *, QString, bool> cases[] = {
            {"LatinAtTheLimit", QString(50000, u'a'), true},
            {"LatinOneOver", QString(50001, u'a'), false},
            {"ChineseAtTheLimit", QString(16666, u'东') + QStringLiteral("%%"), true},
            {"ChineseOneByteOver", QString(16666, u'东') + QStringLiteral("%%%"), false},
    };
    for (const auto &[name, pattern, fits] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fits, likePatternFits(pattern));
        // The statement returns 1 when the engine takes the pattern and 0 when it refuses it,
        // which must agree with likePatternFits.
        EXPECT_EQ(fits ? 1 : 0, context->database.executeStatement(QStringLiteral("select 'x' like ?"), {pattern}));
    }
}

// What the lists choose their way by: whether the engine sorts, and whether it reads rows or an index alone.
TEST_F(DatabaseTest, ThePlanTellsSortingAndRowsRead)
{
    ASSERT_EQ(1, context->database.executeStatement(
                         QStringLiteral("insert into 发证数据(单位名称,许可证号,发证备注) values ('甲','1','新发'),"
                                        "('乙','2','新发'),('丙','3','注销')")));
    if (context->database.onServer()) {
        // Three rows are read fastest by a scan of the table; the plans of a million licences take the indexes.
        ASSERT_TRUE(context->database.write(QStringLiteral("vacuum analyze 发证数据")).ok);
        // On a server engine these settings make scans and sorts costly rather than impossible, so
        // the planner picks the indexes whenever one can serve.
        ASSERT_TRUE(context->database.write(QStringLiteral("set enable_seqscan = off")).ok);
        ASSERT_TRUE(context->database.write(QStringLiteral("set enable_sort = off")).ok);
    }
    const std::tuple<const char *, QString, bool, bool> cases[] = {
            {"AnIndexInTheOrderHoldsEveryColumn",
             QStringLiteral("select 终止时间 from 发证数据 where 终止时间 > '' order by 终止时间 asc"), false, false},
            {"AColumnOnlyTheRowsHold",
             QStringLiteral("select 单位名称 from 发证数据 where 发证备注<>'注销' order by 许可证号 asc"), false, true},
            {"AnOrderNoIndexGives", QStringLiteral("select 联系电话 from 发证数据 order by 联系电话 asc"), true, true},
    };
    for (const auto &[name, sql, sorts, readsRows] : cases) {
        SCOPED_TRACE(name);
        // planOf takes the statement together with its bound values and reduces the engine's plan
        // to two flags.
        const std::optional<PlanShape> plan = context->database.planOf({sql, {}});
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(sorts, plan->sorts);
        EXPECT_EQ(readsRows, plan->readsRows);
    }
    // A statement the engine cannot plan, here one naming a missing column, gives no plan at all.
    EXPECT_FALSE(context->database.planOf({QStringLiteral("select 没有的列 from 发证数据"), {}}).has_value());
}

TEST_F(DatabaseTest, ArchivesTakePositionalCopiesOfALicence)
{
    LicenceRecord l = testLicence(QStringLiteral("甲店"), QStringLiteral("某餐证字（2025）123456000001号"));
    l.issueKind = QStringLiteral("变更");
    insertLicence(l);
    for (const QString &archive :
         {QStringLiteral("延续备份"), QStringLiteral("变更备份"), QStringLiteral("注销存档")}) {
        // insert … select * copies by column position, so each archive table must keep 发证数据's
        // column order.
        EXPECT_EQ(1, context->database.executeStatement(
                             QStringLiteral("insert into %1 select * from 发证数据 where 许可证号=?").arg(archive),
                             {l.licenceNumber}));
        // The copy keeps the kind 变更 and the area of 80 from testLicence in the columns where they
        // belong.
        EXPECT_EQ(1, countRows(archive, QStringLiteral("发证备注=? and 营业面积=80"), {QStringLiteral("变更")}));
    }
}

} // namespace
