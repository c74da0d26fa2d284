/*
 * Runs several copies of a separate workstation program against one data folder and checks the
 * register they leave behind. start launches a process with the data folder, a licence count and a
 * name prefix, and the fixture keeps ownership of it. finished waits for that process and requires
 * a clean zero exit. texts reads the first column of a query through the test's own context, and
 * serials and expectEveryRowInPlace turn those rows into the gap and consistency checks that end
 * each scenario. The last scenario uses no processes: two contexts on one database save the same
 * licence in turn.
 */
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <csignal>
#include <functional>

#include <gtest/gtest.h>

#include "context/Startup.h"
#include "lifecycle/LicenceSaves.h"
#include "store/LicenceStore.h"
#include "store/Recordset.h"
#include "support/DataTest.h"

namespace {

// Several workstations on one register: the office's server, or (in the runs without one) the database file that
// several processes open at once.
class WorkstationsTest : public DataTest
{
protected:
    // The fixture owns every process through m_processes, so the returned pointer stays valid for
    // the whole test and is destroyed with the fixture. A failed start is only an EXPECT, so the
    // test carries on and fails later in finished.
    QProcess *start(int licences, const QString &prefix)
    {
        auto *process = new QProcess;
        m_processes.emplace_back(process);
        process->start(QStringLiteral(VESKARO_WORKSTATION), {m_dataDir.path(), QString::number(licences), prefix});
        EXPECT_TRUE(process->waitForStarted()) << process->errorString().toStdString();
        return process;
    }

    static void finished(QProcess *process)
    {
        // Waits up to four minutes per process. ASSERT inside a void helper returns only from this
        // helper, so callers keep going after a timeout. Standard error is shown with a non-zero
        // exit code.
        ASSERT_TRUE(process->waitForFinished(240000));
        EXPECT_EQ(QProcess::NormalExit, process->exitStatus());
        EXPECT_EQ(0, process->exitCode()) << process->readAllStandardError().toStdString();
    }

    QStringList texts(const QString &sql)
    {
        // Reads through the fixture's own context, so it sees whatever the workstation processes
        // committed to the register.
        Recordset rows(context->database);
        rows.openQuery(sql);
        QStringList out;
        for (; !rows.atEnd(); rows.moveNext())
            out << rows.readTextAt(0);
        return out;
    }

