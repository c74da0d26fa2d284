/*
 * Checks the import of an old GBK settings file into ours. planSettingsImport compares the two
 * files and fills a SettingsPlan with the changes to make and a count of keys that are equal in
 * both. applySettingsPlan then writes that plan into our file, and findOldSettingsFile locates the
 * old file from a database path. The fixtures are written by writeGbk in GBK with CRLF line ends,
 * the same form the checks read back.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "legacy/SettingsImport.h"
#include "platform/Gbk.h"
#include "platform/Ini.h"

namespace {

// ASSERT in this void helper returns only from the helper, so the calling test goes on and fails
// later on the missing file.
void writeGbk(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // text is const and replace works in place, so it is copied first; LF becomes CRLF before GBK
    // encoding.
    file.write(gbk::encode(QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))));
}

// The old file's print scheme, counters and options win; keys of ours it does not have stay; other keys of the
// old file are added where ours lacks them and never replace ours; every change of ours is listed.
TEST(SettingsImportTest, TakesTheOldKeysAndListsEveryChangeOfOurs)
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old/cyfw.ini"));
    const QString ours = dir.filePath(QStringLiteral("cyfw.ini"));
    // QFile does not create directories, so old/ must exist before writeGbk runs.
    QDir().mkpath(dir.filePath(QStringLiteral("old")));
    // The empty 提醒文字备注 produces no change, and 材料接收号 equals ours; 窗口位置 is in a section ours lacks
    // entirely.
    writeGbk(old,
             QStringLiteral("[打印方案]\n已保存方案=正本参数\n[受理管理]\n材料接收字=溪食药监餐受\n材料接收号=128\n"
                            "[复议诉讼]\n复议机关一=云溪县人民政府\n[其他管理]\n每页行数=30\n提醒文字备注=\n"
                            "[使用状态]\n是否初始化=是\n[旧版专用]\n窗口位置=12,40\n"));
    // 显示快捷 exists only here and must survive; 是否初始化 differs and must keep this value.
    writeGbk(ours, QStringLiteral("[打印方案]\n已保存方案=方案一\n[其他管理]\n每页行数=22\n显示快捷=是\n"
                                  "[使用状态]\n是否初始化=否\n[受理管理]\n材料接收号=128\n"));

    SettingsPlan plan;
    // Planning only reads the two files; ours is untouched until applySettingsPlan.
    ASSERT_TRUE(planSettingsImport(old, ours, plan));
    using A = SettingChange::Action;
    QStringList listed;
    // The action is printed as an int so a mismatch shows which action came back; an Added change
    // has an empty ours.
    for (const SettingChange &c : plan.changes)
        listed << QStringLiteral("%1/%2 %3 %4→%5").arg(c.section, c.key).arg(int(c.action)).arg(c.ours, c.theirs);
    // The comparison is ordered, and the changes follow the order of the keys in the old file.
    EXPECT_EQ((QStringList{QStringLiteral("打印方案/已保存方案 %1 方案一→正本参数").arg(int(A::Overwritten)),
                           QStringLiteral("受理管理/材料接收字 %1 →溪食药监餐受").arg(int(A::Added)),
                           QStringLiteral("复议诉讼/复议机关一 %1 →云溪县人民政府").arg(int(A::Added)),
                           QStringLiteral("其他管理/每页行数 %1 22→30").arg(int(A::Overwritten)),
                           QStringLiteral("使用状态/是否初始化 %1 否→是").arg(int(A::KeptOurs)),
                           QStringLiteral("旧版专用/窗口位置 %1 →12,40").arg(int(A::Added))}),
              listed);
    // Only 材料接收号, equal in both files, counts as unchanged.
    EXPECT_EQ(1, plan.unchanged);

    ASSERT_TRUE(applySettingsPlan(plan, ours));
    const Ini result(ours);
    EXPECT_EQ(QStringLiteral("正本参数"), result.read(QStringLiteral("打印方案"), QStringLiteral("已保存方案")));
    EXPECT_EQ(QStringLiteral("128"), result.read(QStringLiteral("受理管理"), QStringLiteral("材料接收号")));
    EXPECT_EQ(QStringLiteral("30"), result.read(QStringLiteral("其他管理"), QStringLiteral("每页行数")));
    // A key only ours has is not listed and not removed.
    EXPECT_EQ(QStringLiteral("是"), result.read(QStringLiteral("其他管理"), QStringLiteral("显示快捷")));
    EXPECT_EQ(QStringLiteral("否"), result.read(QStringLiteral("使用状态"), QStringLiteral("是否初始化")));
    EXPECT_EQ(QStringLiteral("12,40"), result.read(QStringLiteral("旧版专用"), QStringLiteral("窗口位置")));
    QFile file(ours);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The written file stays GBK with CRLF line ends.
    EXPECT_TRUE(bytes.contains(gbk::encode(QStringLiteral("已保存方案=正本参数\r\n"))));
    // Only files are listed, so the old/ directory does not count; no backup or temporary file may
    // remain beside ours.
    EXPECT_EQ(QStringList{QStringLiteral("cyfw.ini")}, QDir(dir.path()).entryList(QDir::Files));
}

// Ours is written back whole, so one that cannot be read whole stops the import before anything changes.
TEST(SettingsImportTest, RefusesToPlanOverOurFileWhenItCannotBeReadWhole)
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old.ini"));
    const QString ours = dir.filePath(QStringLiteral("cyfw.ini"));
    writeGbk(old, QStringLiteral("[打印方案]\n已保存方案=正本参数\n"));
    QFile file(ours);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A NUL byte with a section after it stands in the way of reading the whole file.
    file.write(gbk::encode(QStringLiteral("[打印方案]\r\n已保存方案=方案二\r\n")) + QByteArray("\0[x]\r\n", 6));
    file.close();

    SettingsPlan plan;
    QString error;
    // error is an optional out-parameter that receives the reason.
    EXPECT_FALSE(planSettingsImport(old, ours, plan, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("不能完整读取"))) << error.toStdString();
}

TEST(SettingsImportTest, FindsTheOldFileBesideTheDatabaseOrAboveIt)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("data")));
    const QString database = dir.filePath(QStringLiteral("data/cy.mdb"));
    // Neither location has a file yet, so the result is an empty string.
    EXPECT_TRUE(findOldSettingsFile(database).isEmpty());
    writeGbk(dir.filePath(QStringLiteral("CYFW.INI")), QStringLiteral("[打印方案]\n"));
    // The upper-case file in the directory above the database is found.
    EXPECT_EQ(dir.filePath(QStringLiteral("CYFW.INI")), findOldSettingsFile(database));
    writeGbk(dir.filePath(QStringLiteral("data/cyfw.ini")), QStringLiteral("[打印方案]\n"));
    // Once a file exists beside the database, it is preferred over the one above.
    EXPECT_EQ(dir.filePath(QStringLiteral("data/cyfw.ini")), findOldSettingsFile(database));
}

} // namespace
