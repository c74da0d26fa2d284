#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/OutputFolder.h"

namespace {

int unixMode(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

class OutputFolderTest : public ::testing::TestWithParam<mode_t>
{
protected:
    void SetUp() override { m_saved = ::umask(GetParam()); }
    void TearDown() override { ::umask(m_saved); }

private:
    mode_t m_saved = 022;
};

// The produced documents are the office's data: every folder made on the way to them is the user's alone, also
// under a umask that would open them to everyone or close them to the user.
TEST_P(OutputFolderTest, EveryFolderMadeIsPrivateWhateverTheUmask)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const OutputFolder folder(root.filePath(QStringLiteral("cache/veskaro/output")));
    QString error;
    ASSERT_TRUE(folder.ensure(&error)) << error.toStdString();
    for (const char *made : {"cache", "cache/veskaro", "cache/veskaro/output"})
        EXPECT_EQ(0700, unixMode(root.filePath(QString::fromUtf8(made)))) << made;
    const QString file = folder.reserve(QStringLiteral("文书"), QDateTime(QDate(2026, 3, 5), QTime(9, 30)),
                                        QStringLiteral("docx"), &error);
    ASSERT_FALSE(file.isEmpty()) << error.toStdString();
    EXPECT_EQ(0, unixMode(file) & 077);
}

INSTANTIATE_TEST_SUITE_P(Umasks, OutputFolderTest, ::testing::Values(mode_t(0000), mode_t(0022), mode_t(0277)),
                         [](const auto &info) { return "Umask" + std::to_string(info.param); });

} // namespace