    // The serials of the numbers, which must run 1, 2, 3 … without a gap.
    static QList<int> serials(const QStringList &numbers)
    {
        // Takes the six digits between the literal 123456 and the final 号. A number that does not
        // match gives an empty capture and so serial 0, which can never equal the expected 1…n
        // list.
        static const QRegularExpression serial(QStringLiteral("123456(\\d{6})号$"));
        QList<int> out;
        for (const QString &n : numbers)
            out << serial.match(n).captured(1).toInt();
        // Sorted because rows come back in no set order, while callers compare against an
        // ascending list.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Every licence has its one log row and every log row its licence; every renewal its archive row.
    void expectEveryRowInPlace()
    {
        const QStringList numbers = texts(QStringLiteral("select 许可证号 from 发证数据"));
        // Each matching log text is cut down to the licence number by dropping the six characters
        // of the 登记并保存了 prefix and three trailing characters. The resulting set must equal the set
        // of licence numbers, so a licence without its log row, or a log row without its licence,
        // fails.
        QSet<QString> logged;
        for (const QString &text :
             texts(QStringLiteral("select 行为记录 from 历史记录 where 行为记录 like '登记并保存了%'")))
            logged << text.mid(6, text.size() - 9);
        EXPECT_EQ(QSet<QString>(numbers.cbegin(), numbers.cend()), logged);
        const QStringList renewed = texts(QStringLiteral("select 许可证号 from 发证数据 where 发证备注='延续'"));
        const QStringList archived = texts(QStringLiteral("select 许可证号 from 延续备份"));
        EXPECT_EQ(QSet<QString>(renewed.cbegin(), renewed.cend()), QSet<QString>(archived.cbegin(), archived.cend()));
        // Sets hide duplicates, so the sizes are compared as well: two archive rows for one
        // renewal would pass the set check but not this one.
        EXPECT_EQ(renewed.size(), archived.size());
        // Each renewal must also have exactly one log row, counted by the suffix its text ends
        // with.
        EXPECT_EQ(renewed.size(), countRows(QStringLiteral("历史记录"), QStringLiteral("行为记录 like '%延续操作'")));
    }

    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(WorkstationsTest, EightWorkstationsIssuingAtOnceGetDistinctNumbersWithoutAGap)
{
    constexpr int kWorkstations = 8;
    constexpr int kEach = 200;
    // All eight start before any is waited on, so their saves overlap.
    std::vector<QProcess *> running;
    for (int w = 0; w < kWorkstations; ++w)
        running.push_back(start(kEach, QStringLiteral("工作站%1单位").arg(w)));
    for (QProcess *p : running)
        finished(p);

    const QStringList numbers = texts(QStringLiteral("select 许可证号 from 发证数据"));
    ASSERT_EQ(kWorkstations * kEach, numbers.size());
    // Equal sizes of list and set mean no licence number was handed out twice.
    EXPECT_EQ(numbers.size(), QSet<QString>(numbers.cbegin(), numbers.cend()).size());
    QList<int> expected;
    for (int i = 1; i <= kWorkstations * kEach; ++i)
        expected << i;
    // After sorting, the serials must be exactly 1…1600: distinct and without a gap.
    EXPECT_EQ(expected, serials(numbers));
    // 8 × 200 = 1600 licences, and 1600 / 10 = 160 rows are expected in the renewal archive.
    EXPECT_EQ(kWorkstations * kEach / 10, countRows(QStringLiteral("延续备份")));
    expectEveryRowInPlace();
}

// A workstation killed in the middle of its saves leaves no half-written licence; the others go on, and it starts
// again.
TEST_F(WorkstationsTest, AWorkstationKilledMidSaveLeavesNothingHalfWritten)
{
    // Asked for 100000 licences so that it is still saving when killed.
    QProcess *victim = start(100000, QStringLiteral("被终止的"));
    QProcess *other = start(150, QStringLiteral("另一个"));
    // Killed once it has saved some.
    ASSERT_TRUE(victim->waitForReadyRead(60000));
    // Counts newlines in its output until at least 40 are seen or a one-minute wait gives nothing.
    // SIGKILL then stops it with no chance to finish the save in progress.
    for (int lines = 0; lines < 40 && victim->waitForReadyRead(60000);)
        lines += victim->readAllStandardOutput().count('\n');
    ::kill(static_cast<pid_t>(victim->processId()), SIGKILL);
    victim->waitForFinished();
    // The other workstation must still finish cleanly and have saved all 150 of its licences.
    finished(other);
    EXPECT_EQ(150, countRows(QStringLiteral("发证数据"), QStringLiteral("单位名称 like '另一个%'")));

    // A fresh workstation on the same data must carry on numbering. With the killed one's saves
    // included, the serials still run 1…n with no gap and every row check holds, so no licence was
    // left without its log or archive rows.
    QProcess *again = start(20, QStringLiteral("重新启动的"));
    finished(again);
    const QStringList numbers = texts(QStringLiteral("select 许可证号 from 发证数据"));
    QList<int> expected;
    for (int i = 1; i <= numbers.size(); ++i)
        expected << i;
    EXPECT_EQ(expected, serials(numbers));
    expectEveryRowInPlace();
}

// Two workstations load the same licence and both change it: the first save wins, the second is told and changes
// nothing.
TEST_F(WorkstationsTest, OfTwoChangesOfOneLicenceTheFirstWinsAndTheOtherIsTold)
{
    insertLicence(testLicence());
    // A second context on the same office database plays the other workstation. Copying the state
    // gives it the same session state as the first.
    std::unique_ptr<AppContext> other = makeContext();
    ASSERT_TRUE(openOfficeDatabase(*other));
    other->state = context->state;
    const QString number = testLicence().licenceNumber;

    // Each change writes a column its mode writes.
    struct Case
    {
        const char *name;
        EditorMode mode;
        std::function<void(LicenceRecord &, const QString &)> change;
    };
    const auto address = [](LicenceRecord &l, const QString &text) {
        l.address = text;
    };
    const auto acceptance = [](LicenceRecord &l, const QString &text) {
        l.acceptanceNumber = text;
    };
    for (const Case &c : {Case{"修改", EditorMode::Modify, address}, Case{"延续", EditorMode::Renew, acceptance},
                          Case{"变更", EditorMode::Change, address}}) {
        SCOPED_TRACE(c.name);
        // Re-read each round, so both sides start from what the previous round's winning save
        // left, and both edits begin from this one before.
        const LicenceRecord before = *storedLicence(context->database, number);
        LicenceRecord mine = before;
        c.change(mine, QStringLiteral("这里的") + QString::fromUtf8(c.name));
        LicenceRecord theirs = before;
        c.change(theirs, QStringLiteral("那里的") + QString::fromUtf8(c.name));
        context->state.editorMode = c.mode;
        other->state.editorMode = c.mode;
        prompter.expectMessageContaining(QStringLiteral("成功"));
        ASSERT_TRUE(saveLicence(*context, mine, before, {}, {}, {}, nullptr));
        prompter.expectMessage(changedElsewhereText());
        // The second save passes the same before although the record has changed since then, and
        // it must be refused with the changed-elsewhere message.
        EXPECT_FALSE(saveLicence(*other, theirs, before, {}, {}, {}, nullptr));
        // The stored record is exactly the first edit, so the refused save wrote nothing.
        EXPECT_EQ(mine, *storedLicence(context->database, number));
    }
    // Across the three rounds the two archive tables hold two rows together. A refused save that
    // still archived would push the count above two.
    EXPECT_EQ(2, countRows(QStringLiteral("延续备份")) + countRows(QStringLiteral("变更备份")));
}

} // namespace
