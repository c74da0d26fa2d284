#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include "platform/FallbackTableFile.h"
#include "platform/WholeFile.h"
#include "support/FullDisk.h"
#include "support/QtPrinters.h"

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ways the program writes a whole file. The files are smaller than Qt's write buffer, so that every byte
// reaches the disk only in the last flush.
struct WriterCase
{
    const char *name;
    std::function<bool(const QString &path, QString *error)> write;
};

const WriterCase kWriters[] = {
        {"WholeFile",
         [](const QString &path, QString *error) {
             return writeWholeFile(path, QByteArray(10000, 'x'), error);
         }},
        {"GridFileRowByRow",
         [](const QString &path, QString *error) {
             return FallbackTableFile::writeGrid(
                     path, 300,
                     [](int row) {
                         return QStringList{QString::number(row), QStringLiteral("城关镇某饭店")};
                     },
                     error);
         }},
};

struct DiskCase
{
    const char *name;
    rlim_t limit;
};

void PrintTo(const WriterCase &c, std::ostream *os)
{
    *os << c.name;
}

void PrintTo(const DiskCase &c, std::ostream *os)
{
    *os << c.name;
}

class FullDiskTest : public ::testing::TestWithParam<std::tuple<WriterCase, DiskCase>>
{
};

// A full disk, at once or half-way through, leaves the earlier file as it was and no temporary file beside it.
TEST_P(FullDiskTest, LeavesTheEarlierFileAsItWas)
{
    const auto &[writer, disk] = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("餐饮许可证名册.xls"));
    const QByteArray earlier("earlier export");
    ASSERT_TRUE(writeWholeFile(path, earlier));

    QString error;
    bool written = true;
    {
        FullDisk full(disk.limit);
        written = writer.write(path, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(earlier, readFile(path));
    EXPECT_EQ(QStringList{QStringLiteral("餐饮许可证名册.xls")},
              QDir(folder.path()).entryList(QDir::Files | QDir::Hidden));

    // With room on the disk the same write succeeds.
    EXPECT_TRUE(writer.write(path, &error)) << error.toStdString();
    EXPECT_GT(readFile(path).size(), 4096);
}

INSTANTIATE_TEST_SUITE_P(Writers, FullDiskTest,
                         ::testing::Combine(::testing::ValuesIn(kWriters),
                                            ::testing::Values(DiskCase{"Full", 0}, DiskCase{"FullHalfWay", 2048})),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// A written file is the user's alone, also where an earlier file of the name was readable by others; a file meant
// for others (the desktop entry) gets the permissions asked for.
TEST(WholeFile, PermissionsOfTheWrittenFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("导入报告.txt"));
    ASSERT_TRUE(writeWholeFile(path, "old"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                    | QFileDevice::ReadOther));
    ASSERT_TRUE(writeWholeFile(path, "new"));
    EXPECT_EQ(QByteArray("new"), readFile(path));
    constexpr QFileDevice::Permissions user = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner, QFile::permissions(path) & ~user);

    const QFileDevice::Permissions entry = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(
            writeWholeFile(folder.filePath(QStringLiteral("Veskaro.desktop")), "[Desktop Entry]\n", nullptr, entry));
    EXPECT_EQ(entry, QFile::permissions(folder.filePath(QStringLiteral("Veskaro.desktop"))) & ~user);

    QString error;
    EXPECT_FALSE(writeWholeFile(folder.filePath(QStringLiteral("missing/x.txt")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
