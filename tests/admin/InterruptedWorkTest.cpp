#include <QFileInfo>

#include "AdminTest.h"
#include "admin/DatabaseMaintenance.h"
#include "support/KilledRun.h"

namespace {

struct KilledWork
{
    const char *name;
    // The work, killed while its copy of the database is not yet in place.
    std::function<void(AppContext &context, const QString &chosen)> run;
};

void PrintTo(const KilledWork &c, std::ostream *os)
{
    *os << c.name;
}

class KilledWorkTest : public AdminTest, public ::testing::WithParamInterface<KilledWork>
{
protected:
    QString dataFolder() const { return context->paths.dataDir + QStringLiteral("/data"); }

    static void makeFile(const QString &path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

// A backup, a compaction or a restore killed halfway leaves a copy as large as the database under a name of its
// work; the next start removes it, and nothing of the office's: the database, the backups, files of other names.
TEST_P(KilledWorkTest, TheNextStartRemovesWhatItLeft)
{
    insertLicences(3000);
    const QString chosen = backupDatabase(databaseFile(), backupDir(), clock.now()).path;
    ASSERT_FALSE(chosen.isEmpty());
    const QStringList dataBefore = filesIn(dataFolder());
    const QStringList backupsBefore = filesIn(backupDir());
    context->database.closeDatabase();

    ASSERT_TRUE(runUntilCut([&] { GetParam().run(*context, chosen); }));
    ASSERT_NE(dataBefore + backupsBefore, filesIn(dataFolder()) + filesIn(backupDir())) << "the work left nothing";

    // Files that only look alike are the office's.
    makeFile(dataFolder() + QStringLiteral("/cy.mdb.bak"));
    makeFile(backupDir() + QStringLiteral("/备份说明.txt"));
    context = makeContext();
    auto window = startMainWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(dataBefore + QStringList{QStringLiteral("cy.mdb.bak")}, filesIn(dataFolder()));
    EXPECT_EQ(backupsBefore + QStringList{QStringLiteral("备份说明.txt")}, filesIn(backupDir()));
    EXPECT_EQ(3000, countRows(QStringLiteral("发证数据")));
}

const auto cutOnProgress = [](qint64, qint64) {
    cutHere();
};

INSTANTIATE_TEST_SUITE_P(
        Works, KilledWorkTest,
        ::testing::Values(KilledWork{"Backup",
                                     [](AppContext &context, const QString &) {
                                         backUpOfficeDatabase(context, cutOnProgress);
                                     }},
                          // Killed with its compacted copy complete, as it was to take the database's place.
                          KilledWork{"Compaction",
                                     [](AppContext &context, const QString &) {
                                         compactDatabase(context, {},
                                                         [](const QString &, const QString &, QString *) -> bool {
                                                             cutHere();
                                                         });
                                     }},
                          KilledWork{"Restore",
                                     [](AppContext &context, const QString &chosen) {
                                         restoreDatabase(context, chosen, cutOnProgress);
                                     }}),
        [](const auto &info) { return std::string(info.param.name); });

using RunningCopyTest = AdminTest;

// The work files of a copy that runs are its work in progress: a second copy, refused, leaves them alone.
TEST_F(RunningCopyTest, ItsWorkFilesAreLeftAlone)
{
    auto first = startMainWindow();
    ASSERT_TRUE(first);
    const QStringList working = {backupDir() + QStringLiteral("/.正在备份-a1b2c3"),
                                 context->paths.dataDir + QStringLiteral("/data/cy.mdb.new-a1b2c3")};
    for (const QString &path : working) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    auto other = makeContext();
    MainWindow second(*other);
    prompter.expectMessage(QStringLiteral("程序已经在运行，不能同时打开两个。"));
    EXPECT_FALSE(second.start());
    for (const QString &path : working)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

} // namespace
