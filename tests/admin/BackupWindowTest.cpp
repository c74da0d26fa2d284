/*
 * Drives the backup window through its buttons and path box and checks what ends up on disk. It
 * covers backups named by the fixture clock, refused restores that leave the live database alone,
 * a restore that swaps the file in after a safety copy and asks the shell to restart, compaction
 * with its failure and cancel paths, and the integrity check. Each test queues the prompts it
 * expects on the prompter before the click that shows them. File hashes taken before and after
 * prove the live database is unchanged byte for byte wherever a step must not touch it.
 */
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "AdminTest.h"
#include "admin/BackupWindow.h"
#include "store/DatabaseFiles.h"
#include "store/Schema.h"
#include "store/Schema.h"
#include "store/Transaction.h"
#include "support/ProgressWatch.h"

namespace {

// Compared with permissions masked by 0x7077, which keeps the owner, group and other bits and
// drops Qt's bits for the current user. A match therefore means group and others get no access at
// all.
constexpr QFileDevice::Permissions kOwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Turns a page index into a byte offset for the damage helpers: page 3 starts at byte 12288.
constexpr qint64 kPage = 4096;

// Overwrites one whole page of a database file, as a failing disk does.
void overwritePage(const QString &path, qint64 page)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The offset is the page index times kPage, and the write must fill the whole page or the
    // assertion stops the test, so the damage is never partial.
    ASSERT_TRUE(file.seek(page * kPage));
    ASSERT_EQ(kPage, file.write(QByteArray(kPage, '\x5a')));
}

class BackupWindowTest : public AdminTest
{
protected:
    // The licences of a database file, counted on a connection of its own.
    static int licencesIn(const QString &file)
    {
        // Stays -1 when the file will not open read-only or the count query fails, so a foreign or
        // missing file reads as -1 rather than 0.
        int count = -1;
        {
            // A named connection of its own, so the count does not go through the program's
            // connection to the live file.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count-licences"));
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("select count(*) from 发证数据")) && q.next())
                    count = q.value(0).toInt();
            }
        }
        // Removed only after the inner block has destroyed db and q; Qt warns about removing a
        // connection that is still in use.
        QSqlDatabase::removeDatabase(QStringLiteral("count-licences"));
        return count;
    }

    QString backupNow()
    {
        // Backs up through the store function rather than the window, naming the copy by the
        // fixture clock; a failure prints its error text.
        const FileResult backup = backupDatabase(databaseFile(), backupDir(), clock.now());
        EXPECT_TRUE(backup) << backup.error.toStdString();
        return backup.path;
    }

    void restoreFrom(BackupWindow &window, const QString &file)
    {
        // Fills the path box that the restore button reads, then presses restore.
        window.findChild<QLineEdit *>(QStringLiteral("编辑框2"))->setText(file);
        click(&window, QStringLiteral("恢复"));
    }
};

TEST_F(BackupWindowTest, BackupNamesTheCopyByTheClockAndKeepsItPrivate)
{
    insertLicences(3);
    // Removing backup/ first shows that the backup step creates the folder itself, with the
    // owner-only permissions checked below.
    ASSERT_TRUE(QDir(backupDir()).removeRecursively());
    BackupWindow window(*context);
    EXPECT_EQ(QStringLiteral("备份恢复与压缩"), window.windowTitle());
    EXPECT_EQ(QStringLiteral("数据备份"), window.tabs()->tabText(window.tabs()->currentIndex()));

    // The clock stands at 2026-03-05 09:30:00, so the name carries the date, hour and minute, and
    // the zero seconds are left out.
    prompter.expectMessage(QStringLiteral("备份文件“2026年3月5日9时30分.mdb”备份完成"), Prompter::Answer::Ok,
                           QStringLiteral("备份数据"));
    click(&window, QStringLiteral("备份"));
    const QString first = backupDir() + QStringLiteral("/2026年3月5日9时30分.mdb");
    EXPECT_EQ(3, licencesIn(first));
    // After the same mask, the copy has owner read and write only, and the folder has owner read,
    // write and execute only.
    EXPECT_EQ(kOwnerReadWrite, QFile::permissions(first) & 0x7077);
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner,
              QFile::permissions(backupDir()) & 0x7077);

    // A second backup in the same second takes a name of its own; the first stays as it was.
    const QByteArray firstBytes = fileHash(first);
    // One more licence, so the second copy holds 4 against the first copy's 3.
    insertLicences(1, 4);
    prompter.expectMessage(QStringLiteral("备份文件“2026年3月5日9时30分（2）.mdb”备份完成"));
    click(&window, QStringLiteral("备份"));
    // An equal hash shows the second backup did not write over the first.
    EXPECT_EQ(firstBytes, fileHash(first));
    EXPECT_EQ(4, licencesIn(backupDir() + QStringLiteral("/2026年3月5日9时30分（2）.mdb")));
    EXPECT_EQ((QStringList{QStringLiteral("2026年3月5日9时30分.mdb"), QStringLiteral("2026年3月5日9时30分（2）.mdb")}),
              backupNames());
}

