#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "admin/DatabaseMaintenance.h"
#include "store/LicenceStore.h"
#include "store/ServerMaintenance.h"
#include "support/DataTest.h"

namespace {

// Backups and restores of the register on the office's server, with the server's own tools.
class ServerMaintenanceTest : public DataTest
{
};

TEST_F(ServerMaintenanceTest, ABackupRestoresTheRegisterAsItWasAndOnlyABackupOfOursIsTaken)
{
    ASSERT_TRUE(context->database.onServer());
    insertLicence(testLicence(QStringLiteral("备份前的单位")));
    const FileResult backup = backUpOfficeDatabase(*context);
    ASSERT_TRUE(backup.ok) << backup.error.toStdString();
    EXPECT_TRUE(backup.path.endsWith(QStringLiteral(".dump")));
    EXPECT_TRUE(backup.path.startsWith(context->paths.backupDir()));
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner,
              QFile::permissions(backup.path)
                      & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                         | QFileDevice::ReadOther));
    EXPECT_EQ(QString(), serverBackupProblem(backup.path));

    // Changed after the backup, then restored: the register is as it was, and what it was before the restore is
    // kept as a backup of its own.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("delete from 发证数据")));
    insertLicence(testLicence(QStringLiteral("备份后的单位"), QStringLiteral("某餐证字（2025）123456000002号")));
    const RestoreOutcome restored = restoreDatabase(*context, backup.path);
    ASSERT_EQ(RestoreOutcome::Result::Restored, restored.result) << restored.error.toStdString();
    EXPECT_TRUE(QFile::exists(restored.safetyCopy));
    EXPECT_EQ(1, countRows(QStringLiteral("发证数据")));
    EXPECT_EQ(1, countRows(QStringLiteral("发证数据"), QStringLiteral("单位名称=?"), {QStringLiteral("备份前的单位")}));
    // The workstation goes on writing after the restore.
    insertLicence(testLicence(QStringLiteral("恢复后的单位"), QStringLiteral("某餐证字（2025）123456000003号")));
    EXPECT_EQ(2, countRows(QStringLiteral("发证数据")));

    // Anything but a backup of this program is refused, and the register stays as it is.
    const QString text = QDir(m_dataDir.path()).filePath(QStringLiteral("not-a-backup.dump"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PGDMP but not really");
    file.close();
    const RestoreOutcome refused = restoreDatabase(*context, text);
    EXPECT_EQ(RestoreOutcome::Result::NotOurs, refused.result);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("不是数据库服务器的备份文件"))) << refused.error.toStdString();
    EXPECT_EQ(2, countRows(QStringLiteral("发证数据")));
}

TEST_F(ServerMaintenanceTest, CompactionIsLeftToTheServer)
{
    EXPECT_EQ(4, compactDatabase(*context).result);
}

} // namespace
