/*
 * Checks FallbackTableFile, which writes tables as GBK text under a .xls name: tab-separated
 * cells, rows ended by \r\n, and a GBK notice at the end. gridBytes builds the whole file in
 * memory, writeGrid writes the same bytes row by row from a callback, and write replaces a file's
 * contents.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/FallbackTableFile.h"
#include "platform/Gbk.h"
#include "support/QtPrinters.h"

namespace {

const QByteArray kNotice = gbk::encode(
        QStringLiteral("友情提示：本表是非标准excel表，请在修改后，选择'另存为...',保存为excel表格类型文件"));

TEST(FallbackTableFile, GridBytes)
{
    // "单位" is B5 A5 CE BB in GBK.
    const QByteArray bytes = FallbackTableFile::gridBytes({{"单位", "许可证号"}, {"a\tb", "c\r\nd"}, {"", "e"}});
    // Each grid cell is followed by a tab. Tab and newline characters inside a cell each become a
    // space, so c\r\nd becomes c, two spaces, d. A blank line comes before the notice, and an
    // empty grid gives only that \r\n and the notice.
    EXPECT_EQ(QByteArray("\xB5\xA5\xCE\xBB\t") + gbk::encode(QStringLiteral("许可证号"))
                      + "\t\r\na b\tc  d\t\r\n\te\t\r\n\r\n" + kNotice,
              bytes);
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QByteArray("\r\n") + kNotice, FallbackTableFile::gridBytes({}));
}

// The grid file written row by row, for long lists, is the same file.
TEST(FallbackTableFile, WrittenRowByRowAsGridBytes)
{
    QTemporaryDir folder;
    // Includes a character outside the Basic Multilingual Plane, so both paths must encode it the
    // same way.
    const QList<QStringList> rows = {{"名称", "合计"}, {"城关镇", "3"}, {"a\tb", ""}, {"𠀀", "x"}};
    const QString path = folder.path() + "/按行政区域统计查询表.xls";
    QString error;
    ASSERT_TRUE(FallbackTableFile::writeGrid(
            path, static_cast<int>(rows.size()), [&](int r) { return rows.at(r); }, &error))
            << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(FallbackTableFile::gridBytes(rows), file.readAll());
    // With the user bits masked out, the rest must be owner read and write only.
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner,
              file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser));

    EXPECT_FALSE(FallbackTableFile::writeGrid(
            folder.path() + "/missing/x.xls", 1, [&](int r) { return rows.at(r); }, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(FallbackTableFile, ListBytesOfTheExpiryCheck)
{
    // Unlike the grid, cells are only separated by tabs, with none at the end of a row, and the
    // notice follows the last row with no blank line.
    EXPECT_EQ(QByteArray("A\tB\t2026") + gbk::encode(QStringLiteral("年")) + "\r\nC\tD E\tF\r\n" + kNotice,
              FallbackTableFile::listBytes({{"A", "B", "2026年"}, {"C", "D\tE", "F"}}));
}

TEST(FallbackTableFile, WriteReplacesTheFileOrFailsVisibly)
{
    QTemporaryDir folder;
    const QString path = folder.path() + "/查询表.xls";
    ASSERT_TRUE(FallbackTableFile::write(path, "old old old"));
    // Writing shorter content over longer content must leave no old bytes behind.
    ASSERT_TRUE(FallbackTableFile::write(path, "new"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("new"), file.readAll());

    QString error;
    EXPECT_FALSE(FallbackTableFile::write(folder.path() + "/missing/查询表.xls", "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