// The backup tab says where the backups are: in the data folder (nothing is written where the program is
// installed), shown under the home folder as the manual writes it, "~/.local/share/veskaro".
TEST_F(BackupWindowTest, TheBackupTabNamesTheBackupFolderOfTheDataFolder)
{
    const QFileInfo data(context->paths.dataDir);
    // HOME is pointed at the parent of the data folder and put back right after construction, so
    // the label text must be built when the window is made. With the data folder at /x/veskaro,
    // the label reads ~/veskaro/backup.
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(data.absolutePath()));
    BackupWindow window(*context);
    qputenv("HOME", savedHome);
    QStringList texts;
    for (const QLabel *label : tab(window.tabs(), QStringLiteral("数据备份"))->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_EQ((QStringList{QStringLiteral("备份在数据文件夹中的backup目录下。"),
                           QStringLiteral("备份文件夹：~/") + data.fileName() + QStringLiteral("/backup")}),
              texts);
}

TEST_F(BackupWindowTest, BackupAtMidnightIsNamedByTheDateAlone)
{
    // At midnight the hour, minute and second are all zero, so only the date is left in the name.
    clock.set(QDateTime(QDate(2014, 5, 7), QTime(0, 0, 0)));
    EXPECT_EQ(backupDir() + QStringLiteral("/2014年5月7日.mdb"), backupNow());
}

TEST_F(BackupWindowTest, BackupTakenDuringAnOpenWriteHoldsOnlyWhatWasCommitted)
{
    insertLicences(2);
    {
        // The transaction is still open when the backup runs. Leaving the block ends it without a
        // commit and undoes the delete, as the count of 2 afterwards shows.
        Transaction open(context->database);
        ASSERT_TRUE(open.begun());
        ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("delete from 发证数据")));
        ASSERT_EQ(0, countRows(QStringLiteral("发证数据")));
        const QString backup = backupNow();
        // The copy still holds both rows: the backup sees only what was committed, not the open
        // delete.
        EXPECT_EQ(2, licencesIn(backup));
    }
    EXPECT_EQ(2, countRows(QStringLiteral("发证数据")));
}

TEST_F(BackupWindowTest, BackupIntoAFolderThatIsAFileFailsWithTheMessage)
{
    ASSERT_TRUE(QDir(backupDir()).removeRecursively());
    // An empty plain file takes the place of backup/, so making or writing into the folder has to
    // fail.
    QFile plain(backupDir());
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    BackupWindow window(*context);
    prompter.expectMessageContaining(QStringLiteral("备份时发生未知错误\n请重新备份\n"));
    click(&window, QStringLiteral("备份"));
    // The failure prompt carries the backup tab's title.
    EXPECT_EQ(QStringLiteral("数据备份"), prompter.shown().constLast().message.title);
    // The plain file is left where it was, not replaced by a folder.
    EXPECT_TRUE(QFileInfo(backupDir()).isFile());
}

