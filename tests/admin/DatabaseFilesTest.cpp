#include <QFileInfo>

#include "AdminTest.h"
#include "store/DatabaseFiles.h"

namespace {

using DatabaseFilesTest = AdminTest;

// The journal of a save cut short lies beside the database: the engine would play it into whatever file bears the
// database's name at the next open, so nothing is put in its place, and the database opens again as it was.
TEST_F(DatabaseFilesTest, NoReplacementWhileAJournalLiesBesideTheDatabase)
{
    insertLicences(3);
    const FileResult copy = copyBeside(databaseFile(), databaseFile());
    ASSERT_TRUE(copy) << copy.error.toStdString();
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner, QFile::permissions(copy.path) & 0x7077);
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("delete from 发证数据")));
    const QByteArray live = fileHash(databaseFile());

    context->database.closeDatabase();
    QFile journal(databaseFile() + QStringLiteral("-journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly) && journal.write(QByteArray(512, '\x01')) == 512);
    journal.close();
    ASSERT_TRUE(context->database.openDatabase(databaseFile()));

    const ReplaceResult replaced = replaceDatabaseFile(copy.path, databaseFile(), &context->database);
    EXPECT_FALSE(replaced.replaced);
    EXPECT_TRUE(replaced.reopened);
    EXPECT_TRUE(replaced.error.contains(QStringLiteral("日志文件")));
    EXPECT_EQ(live, fileHash(databaseFile()));
    EXPECT_TRUE(QFileInfo::exists(copy.path));
    EXPECT_TRUE(context->database.isOpen());

    // Without it, the copy takes the database's place and the connection follows it.
    ASSERT_TRUE(journal.remove());
    EXPECT_TRUE(replaceDatabaseFile(copy.path, databaseFile(), &context->database));
    EXPECT_EQ(3, countRows(QStringLiteral("发证数据")));
    EXPECT_FALSE(QFileInfo::exists(copy.path));
}

} // namespace
