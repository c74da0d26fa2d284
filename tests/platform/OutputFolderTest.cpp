#include <QDir>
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

// Produced documents are kept where the clerk finds them: the desktop's documents folder (in the name the desktop
// gives it), never a hidden cache.
TEST(OutputFolderPlace, IsTheVeskaroFolderOfTheDocumentsFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    qunsetenv("XDG_CACHE_HOME");
    const QString plain = OutputFolder::standardPath();

    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral(".config"))));
    QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/\xe6\x96\x87\xe6\xa1\xa3\"\n");
    dirs.close();
    const QString chinese = OutputFolder::standardPath();

    qputenv("HOME", savedHome);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    if (!savedCache.isNull())
        qputenv("XDG_CACHE_HOME", savedCache);
    if (savedConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(home.filePath(QStringLiteral("Documents/Veskaro")), plain);
    EXPECT_EQ(home.filePath(QStringLiteral("文档/Veskaro")), chinese);
}

INSTANTIATE_TEST_SUITE_P(Umasks, OutputFolderTest, ::testing::Values(mode_t(0000), mode_t(0022), mode_t(0277)),
                         [](const auto &info) { return "Umask" + std::to_string(info.param); });

} // namespace