// Restoring anything but a database of the program changes nothing: the live file keeps every byte.
TEST_F(BackupWindowTest, RestoreRefusesFilesThatAreNotDatabasesOfTheProgram)
{
    insertLicences(2);
    const QString folder = m_dataDir.filePath(QStringLiteral("chosen"));
    ASSERT_TRUE(QDir().mkpath(folder));

    QByteArray random(64 * 1024, '\0');
    // A fixed seed gives the same 64 KiB on every run. The range counts 32-bit words, so size / 4
    // = 16384 words fill the buffer exactly.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    const QString randomFile = folder + QStringLiteral("/random.mdb");
    QFile out(randomFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(random) == random.size());
    out.close();

    const QString otherProgram = folder + QStringLiteral("/other.mdb");
    {
        // A real SQLite file with the licence table's name but a single column and nothing else of
        // the schema; it must still be refused.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(otherProgram);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("create table 发证数据 (单位名称 TEXT)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));

    // One of ours, cut short: its header is right, its pages are not all there.
    const QString cut = folder + QStringLiteral("/cut.mdb");
    ASSERT_TRUE(QFile::copy(backupNow(), cut));
    // Halving the size keeps the header but loses the later pages; a 40 KiB copy keeps 20 KiB.
    ASSERT_TRUE(QFile::resize(cut, QFileInfo(cut).size() / 2));

    // One of ours whose header and schema are whole, with one page deep inside overwritten.
    insertLicences(2000, 3);
    const QString damaged = folder + QStringLiteral("/damaged.mdb");
    ASSERT_TRUE(QFile::copy(backupNow(), damaged));
    // The page index is half the page count: in an 80-page file, page 40 at byte 163840 is
    // overwritten.
    overwritePage(damaged, QFileInfo(damaged).size() / kPage / 2);
    // The quick inspection still takes the file as ours, so the refusal below must come from a
    // fuller check of its pages.
    ASSERT_EQ(DatabaseFileKind::Ours, inspectDatabaseFile(damaged));

    const QString newer = folder + QStringLiteral("/newer.mdb");
    ASSERT_TRUE(QFile::copy(backupNow(), newer));
    // The copy is marked with a schema version one above kSchemaVersion, which the expected reason
    // quotes.
    makeNewerSchema(newer);

    const struct
    {
        const char *name;
        QString file;
        QString reason;
    } cases[] = {
            {"old Access file", fixturePath(QStringLiteral("legacy-access/testUnicodeCompV2003.mdb")),
             QStringLiteral("是旧版的Access数据库，不能用来恢复。")},
            {"random bytes", randomFile, QStringLiteral("不是本程序的数据库，或者已经损坏。")},
            {"another program's SQLite file", otherProgram, QStringLiteral("不是本程序的数据库，或者已经损坏。")},
            {"a database of ours cut short", cut, QStringLiteral("不是本程序的数据库，或者已经损坏。")},
            {"a database of ours with a damaged page", damaged, QStringLiteral("”已经损坏，不能用来恢复：\n")},
            {"a backup of a newer program", newer,
             QStringLiteral("是较新版本的程序的数据库（数据版本%1，本程序的数据版本为%2），不能用来恢复。")
                     .arg(kSchemaVersion + 1)
                     .arg(kSchemaVersion)},
            {"a folder", folder, QStringLiteral("是一个文件夹，不是数据库文件。")},
            {"a missing file", folder + QStringLiteral("/none.mdb"), QStringLiteral("不存在。")},
    };
    // Taken once before the loop: every refused restore must keep both the live file's hash and
    // the backup list. An unchanged list shows no safety copy was made before a refusal.
    const QByteArray live = fileHash(databaseFile());
    const QStringList backups = backupNames();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BackupWindow window(*context);
        // Only the case's reason is matched here; the lines below check the fixed start, end and
        // title that wrap every refusal.
        prompter.expectMessageContaining(c.reason);
        restoreFrom(window, c.file);
        const Prompter::Message &shown = prompter.shown().constLast().message;
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("数据库恢复失败\n"))) << shown.text.toStdString();
        EXPECT_TRUE(shown.text.endsWith(QStringLiteral("现有数据没有改动。")));
        EXPECT_EQ(QStringLiteral("数据恢复"), shown.title);
        EXPECT_FALSE(window.restored());
        EXPECT_EQ(live, fileHash(databaseFile()));
        EXPECT_EQ(backups, backupNames());
        // Only cy.mdb stays in the data folder, so no temporary or copied file is left beside it.
        EXPECT_EQ(QStringList{QStringLiteral("cy.mdb")}, filesIn(context->paths.dataDir + QStringLiteral("/data")));
    }
    // 2002 is the 2 first rows plus the 2000, so no case restored anything into the live file.
    EXPECT_EQ(2002, countRows(QStringLiteral("发证数据")));
    // No refusal asked the shell to restart.
    EXPECT_EQ(0, shell.restarts);
}

