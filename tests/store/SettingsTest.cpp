/*
 * Tests the settings file as the fixture's Ini and loadSettings see it, in a fresh data directory
 * for each test. Raw bytes are written with writeFile, loaded into GeneralSettings or read key by
 * key, and compared as bytes with readFile or as text with settingsText. The cases cover the
 * defaults of a first start, the fallback for the rows per page, keys removed by an empty value,
 * files in GBK, UTF-8 with a BOM and bare-LF UTF-8, and writes that must fail without touching the
 * file. A last case checks that the operation log keeps text with quotes.
 */
#include <QFile>

#include "platform/Gbk.h"
#include "platform/Ini.h"
#include "store/OperationLog.h"
#include "store/Settings.h"
#include "store/Recordset.h"
#include "support/DataTest.h"
#include "support/FullDisk.h"

namespace {

using SettingsTest = DataTest;

// Replaces the whole file. A failed ASSERT here only leaves this helper, not the test; the bytes
// reach the disk when the QFile is destroyed at the end of the scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// non-empty content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(SettingsTest, FirstStartWritesOnlyTheSchemeName)
{
    GeneralSettings state;
    loadSettings(context->settings, state);
    EXPECT_EQ(QStringLiteral("方案一"), state.printSchemeName);
    EXPECT_EQ(22, state.rowsPerPage);
    EXPECT_TRUE(state.initialisedFlag.isEmpty());
    // The text is trimmed and one CRLF is put back, so the check ignores trailing blank lines; the
    // file uses CRLF line ends and holds a single section with a single key.
    EXPECT_EQ(QStringLiteral("[打印方案]\r\n已保存方案=方案一\r\n"), settingsText().trimmed() + QStringLiteral("\r\n"));
    // The file is GBK on disk.
    QFile file(context->paths.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(gbk::encode(QStringLiteral("已保存方案=方案一"))));
}

TEST_F(SettingsTest, RowsPerPageFallsBackTo22)
{
    // Only whole numbers from 1 to 1000 are kept, with surrounding spaces allowed (" 30 " gives
    // 30). Zero, negatives, text, 1001 and values past the int range all give 22.
    const std::pair<const char *, int> cases[]
            = {{"abc", 22},    {"0", 22},    {"", 22},       {"-5", 22},         {"15", 15},         {" 30 ", 30},
               {"1000", 1000}, {"1001", 22}, {"100000", 22}, {"2147483647", 22}, {"99999999999", 22}};
    for (const auto &[text, rows] : cases) {
        writeFile(context->paths.settingsFile(),
                  gbk::encode(QStringLiteral("[其他管理]\r\n每页行数=%1\r\n").arg(QString::fromUtf8(text))));
        GeneralSettings state;
        loadSettings(context->settings, state);
        EXPECT_EQ(rows, state.rowsPerPage) << text;
    }
}

TEST_F(SettingsTest, AFlagSwitchedOffIsRemovedFromTheFile)
{
    Ini &ini = context->settings;
    ASSERT_TRUE(ini.write(QStringLiteral("其他管理"), QStringLiteral("显示快捷"), QStringLiteral("是")));
    ASSERT_TRUE(ini.write(QStringLiteral("其他管理"), QStringLiteral("到期提醒"), QStringLiteral("是")));
    EXPECT_TRUE(settingsText().contains(QStringLiteral("显示快捷=是")));
    // Writing an empty value removes the key line instead of storing "显示快捷=", and a later read of
    // it gives an empty string.
    ASSERT_TRUE(ini.write(QStringLiteral("其他管理"), QStringLiteral("显示快捷"), QString()));
    EXPECT_FALSE(settingsText().contains(QStringLiteral("显示快捷")));
    EXPECT_TRUE(settingsText().contains(QStringLiteral("到期提醒=是")));
    EXPECT_EQ(QString(), ini.read(QStringLiteral("其他管理"), QStringLiteral("显示快捷")));
}

TEST_F(SettingsTest, FilesWrittenElsewhereReadCorrectly)
{
    const QString text = QStringLiteral("[打印方案]\r\n已保存方案=副本参数\r\n\r\n[使用状态]\r\n是否初始化=是\r\n\r\n"
                                        "[其他管理]\r\n每页行数=30\r\n是否指定号码=是\r\n指定许可证开始号码=124\r\n"
                                        "提醒文字备注=请于有效期满前30日申请延续；本证不得转让\r\n显示快捷=是\r\n");
    // The same content in three encodings, the last with LF line ends only; each must load to
    // identical values.
    const QList<std::pair<const char *, QByteArray>> encodings
            = {{"GbkFromTheWindowsProgram", gbk::encode(text)},
               {"Utf8WithBom", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
               {"Utf8TypedByHand", QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8()}};
    for (const auto &[name, bytes] : encodings) {
        SCOPED_TRACE(name);
        writeFile(context->paths.settingsFile(), bytes);
        GeneralSettings state;
        loadSettings(context->settings, state);
        EXPECT_EQ(QStringLiteral("副本参数"), state.printSchemeName);
        EXPECT_EQ(QStringLiteral("是"), state.initialisedFlag);
        EXPECT_EQ(30, state.rowsPerPage);
        EXPECT_EQ(QStringLiteral("是"), state.fixedNumberFlag);
        EXPECT_EQ(QStringLiteral("124"), state.fixedStartNumber);
        EXPECT_EQ(QStringLiteral("请于有效期满前30日申请延续；本证不得转让"), state.reminderNote);
        EXPECT_EQ(QStringLiteral("是"), state.shortcutFlag);
    }
    // A write keeps every other key and stores the file as GBK.
    ASSERT_TRUE(context->settings.write(QStringLiteral("其他管理"), QStringLiteral("每页行数"), QStringLiteral("25")));
    QFile file(context->paths.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = gbk::decode(file.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral("每页行数=25")));
    EXPECT_TRUE(written.contains(QStringLiteral("提醒文字备注=请于有效期满前30日申请延续；本证不得转让")));
}

TEST_F(SettingsTest, AFullDiskLeavesTheFileAsItWas)
{
    const QByteArray before
            = gbk::encode(QStringLiteral("[打印方案]\r\n已保存方案=正本参数\r\n\r\n[其他管理]\r\n是否指定号码=是\r\n"
                                         "指定许可证开始号码=124\r\n每页行数=30\r\n"));
    writeFile(context->paths.settingsFile(), before);
    Ini &ini = context->settings;
    {
        // The writes below happen while this object lives and must all fail, a deletion included.
        // The braces end its life before the file is compared.
        FullDisk full;
        EXPECT_FALSE(ini.write(settingsKeys::printSection, settingsKeys::savedScheme, QStringLiteral("方案一")));
        EXPECT_FALSE(ini.write(settingsKeys::otherSection, settingsKeys::fixedStartNumber, QStringLiteral("125")));
        EXPECT_FALSE(ini.write(settingsKeys::otherSection, settingsKeys::fixedNumber, QString())) << "a deletion";
    }
    EXPECT_EQ(before, readFile(context->paths.settingsFile()));
}

// A NUL byte ends the text for a reader that stops there; whatever comes after it must survive a write.
TEST_F(SettingsTest, AFileThatCannotBeReadWholeIsNeverWrittenBack)
{
    // The NUL byte falls between the two sections, so a reader that stopped at it would lose the
    // whole [其他管理] section.
    const QByteArray before
            = gbk::encode(QStringLiteral("[打印方案]\r\n已保存方案=正本参数\r\n")) + QByteArray(1, '\0')
              + gbk::encode(QStringLiteral("\r\n[其他管理]\r\n指定许可证开始号码=124\r\n每页行数=30\r\n"));
    writeFile(context->paths.settingsFile(), before);
    Ini &ini = context->settings;
    // Both a change and a deletion are refused, and the file stays byte for byte as it was.
    EXPECT_FALSE(ini.write(settingsKeys::otherSection, settingsKeys::rowsPerPage, QStringLiteral("25")));
    EXPECT_FALSE(ini.write(settingsKeys::otherSection, settingsKeys::reminderNote, QString()));
    EXPECT_EQ(before, readFile(context->paths.settingsFile()));
    // The keys on both sides of the NUL still read.
    EXPECT_EQ(QStringLiteral("正本参数"), ini.read(settingsKeys::printSection, settingsKeys::savedScheme));
    EXPECT_EQ(QStringLiteral("124"), ini.read(settingsKeys::otherSection, settingsKeys::fixedStartNumber));
}

TEST_F(SettingsTest, OperationLogKeepsRowsWithQuotes)
{
    // The fixture's clock is fixed so the stored time can be compared exactly.
    clock.set(QDateTime(QDate(2026, 3, 5), QTime(14, 30, 0)));
    writeLog(*context, QStringLiteral("按单位名称“老王's”，进行了查询。"));
    Recordset rs(context->database);
    rs.openQuery(QStringLiteral("select * from 历史记录"));
    EXPECT_EQ(QStringLiteral("按单位名称“老王's”，进行了查询。"), rs.readText(QStringLiteral("行为记录")));
    // The operator name is the one DataTest::SetUp logs in with.
    EXPECT_EQ(QStringLiteral("张三"), rs.readText(QStringLiteral("登录人")));
    EXPECT_EQ(QDateTime(QDate(2026, 3, 5), QTime(14, 30, 0)), rs.readDateTime(QStringLiteral("时间")));
}

} // namespace
