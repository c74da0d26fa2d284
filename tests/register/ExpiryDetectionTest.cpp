/*
 * Tests expiry detection. After a yes to a question, it splits licences in force by end date into
 * a soon list and an expired list, writes each as a GBK tab-separated file in the data folder,
 * reports each count and opens the files through the shell. The fixture inserts licences ending a
 * given number of days from the test clock's today, and builds the expected file bytes as CRLF
 * lines followed by FallbackTableFile's notice text. Other tests cover a midway cancel, unwritable
 * or unopenable files, a full disk, the query plan and how stored end dates are written.
 */
#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <optional>

#include "platform/FallbackTableFile.h"
#include "platform/Gbk.h"
#include "register/ExpiryCheck.h"
#include "register/ExpiryDetection.h"
#include "register/RegisterQuery.h"
#include "support/FullDisk.h"
#include "support/ProgressWatch.h"
#include "support/VeskaroTest.h"

namespace {

const QString kQuestion = QStringLiteral("提示：如数据量过多，检测的时间可能会较长，请耐心等候，点击是继续..");

QString soonMessage(int n)
{
    return QStringLiteral("注意：共计%1户单位餐饮服务许可证即将到期，明细见“即将到期文件清单.xls。”").arg(n);
}

QString expiredMessage(int n)
{
    return QStringLiteral("注意：共计%1户单位餐饮服务许可证已经过期，明细见“过期文件清单.xls。”").arg(n);
}

class ExpiryDetectionTest : public VeskaroTest
{
protected:
    QString soonFile() const { return QDir(context->paths.dataDir).filePath(expiry::soonFileName()); }
    QString expiredFile() const { return QDir(context->paths.dataDir).filePath(expiry::expiredFileName()); }

    // A licence in force whose validity ends this many days from today (2026-03-05); none: no end date.
    void licenceEnding(int n, std::optional<int> days, const QString &kind = QStringLiteral("新发"))
    {
        LicenceRecord l = testLicence(QStringLiteral("单位%1").arg(n),
                                      QStringLiteral("某餐证字（2025）123456%1号").arg(n, 6, 10, QLatin1Char('0')));
        l.issueKind = kind;
        // With no days, the licence is inserted ending today, and the update below then sets its
        // end to null.
        l.endDate = QDateTime(clock.today().addDays(days.value_or(0)), QTime(0, 0));
        insertLicence(l);
        if (!days) {
            ASSERT_EQ(1,
                      context->database.executeStatement(
                              QStringLiteral("update 发证数据 set 终止时间=null where 许可证号=?"), {l.licenceNumber}));
        }
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QByteArray listFile(const QStringList &lines)
    {
        QString text;
        for (const QString &line : lines)
            text += line + QStringLiteral("\r\n");
        // Each line ends in CRLF and the notice text follows the last one. The whole is
        // GBK-encoded, so the expected bytes can be compared with the file as written.
        return gbk::encode(text + FallbackTableFile::noticeText());
    }
};

TEST_F(ExpiryDetectionTest, SortsTheLicencesInForceIntoTheTwoListsAndOpensBoth)
{
    // With 3 months, day 90 is the last one listed as soon and day 91 is not.
    context->state.reminderMonths = 3;
    licenceEnding(1, 91);                          // beyond the window
    licenceEnding(2, 90);                          // the window's last day
    licenceEnding(3, 0);                           // ends today: soon, not expired
    licenceEnding(4, -1);                          // ended yesterday
    licenceEnding(5, std::nullopt);                // no end date: expired
    licenceEnding(6, -30, QStringLiteral("注销")); // cancelled: never listed
    licenceEnding(7, 10, QStringLiteral("注销"));

    // Soon gets units 2 and 3 and expired gets units 4 and 5. The cancelled units 6 and 7 appear
    // in neither list, so each message counts 2.
    prompter.expectQuestion(kQuestion, true, Prompter::tipTitle())
            .expectMessage(soonMessage(2), Prompter::Answer::Ok, Prompter::tipTitle())
            .expectMessage(expiredMessage(2), Prompter::Answer::Ok, Prompter::tipTitle());
    detectExpiry(*context, nullptr);

    const QString n = QStringLiteral("某餐证字（2025）123456%1号");
    EXPECT_EQ(
            listFile({QStringLiteral("单位2\t") + n.arg(QStringLiteral("000002")) + QStringLiteral("\t2026年6月3日"),
                      QStringLiteral("单位3\t") + n.arg(QStringLiteral("000003")) + QStringLiteral("\t2026年3月5日")}),
            readFile(soonFile()));
    EXPECT_EQ(listFile({QStringLiteral("单位4\t") + n.arg(QStringLiteral("000004")) + QStringLiteral("\t2026年3月4日"),
                        QStringLiteral("单位5\t") + n.arg(QStringLiteral("000005"))
                                + QStringLiteral("\t1899年12月30日")}),
              readFile(expiredFile()));
    EXPECT_EQ((QStringList{soonFile(), expiredFile()}), shell.opened);
    EXPECT_TRUE(logTexts().isEmpty());

    // The register's expired view counts the licence ending today as expired.
    const RowQuery expired = *registerQuery(RegisterView::Expired, {}, clock.today(), nullptr);
    EXPECT_EQ(2, countRows(expired.table, expired.condition, expired.values));
}

TEST_F(ExpiryDetectionTest, NoReminderWindowListsOnlyTheLicencesEndingToday)
{
    // With zero months only today counts as soon: the licence ending tomorrow is not listed, and
    // with no expired licence no expired file is written.
    context->state.reminderMonths = 0;
    licenceEnding(1, 0);
    licenceEnding(2, 1);

    prompter.expectQuestion(kQuestion, true).expectMessage(soonMessage(1));
    detectExpiry(*context, nullptr);

    EXPECT_EQ((QStringList{soonFile()}), shell.opened);
    EXPECT_FALSE(QFile::exists(expiredFile()));
}

TEST_F(ExpiryDetectionTest, AnEmptyGroupNeitherWritesNorOpensAnEarlierList)
{
    context->state.reminderMonths = 3;
    const QByteArray earlier = listFile({QStringLiteral("旧单位\t旧号\t2020年1月1日")});
    // The earlier lists are written first so the test can show they are left as they were, byte
    // for byte.
    for (const QString &path : {soonFile(), expiredFile()})
        ASSERT_TRUE(FallbackTableFile::write(path, earlier));
    licenceEnding(1, 200);

    prompter.expectQuestion(kQuestion, true);
    detectExpiry(*context, nullptr);

    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_EQ(earlier, readFile(soonFile()));
    EXPECT_EQ(earlier, readFile(expiredFile()));
}

// "取消" in the middle of a long detection leaves both earlier lists as they were and opens nothing.
TEST_F(ExpiryDetectionTest, ACancelledDetectionKeepsTheEarlierLists)
{
    const QByteArray earlier = listFile({QStringLiteral("旧单位\t旧号\t2020年1月1日")});
    for (const QString &path : {soonFile(), expiredFile()})
        ASSERT_TRUE(FallbackTableFile::write(path, earlier));
    // More expired licences than the detection reads between two reports.
    ASSERT_EQ(1, context->database.executeStatement(
                         QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<9000) "
                                        "insert into 发证数据(单位名称,许可证号,发证备注,终止时间) select '单位'||i, "
                                        "printf('某餐证字（2025）%06d号', i), '新发', '2020-01-01 00:00:00' from n")));
    QWidget parent;
    // watch.clicked below shows it pressed cancel on the progress dialog during detection.
    ProgressWatch watch(&parent, 1);
    prompter.expectQuestion(kQuestion, true).expectMessage(QStringLiteral("已取消检测，清单文件没有改动。"));
    detectExpiry(*context, &parent);

