/*
 * Database tests for storing acceptance registrations, on the DataTest fixture, whose context
 * supplies the database and whose clock and changeAuthor supply the time and operator written to
 * the change log. They cover the insert and update of every column of "受理信息", the per-column
 * change details an update writes to "修改明细", a commit refused by a temporary trigger, and the
 * applicant search with wildcard characters typed literally. record() gives one fully filled
 * record that each test varies.
 */
#include <QSqlQuery>

#include "AcceptanceTestSupport.h"
#include "store/Acceptance.h"
#include "store/Recordset.h"
#include "support/DataTest.h"

namespace {

using AcceptanceStoreTest = DataTest;

// Every column is given a value, so a column the store drops or mangles shows as an inequality on
// reload.
AcceptanceRecord record(const QString &number, const QString &applicant)
{
    AcceptanceRecord r;
    r.number = number;
    r.item = QStringLiteral("餐饮服务许可（新办）");
    r.applicant = applicant;
    r.address = QStringLiteral("县城关镇东街18号");
    r.unitPostcode = QStringLiteral("361000");
    r.legalPerson = QStringLiteral("张建国");
    r.legalPersonPosition = QStringLiteral("总经理");
    r.legalPersonContact = QStringLiteral("13905921234");
    r.legalPersonPostcode = QStringLiteral("361001");
    r.legalPersonId = QStringLiteral("350203197805123314");
    r.legalPersonAddress = QStringLiteral("县城关镇西街5号");
    r.agent = QStringLiteral("李四");
    r.agentContact = QStringLiteral("0592-1234567");
    r.receptionMode = QStringLiteral("来人");
    r.applicationDate = QDate(2026, 3, 2);
    r.timeLimit = QDate(2026, 3, 20);
    r.acceptanceDate = QDate(2026, 3, 2);
    r.materialsNumber = QStringLiteral("（2026）第7号");
    r.materials = QStringLiteral("1,2,3");
    r.finishedFlag = QStringLiteral("未办结");
    return r;
}

// An insert and an update write every column; both leave the record open, whatever it was.
TEST_F(AcceptanceStoreTest, WritesEveryColumnAndLeavesTheRecordOpen)
{
    AcceptanceRecord first = record(QStringLiteral("（2026）第18号"), QStringLiteral("红星饭店"));
    first.finishedFlag = QStringLiteral("已办结");
    ASSERT_TRUE(saveAcceptance(context->database, first, AcceptanceWrite::Insert, changeAuthor(*context)));
    // The record was saved as 已办结 but must read back as 未办结, because a save writes the open flag
    // whatever the record holds.
    first.finishedFlag = QStringLiteral("未办结");
    EXPECT_EQ(first, loadAcceptance(context->database, first.number));
    EXPECT_TRUE(acceptanceExists(context->database, first.number));

    // Finishing the record first makes the update below responsible for reopening it.
    ASSERT_TRUE(finishAcceptance(context->database, first.number));
    AcceptanceRecord changed = record(first.number, QStringLiteral("红星大饭店"));
    // The emptied reception mode and a materials text full of commas must come back exactly after
    // the update.
    changed.receptionMode.clear();
    changed.applicationDate = QDate(2026, 2, 27);
    changed.materials = QStringLiteral(",17C复印件,5,份L");
    ASSERT_TRUE(saveAcceptance(context->database, changed, AcceptanceWrite::Update, changeAuthor(*context)));
    EXPECT_EQ(changed, loadAcceptance(context->database, first.number));
    // The update rewrote the one row rather than adding another.
    EXPECT_EQ(1, countRows(QStringLiteral("受理信息")));

    const StoreResult duplicate
            = saveAcceptance(context->database, first, AcceptanceWrite::Insert, changeAuthor(*context));
    // Inserting the same acceptance number again is refused rather than replacing the row.
    EXPECT_FALSE(duplicate.ok);
    EXPECT_FALSE(loadAcceptance(context->database, QStringLiteral("（2026）第19号")));
}

// An update records each column it changes, before and after, under the acceptance number; reopening a finished
// application is one of them. A new record is no change.
TEST_F(AcceptanceStoreTest, AnUpdateRecordsEachChangedColumn)
{
    const AcceptanceRecord first = record(QStringLiteral("（2026）第18号"), QStringLiteral("红星饭店"));
    ASSERT_TRUE(saveAcceptance(context->database, first, AcceptanceWrite::Insert, changeAuthor(*context)));
    // An insert writes no change details.
    EXPECT_EQ(0, countRows(QStringLiteral("修改明细")));
    ASSERT_TRUE(finishAcceptance(context->database, first.number));

    AcceptanceRecord changed = first;
    changed.applicant = QStringLiteral("红星大饭店");
    changed.applicationDate = QDate(2026, 2, 27);
    ASSERT_TRUE(saveAcceptance(context->database, changed, AcceptanceWrite::Update, changeAuthor(*context)));
    Recordset rs(context->database);
    // Ordering by rowid gives the change details in the order they were written.
    rs.openQuery(QStringLiteral("select * from 修改明细 order by rowid"));
    QStringList rows;
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        EXPECT_EQ(first.number, rs.readText(QStringLiteral("受理编号")));
        // 许可证号 stays NULL, because these details are filed under the acceptance number.
        EXPECT_TRUE(rs.isNull(QStringLiteral("许可证号")));
        EXPECT_EQ(QStringLiteral("张三"), rs.readText(QStringLiteral("操作员")));
        rows << rs.readText(QStringLiteral("字段")) + QLatin1Char('|') + rs.readText(QStringLiteral("修改前"))
                        + QLatin1Char('|') + rs.readText(QStringLiteral("修改后"));
    }
    // Dates are logged in their display form. The flag row appears because finishAcceptance left
    // 已办结 and the save wrote 未办结. Unchanged columns give no row.
    EXPECT_EQ((QStringList{QStringLiteral("申请人|红星饭店|红星大饭店"),
                           QStringLiteral("申请日期|2026年3月2日|2026年2月27日"),
                           QStringLiteral("办结标志|已办结|未办结")}),
              rows);
    // The details are found by the acceptance number, as by a licence number.
    const QList<ChangeDetail> found = changeDetailsOf(context->database, first.number);
    ASSERT_EQ(3, found.size());
    // The time logged is the fixture's fixed clock.
    EXPECT_EQ(clock.now(), found.first().time);
    EXPECT_EQ(QStringLiteral("申请人"), found.first().column);
}