// By their names "8时51分31秒" would come before "8时51分3秒", and "10时" before "8时": the list goes by the time
// each backup was made, newest first; a copy named otherwise goes by the time it was written.
TEST_F(BackupWindowTest, TheRestoreTabListsTheBackupsByTheirTimeAndNamesTheChosenOne)
{
    // The expected order, newest first. The （2） copy ranks newer than its namesake, and 8时51分31秒
    // ranks above 8时51分3秒 although it would come first by name.
    const QStringList newestFirst = {QStringLiteral("2026年3月5日10时.mdb"),
                                     QStringLiteral("从U盘拷来.mdb"),
                                     QStringLiteral("2026年3月5日8时51分31秒.mdb"),
                                     QStringLiteral("2026年3月5日8时51分3秒（2）.mdb"),
                                     QStringLiteral("2026年3月5日8时51分3秒.mdb"),
                                     QStringLiteral("2026年3月5日8时51分.mdb"),
                                     QStringLiteral("2026年3月5日.mdb"),
                                     QStringLiteral("2025年12月31日23时59分59秒.mdb")};
    // The .ini file has a backup-like name but is not listed, so only .mdb files count.
    for (const QString &name : newestFirst + QStringList{QStringLiteral("2026年3月5日9时30分.ini")}) {
        QFile file(backupDir() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Every dated name gets a modification time of 2026-03-06 12:00, later than all the times
        // in the names, so their order must come from the names. 从U盘拷来.mdb gets 2026-03-05 09:00
        // and so falls between 10时 and 8时51分31秒.
        file.setFileTime(name.startsWith(QStringLiteral("从")) ? QDateTime(QDate(2026, 3, 5), QTime(9, 0))
                                                               : QDateTime(QDate(2026, 3, 6), QTime(12, 0)),
                         QFileDevice::FileModificationTime);
    }
    BackupWindow window(*context);
    auto *list = window.findChild<QListWidget *>(QStringLiteral("备份列表"));
    ASSERT_NE(nullptr, list);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    EXPECT_EQ(newestFirst, shown);

    // Row 4 is the plain 8时51分3秒 backup, one below its （2） copy. Choosing it writes its path, with
    // native separators, into the box that restore reads.
    list->setCurrentRow(4);
    EXPECT_EQ(QDir::toNativeSeparators(backupDir() + QStringLiteral("/2026年3月5日8时51分3秒.mdb")),
              window.findChild<QLineEdit *>(QStringLiteral("编辑框2"))->text());
}

TEST_F(BackupWindowTest, RestoreWithoutAFileOrOfTheLiveFileItselfChangesNothing)
{
    BackupWindow window(*context);
    const QByteArray live = fileHash(databaseFile());
    prompter.expectMessage(QStringLiteral("内容填写不完整"), Prompter::Answer::Ok, QStringLiteral("备份数据"));
    // Two spaces count as nothing typed.
    restoreFrom(window, QStringLiteral("  "));
    // Also when the path is written another way.
    prompter.expectMessage(QStringLiteral("所选的文件就是正在使用的数据库，不需要恢复。"));
    // The /../ path names the live file by another route and is still recognised, so the
    // comparison goes by the resolved file rather than the text.
    restoreFrom(window, context->paths.dataDir + QStringLiteral("/data/../data/cy.mdb"));
    EXPECT_EQ(live, fileHash(databaseFile()));
    // Neither refusal made a safety copy.
    EXPECT_TRUE(backupNames().isEmpty());
    EXPECT_FALSE(window.restored());
}

TEST_F(BackupWindowTest, RestorePutsTheChosenBackupInPlaceKeepsASafetyCopyAndStartsAgain)
{
    insertLicences(3);
    const QString chosen = backupNow();
    // A minute on, the safety copy is named 9时31分, so it cannot collide with the chosen 9时30分
    // backup.
    clock.advanceSeconds(60);
    // The live file now holds 5 licences, which the safety copy must keep while the restored file
    // has 3.
    insertLicences(2, 4);
    QWidget main;
    main.show();

    // The handler runs when openBackupWindow shows the window modally, which is why every prompt
    // is queued before that call. The file dialog behind ... answers with the chosen backup.
    prompter.expectDialog<BackupWindow>([&](BackupWindow &window) {
        window.tabs()->setCurrentIndex(1);
        click(window.tabs()->currentWidget(), QStringLiteral("..."));
        EXPECT_EQ(QDir::toNativeSeparators(chosen), window.findChild<QLineEdit *>(QStringLiteral("编辑框2"))->text());
        click(&window, QStringLiteral("恢复"));
    });
    prompter.expectOpenFile(chosen);
    prompter.expectMessage(
            QStringLiteral("数据恢复成功，需退出并重新运行程序方能生效，确认退出！！\n恢复前的数据已备份为“%1”。")
                    .arg(backupDir() + QStringLiteral("/2026年3月5日9时31分.mdb")),
            Prompter::Answer::Ok, QStringLiteral("数据恢复"));
    // Blocks until the window closes; the restore then asks the shell to restart once, and main is
    // hidden.
    openBackupWindow(*context, &main);

    EXPECT_EQ(fileHash(chosen), fileHash(databaseFile()));
    EXPECT_EQ(3, countRows(QStringLiteral("发证数据"))); // the connection is on the restored file
    EXPECT_EQ(5, licencesIn(backupDir() + QStringLiteral("/2026年3月5日9时31分.mdb")));
    // The restored file gets owner-only permissions, like a backup.
    EXPECT_EQ(kOwnerReadWrite, QFile::permissions(databaseFile()) & 0x7077);
    EXPECT_EQ(QStringList{QStringLiteral("cy.mdb")}, filesIn(context->paths.dataDir + QStringLiteral("/data")));
    EXPECT_EQ(1, shell.restarts);
    EXPECT_FALSE(main.isVisible());
}

TEST_F(BackupWindowTest, CompactionReplacesTheDatabaseWithASmallerCopyThatStillWorks)
{
    insertLicences(3000);
    // 3000 rows, then all but the first 10 deleted, leave a file made mostly of free pages.
    // executeStatement still returns 1 for 2990 deleted rows, so its result is not a row count.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("delete from 发证数据 where rowid>10")));
    const qint64 before = QFileInfo(databaseFile()).size();
    BackupWindow window(*context);
    prompter.expectMessageContaining(QStringLiteral("压缩成功\n"));
    click(&window, QStringLiteral("压缩"));
    // Under a quarter of the old size shows the free pages were dropped.
    EXPECT_LT(QFileInfo(databaseFile()).size(), before / 4);
    EXPECT_EQ(10, countRows(QStringLiteral("发证数据")));
    // An insert after compaction shows the connection works on the new file.
    insertLicences(1, 5000);
    EXPECT_EQ(11, countRows(QStringLiteral("发证数据")));
    EXPECT_EQ(kOwnerReadWrite, QFile::permissions(databaseFile()) & 0x7077);
    EXPECT_EQ(QStringList{QStringLiteral("cy.mdb")}, filesIn(context->paths.dataDir + QStringLiteral("/data")));
}

// The rename that puts the compacted copy in place fails (as in a folder the user may not change): the database
// keeps every byte and stays open, and the copy does not linger.
TEST_F(BackupWindowTest, CompactionWhoseRenameFailsKeepsTheDatabase)
{
    insertLicences(50);
    const QByteArray live = fileHash(databaseFile());
    int renames = 0;
    // The third argument replaces the rename that puts the compacted copy in place. This one
    // counts its calls and fails with its own text, which the prompt must carry.
    BackupWindow window(*context, nullptr, [&](const QString &, const QString &, QString *error) {
        ++renames;
        *error = QStringLiteral("权限不够");
        return false;
    });
    prompter.expectMessageContaining(QStringLiteral("压缩失败了，请检查！\n"));
    click(&window, QStringLiteral("压缩"));
    const QString text = prompter.shown().constLast().message.text;
    EXPECT_TRUE(text.contains(QStringLiteral("权限不够"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("数据库没有改动，仍可照常使用。")));
    // A single call means compaction reached the rename once and did not try it again.
    EXPECT_EQ(1, renames);
    EXPECT_EQ(live, fileHash(databaseFile()));
    EXPECT_EQ(QStringList{QStringLiteral("cy.mdb")}, filesIn(context->paths.dataDir + QStringLiteral("/data")));
    EXPECT_TRUE(context->database.isOpen());
    insertLicences(1, 100);
    // 50 plus 1 make 51, so the kept database is still open and writable.
    EXPECT_EQ(51, countRows(QStringLiteral("发证数据")));
}

// The backup shows its pages copied of the pages to copy; "取消" stops it and no backup is kept, not even one
// whose last page was already copied.
TEST_F(BackupWindowTest, ACancelledBackupLeavesNoBackupFile)
{
    insertLicences(300);
    ASSERT_TRUE(QDir(backupDir()).removeRecursively());
    BackupWindow window(*context);
    {
        // This watch only records progress, and its scope ends before the watch that cancels is
        // made.
        ProgressWatch watch(&window);
        prompter.expectMessageContaining(QStringLiteral("备份完成"));
        click(&window, QStringLiteral("备份"));
        ASSERT_FALSE(watch.shown.isEmpty());
        // Progress is shown out of 1000, and the last step recorded is the full 1000 of 1000.
        EXPECT_EQ((std::pair{1000, 1000}), watch.shown.constLast());
        EXPECT_EQ(QStringLiteral("正在备份…"), watch.texts.constLast());
    }
    ASSERT_EQ(1, backupNames().size());

    // This watch presses 取消 on the progress dialog, as watch.clicked confirms after the click.
    ProgressWatch watch(&window, 0);
    prompter.expectMessage(QStringLiteral("已取消，没有写入备份文件。"));
    click(&window, QStringLiteral("备份"));
    EXPECT_TRUE(watch.clicked);
    EXPECT_EQ(1, backupNames().size());
    // filesIn counts hidden and system files too, so no partial copy is left under another name.
    EXPECT_EQ(1, filesIn(backupDir()).size());
    // The progress dialog, named 进度, is gone once the cancel is handled.
    EXPECT_EQ(nullptr, window.findChild<QDialog *>(QStringLiteral("进度")));
}

// "取消" during the compaction leaves the database as it was, byte for byte, and open; the copy does not linger.
TEST_F(BackupWindowTest, ACancelledCompactionKeepsTheDatabase)
{
    insertLicences(300);
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("delete from 发证数据 where rowid>10")));
    const QByteArray live = fileHash(databaseFile());
    BackupWindow window(*context);
    ProgressWatch watch(&window, 0);
    prompter.expectMessage(QStringLiteral("已取消压缩，数据库没有改动。"));
    click(&window, QStringLiteral("压缩"));
    EXPECT_TRUE(watch.clicked);
    // Compaction reports its progress out of 1000 too.
    EXPECT_EQ(1000, watch.shown.constLast().second);
    EXPECT_EQ(live, fileHash(databaseFile()));
    EXPECT_EQ(QStringList{QStringLiteral("cy.mdb")}, filesIn(context->paths.dataDir + QStringLiteral("/data")));
    EXPECT_TRUE(context->database.isOpen());
    // The 10 rows left show the connection still reads the unchanged file.
    EXPECT_EQ(10, countRows(QStringLiteral("发证数据")));
}

