#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>

#include "context/Startup.h"
#include "legacy/DatabaseSwap.h"
#include "legacy/ImportReport.h"
#include "legacy/LegacyImport.h"
#include "legacy/SettingsImport.h"
#include "platform/Gbk.h"
#include "support/KilledRun.h"
#include "support/VeskaroTest.h"

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray digest(const QString &path)
{
    return QCryptographicHash::hash(readBytes(path), QCryptographicHash::Sha256);
}

// Every file of the folder and its data/ and backup/, hidden ones too.
QStringList listing(const QString &folder)
{
    QStringList entries;
    for (const QString &sub : {QString(), QStringLiteral("data"), QStringLiteral("backup")}) {
        const QDir dir(QDir(folder).filePath(sub));
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            entries << sub + QLatin1Char('/') + name;
    }
    return entries;
}

struct CutCommit
{
    const char *name;
    bool databaseReplaced; // the run was killed just after the database was replaced, else just before
};

void PrintTo(const CutCommit &c, std::ostream *os)
{
    *os << c.name;
}

class CutCommitTest : public VeskaroTest, public ::testing::WithParamInterface<CutCommit>
{
};

// An import killed around the moment its database replaces the live one: the next start puts the settings and
// the report of the applied import in place with the database, or, when the database was not replaced, takes
// them away, so the database and the settings always belong together and the report says what happened.
TEST_P(CutCommitTest, TheNextStartFinishesOrUndoesTheWholeStep)
{
    const AppPaths &paths = context->paths;
    const QString live = paths.databaseFile();
    ASSERT_TRUE(context->settings.write(QStringLiteral("打印方案"), QStringLiteral("已保存方案"),
                                        QStringLiteral("方案一")));
    const QString oldIni = m_dataDir.filePath(QStringLiteral("old/cyfw.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(oldIni).path()));
    QFile ini(oldIni);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(gbk::encode(QStringLiteral("[打印方案]\r\n已保存方案=正本参数\r\n")));
    ini.close();

    SettingsPlan plan;
    ASSERT_TRUE(planSettingsImport(oldIni, paths.settingsFile(), plan));
    LegacyImport importer(fixturePath(QStringLiteral("legacy-access/cy-legacy.mdb")), paths.dataDir, clock.now());
    ASSERT_EQ(ImportOutcome::Status::Ready, importer.build().status) << importer.outcome().error.toStdString();
    const QString report = writeImportReport(importer.outcome(), plan, paths.dataDir, clock.now());
    ASSERT_FALSE(report.isEmpty());
    context->database.closeDatabase();
    const QByteArray liveBefore = digest(live);

    const bool replaced = GetParam().databaseReplaced;
    ASSERT_TRUE(runUntilCut([&] {
        commitImport(importer, plan, paths.dataDir, report, clock.now(), nullptr,
                     [&](const QString &from, const QString &to, QString *error) {
                         if (to == live && !replaced)
                             cutHere();
                         const bool renamed = renameFileOver(from, to, error);
                         if (to == live)
                             cutHere();
                         return renamed;
                     });
    }));
    // The killed run's new database is the next start's to deal with.
    importer.takeBuiltDatabase();

    std::unique_ptr<QLockFile> lock;
    ASSERT_TRUE(lockDataFolder(paths, lock));
    tidyDataFolder(paths, lock.get());

    EXPECT_EQ(replaced, liveBefore != digest(live));
    EXPECT_EQ(replaced ? QStringLiteral("正本参数") : QStringLiteral("方案一"),
              context->settings.read(QStringLiteral("打印方案"), QStringLiteral("已保存方案")));
    EXPECT_EQ(importReportBytes(importer.outcome(), plan, clock.now(), replaced), readBytes(report));
    ASSERT_TRUE(context->database.openDatabase(live));
    EXPECT_EQ(replaced ? 300 : 0, countRows(QStringLiteral("发证数据")));
    // Nothing of the work is left: the office's files, the copies taken before the import, the lock of this start.
    EXPECT_EQ((QStringList{QStringLiteral("/cyfw.ini"), QStringLiteral("/veskaro.lock"),
                           QStringLiteral("/") + QFileInfo(report).fileName(), QStringLiteral("data/cy.mdb"),
                           QStringLiteral("backup/2026年3月5日9时30分.ini"),
                           QStringLiteral("backup/2026年3月5日9时30分.mdb")}),
              listing(paths.dataDir));
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutCommitTest,
                         ::testing::Values(CutCommit{"BeforeTheDatabaseIsReplaced", false},
                                           CutCommit{"AfterTheDatabaseIsReplaced", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