// A commit the engine refuses is a failed save, and nothing of it stays.
TEST_F(AcceptanceStoreTest, ACommitTheEngineRefusesIsAFailure)
{
    // Installs the temporary trigger "拒绝提交", dropped further down, which makes the commit fail
    // with a foreign-key error.
    ASSERT_NO_FATAL_FAILURE(refuseAcceptanceCommits(context->database));

    const StoreResult saved
            = saveAcceptance(context->database, record(QStringLiteral("第1号"), QStringLiteral("红星饭店")),
                             AcceptanceWrite::Insert, changeAuthor(*context));
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.message.contains(QStringLiteral("FOREIGN KEY"))) << saved.message.toStdString();
    // The refused insert left no row behind.
    EXPECT_EQ(0, countRows(QStringLiteral("受理信息")));
    // The connection is usable again.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("DROP TRIGGER temp.拒绝提交")));
    EXPECT_TRUE(saveAcceptance(context->database, record(QStringLiteral("第1号"), QStringLiteral("红星饭店")),
                               AcceptanceWrite::Insert, changeAuthor(*context)));
}

// A "%" or "_" typed into the query stands for itself; a part of a name finds every applicant holding it, in
// the order of registration.
TEST_F(AcceptanceStoreTest, TheApplicantQueryTakesTheTextLiterally)
{
    // The names hold %, _ and a backslash. AxB面馆 is there because an unescaped "_" would also
    // match it.
    const QStringList applicants = {QStringLiteral("百分百%饭店"), QStringLiteral("A_B面馆"), QStringLiteral("AxB面馆"),
                                    QStringLiteral("红星饭店"), QStringLiteral("C:\\饭店")};
    for (int i = 0; i < applicants.size(); ++i) {
        AcceptanceRecord r = record(QStringLiteral("第%1号").arg(i + 1), applicants.at(i));
        // Application dates rise with i, so the order of registration and the order of dates
        // agree.
        r.applicationDate = QDate(2026, 3, 1 + i);
        ASSERT_TRUE(saveAcceptance(context->database, r, AcceptanceWrite::Insert, changeAuthor(*context)));
    }
    // Each wildcard and the backslash match only themselves, and a single quote matches nothing
    // instead of breaking the statement.
    const std::pair<QString, QStringList> cases[] = {
            {QStringLiteral("%"), {QStringLiteral("百分百%饭店")}},
            {QStringLiteral("_"), {QStringLiteral("A_B面馆")}},
            {QStringLiteral("\\"), {QStringLiteral("C:\\饭店")}},
            {QStringLiteral("饭店"),
             {QStringLiteral("百分百%饭店"), QStringLiteral("红星饭店"), QStringLiteral("C:\\饭店")}},
            {QStringLiteral("'"), {}},
    };
    for (const auto &[text, expected] : cases) {
        QStringList found;
        for (const ApplicantEntry &entry : queryApplicants(context->database, text))
            found << entry.applicant;
        EXPECT_EQ(expected, found) << text.toStdString();
    }
    // Each entry also carries the acceptance number and the application date of the registration
    // it was found in.
    const QList<ApplicantEntry> one = queryApplicants(context->database, QStringLiteral("A_B"));
    ASSERT_EQ(1, one.size());
    EXPECT_EQ(QStringLiteral("第2号"), one.first().number);
    EXPECT_EQ(QDate(2026, 3, 2), one.first().applicationDate);
}

} // namespace