TEST_F(BackupWindowTest, IntegrityCheckFindsADamagedPage)
{
    BackupWindow window(*context);
    // A fresh database passes the check first, so the later failure comes from the damage.
    prompter.expectMessage(QStringLiteral("数据库检查完毕，没有发现问题。"), Prompter::Answer::Ok,
                           QStringLiteral("数据检查"));
    click(&window, QStringLiteral("检查数据库"));

    insertLicences(2000);
    // The database is closed before its bytes are changed and reopened afterwards, so the check
    // reads the damaged file through a new connection.
    context->database.closeDatabase();
    // Overwrite a page in the middle of the file: the licences' pages and their indexes no longer agree.
    QFile file(databaseFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 page = 4096;
    // Half the page count times 4096, plus 100, lands inside a middle page; in an 80-page file
    // that is byte 163940. The 600 bytes from there stay within that page, since 100 + 600 < 4096.
    ASSERT_TRUE(file.seek((file.size() / page / 2) * page + 100));
    file.write(QByteArray(600, '\x5a'));
    file.close();
    ASSERT_TRUE(context->database.openDatabase(databaseFile()));
    prompter.expectMessageContaining(QStringLiteral("数据库检查发现问题，数据库可能已经损坏：\n"));
    click(&window, QStringLiteral("检查数据库"));
    // A failed check is shown with the critical icon.
    EXPECT_EQ(Prompter::Icon::Critical, prompter.shown().constLast().message.icon);
}

} // namespace