    EXPECT_TRUE(watch.clicked);
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_EQ(earlier, readFile(soonFile()));
    EXPECT_EQ(earlier, readFile(expiredFile()));
    // The progress dialog, named 进度, is gone once detection returns.
    EXPECT_EQ(nullptr, parent.findChild<QDialog *>(QStringLiteral("进度")));
}

TEST_F(ExpiryDetectionTest, AListThatCannotBeWrittenIsNamedAndNotOpened)
{
    // A folder where the list file should be: the file cannot be replaced.
    ASSERT_TRUE(QDir(context->paths.dataDir).mkpath(expiry::soonFileName()));
    licenceEnding(1, 0);
    licenceEnding(2, -5);

    prompter.expectQuestion(kQuestion, true)
            .expectMessage(soonMessage(1))
            .expectMessageContaining(QDir::toNativeSeparators(soonFile()))
            .expectMessage(expiredMessage(1));
    detectExpiry(*context, nullptr);

    EXPECT_EQ((QStringList{expiredFile()}), shell.opened);
}

// A list the desktop cannot open is named with its place, so that the clerk can open it by hand.
TEST_F(ExpiryDetectionTest, AListThatCannotBeOpenedIsNamedWithItsPlace)
{
    // The shell reports failure, so each file gets its own message with its path, yet both opens
    // were attempted.
    shell.openResult = false;
    licenceEnding(1, 0);
    licenceEnding(2, -5);
    prompter.expectQuestion(kQuestion, true)
            .expectMessage(soonMessage(1))
            .expectMessage(expiredMessage(1))
            .expectMessage(QStringLiteral("清单已生成，但不能打开，文件在：\n") + QDir::toNativeSeparators(soonFile()),
                           Prompter::Answer::Ok, Prompter::tipTitle())
            .expectMessage(QStringLiteral("清单已生成，但不能打开，文件在：\n")
                                   + QDir::toNativeSeparators(expiredFile()),
                           Prompter::Answer::Ok, Prompter::tipTitle());
    detectExpiry(*context, nullptr);
    EXPECT_EQ((QStringList{soonFile(), expiredFile()}), shell.opened);
}

TEST_F(ExpiryDetectionTest, NoMeansNothingIsRead)
{
    licenceEnding(1, -5);
    // After a no, no file is written and nothing is opened.
    prompter.expectQuestion(kQuestion, false);
    detectExpiry(*context, nullptr);
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_FALSE(QFile::exists(expiredFile()));
}

TEST_F(ExpiryDetectionTest, TheStatementWalksTheIndexOfTheLicencesInForce)
{
    // Today with 3 months gives a single bound value. In the plan, column 3 is SQLite's detail
    // text, and it must show one step using the 发证数据_在用 index.
    const Statement s = expiry::statement(QDate(2026, 3, 5), 3);
    EXPECT_EQ(QVariantList{QStringLiteral("2026-06-04 00:00:00")}, s.values);
    auto plan = context->database.read({QStringLiteral("explain query plan ") + s.sql, s.values});
    ASSERT_TRUE(plan);
    QStringList steps;
    while (plan->next())
        steps << plan->value(3).toString();
    EXPECT_EQ(1, steps.size()) << steps.join(u'|').toStdString();
    EXPECT_TRUE(steps.join(u'|').contains(QStringLiteral("发证数据_在用"))) << steps.join(u'|').toStdString();
}

// An end date is written as DateText writes it, the time of day included. One the table holds in the stored form but
// that names no real time is listed by its text's place in time order, as its day's midnight; one with no real day,
// as the zero date. A TAB, CR or LF in a name becomes a space.
TEST_F(ExpiryDetectionTest, WritesEveryStoredEndDateAsTheRegisterReadsIt)
{
    const std::pair<const char *, const char *> ends[] = {
            {"2026-03-06 09:05:00", "2026年3月6日9时5分"}, {"2026-03-05 00:00:07", "2026年3月5日0时0分7秒"},
            {"2026-03-05 24:00:00", "2026年3月5日"},       {"2026-02-30 10:00:00", "1899年12月30日"},
            {"2025-02-28 23:00:00", "2025年2月28日23时"},
    };
    // Each of the five licences ends today at first, then gets a raw end text and a name with TAB,
    // CR and LF. For example, 单位\t1\r\n becomes 单位 1 followed by two spaces in the file.
    for (int i = 0; i < 5; ++i) {
        licenceEnding(i + 1, 0);
        ASSERT_EQ(1, context->database.executeStatement(
                             QStringLiteral("update 发证数据 set 终止时间=?, 单位名称=? where 单位名称=?"),
                             {QString::fromUtf8(ends[i].first), QStringLiteral("单位\t%1\r\n").arg(i + 1),
                              QStringLiteral("单位%1").arg(i + 1)}));
    }

    // run is called directly, with no question, messages or shell, using today and 3 months.
    const expiry::Result result = expiry::run(context->database, clock.today(), 3, context->paths.dataDir);
    ASSERT_TRUE(result.read);
    const QString n = QStringLiteral("某餐证字（2025）123456%1号");
    QStringList lines;
    for (int i = 0; i < 5; ++i) {
        lines << QStringLiteral("单位 %1  \t").arg(i + 1) + n.arg(i + 1, 6, 10, QLatin1Char('0')) + QLatin1Char('\t')
                         + QString::fromUtf8(ends[i].second);
    }
    // The first three end texts fall today or later and form the soon list. The 2026-02-30 one,
    // with no real day, and the 2025 one form the expired list.
    EXPECT_EQ(listFile(lines.mid(0, 3)), readFile(soonFile()));
    EXPECT_EQ(listFile(lines.mid(3)), readFile(expiredFile()));
}

// On a full disk neither list is claimed as written or opened, and the earlier lists stay as they were.
TEST_F(ExpiryDetectionTest, ListsTheDiskCannotTakeAreNamedAndTheEarlierOnesKept)
{
    const QByteArray earlier = listFile({QStringLiteral("旧单位\t旧号\t2020年1月1日")});
    for (const QString &path : {soonFile(), expiredFile()})
        ASSERT_TRUE(FallbackTableFile::write(path, earlier));
    licenceEnding(1, 0);
    licenceEnding(2, -5);

    prompter.expectQuestion(kQuestion, true)
            .expectMessage(soonMessage(1))
            .expectMessageContaining(QDir::toNativeSeparators(soonFile()))
            .expectMessage(expiredMessage(1))
            .expectMessageContaining(QDir::toNativeSeparators(expiredFile()));
    {
        // FullDisk is scoped so the simulated full disk ends before the files are read back.
        FullDisk full;
        detectExpiry(*context, nullptr);
    }

    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_EQ(earlier, readFile(soonFile()));
    EXPECT_EQ(earlier, readFile(expiredFile()));
}

} // namespace
