/*
 * Tests of importing an old register file. LegacyImport builds a new database from a fixture, and
 * tableRows reads that built database back as describeValue texts through a read-only SQLite
 * connection. Those texts are compared against the fixture's dump or against single expected
 * values. Patched copies of the fixture, made by swapping byte sequences of equal length, produce
 * a refused value, a duplicate licence number and a missing table. LegacyImportFlow tests drive
 * the whole import with the scripted prompter and check the live database, the backup and the data
 * folder listing; JetReaderTest reads fixtures directly.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtEndian>

#include <cstring>

#include "LegacyDump.h"
#include "legacy/ImportProgressWindow.h"
#include "legacy/ImportReport.h"
#include "legacy/JetReader.h"
#include "legacy/LegacyImport.h"
#include "legacy/LegacyImportFlow.h"
#include "legacy/SettingsImport.h"
#include "store/Schema.h"
#include "support/FullDisk.h"
#include "support/VeskaroTest.h"

namespace {

QString legacyFixture(const QString &name)
{
    return VeskaroTest::fixturePath(QStringLiteral("legacy-access/") + name);
}

QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every row of our table, in the order the import wrote them, as describeValue texts of the given columns.
QList<QStringList> tableRows(const QString &database, const QString &table, const QStringList &columns)
{
    QList<QStringList> rows;
    const QString name = QStringLiteral("legacy-check");
    {
        // A named connection of its own, so the check does not touch the default connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(database);
        // Opened read-only, so checking the built database cannot change it.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            // Ordered by rowid, so the rows come back in the order the import inserted them.
            q.exec(QStringLiteral("select %1 from %2 order by rowid").arg(columns.join(QLatin1Char(',')), table));
            while (q.next()) {
                QStringList row;
                for (int c = 0; c < columns.size(); ++c)
                    row << describeValue(q.value(c));
                rows << row;
            }
        }
        // The QSqlDatabase handle goes out of scope at the end of this block, before
        // removeDatabase, which wants no handle to the connection left.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

class LegacyImportTest : public VeskaroTest
{
protected:
    QString liveDatabase() const { return context->paths.databaseFile(); }

    // Everything in the data folder and its data/ and backup/, to see that nothing was left or changed.
    QStringList dataFolderListing() const
    {
        QStringList entries;
        for (const QString &sub : {QString(), QStringLiteral("data"), QStringLiteral("backup")}) {
            QDir dir(QDir(m_dataDir.path()).filePath(sub));
            // Only plain files are listed; hidden files are not.
            for (const QString &name : dir.entryList(QDir::Files))
                entries << sub + QLatin1Char('/') + name;
        }
        return entries;
    }

    // A copy of a fixture in the test's folder, patched where a byte sequence of the file is replaced.
    QString patchedCopy(const QString &fixture, const QByteArray &from, const QByteArray &to)
    {
        QByteArray bytes = readBytes(legacyFixture(fixture));
        // Only the first match is replaced.
        const qsizetype at = bytes.indexOf(from);
        EXPECT_GE(at, 0) << "pattern not found in the fixture";
        // Equal lengths keep every later byte at its offset, so the rest of the file still reads
        // as before.
        EXPECT_EQ(from.size(), to.size());
        if (at >= 0)
            bytes.replace(at, from.size(), to);
        // Each patched copy is written to this same file in the test's data folder.
        const QString path = m_dataDir.filePath(QStringLiteral("old-cy.mdb"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

QByteArray utf16(const QString &text)
{
    // The UTF-16 code units of the text as QString stores them, two bytes each, in the machine's
    // byte order.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QByteArray doubleBytes(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(8, '\0');
    // The double's bits are written in little-endian order, whatever the machine's own order.
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

// A fixture, its dump, and the expected numbers of licence, acceptance and log rows.
struct DumpCase
{
    const char *name;
    const char *file;
    const char *dump;
    int licences;
    int acceptances;
    int log;
};

void PrintTo(const DumpCase &c, std::ostream *os)
{
    *os << c.name;
}

class ImportMatchesDumpTest : public LegacyImportTest, public ::testing::WithParamInterface<DumpCase>
{
};

// Every value of every table, against the rows the writer of the file reads back: texts byte for byte (quotes,
// full-width blanks, a character outside the BMP, CR LF inside a memo), NULL apart from "", dates with their
// time of day and the zero date, areas with decimals, the operators' digests, the order of the kinds of issue
// and of the print schemes.
TEST_P(ImportMatchesDumpTest, EveryValueOfEveryTable)
{
    const DumpCase &c = GetParam();
    const LegacyDump dump = readLegacyDump(legacyFixture(QString::fromUtf8(c.dump)));
    // Every dump holds fifteen tables.
    ASSERT_EQ(15, dump.tables.size());
    ASSERT_EQ(c.licences, dump.table(QStringLiteral("发证数据"))->rows.size());

    LegacyImport importer(legacyFixture(QString::fromUtf8(c.file)), m_dataDir.path(), clock.now());
    const ImportOutcome &outcome = importer.build();
    ASSERT_EQ(ImportOutcome::Status::Ready, outcome.status) << outcome.error.toStdString();
    // A clean fixture gives no refused values and no duplicate numbers.
    EXPECT_TRUE(outcome.refused.isEmpty());
    EXPECT_TRUE(outcome.duplicates.isEmpty());
    EXPECT_EQ(0, outcome.refusedRowCount());

    for (const ImportedTable &counts : outcome.tables) {
        const DumpTable *expected = dump.table(counts.name);
        ASSERT_NE(nullptr, expected) << counts.name.toStdString();
        // read and imported both equal the dump's row count, so nothing was dropped.
        EXPECT_EQ(expected->rows.size(), counts.read) << counts.name.toStdString();
        EXPECT_EQ(expected->rows.size(), counts.imported) << counts.name.toStdString();

        // The autonumber ID of the old tables has no column here.
        QStringList columns = expected->columns;
        const qsizetype id = columns.indexOf(QStringLiteral("ID"));
        // The ID column and its value in each row are removed together, so the columns below stay
        // aligned.
        if (id >= 0)
            columns.removeAt(id);
        const QList<QStringList> actual = tableRows(outcome.builtDatabase, counts.name, columns);
        ASSERT_EQ(expected->rows.size(), actual.size()) << counts.name.toStdString();
        for (int r = 0; r < actual.size(); ++r) {
            QVariantList row = expected->rows.at(r);
            if (id >= 0)
                row.removeAt(id);
            for (int col = 0; col < columns.size(); ++col) {
                // row.value gives an invalid QVariant past the end of the row, which reads as
                // NULL.
                EXPECT_EQ(describeValue(row.value(col)), actual.at(r).at(col))
                        << counts.name.toStdString() << " row " << r + 1 << " " << columns.at(col).toStdString();
            }
        }
    }
    // outcome.tables lists the tables in import order; indexes 4 and 5 are checked against the
    // case's acceptance and log counts.
    EXPECT_EQ(c.acceptances, outcome.tables.at(4).imported);
    EXPECT_EQ(c.log, outcome.tables.at(5).imported);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ImportMatchesDumpTest,
                         ::testing::Values(DumpCase{"Plain", "cy-legacy.mdb", "cy-legacy.dump.txt", 300, 106, 801},
                                           DumpCase{"WithDatabasePassword", "cy-legacy-password.mdb",
                                                    "cy-legacy-password.dump.txt", 24, 14, 85}));

TEST_F(LegacyImportTest, TheHardCasesOfTheRegister)
{
    LegacyImport importer(legacyFixture(QStringLiteral("cy-legacy.mdb")), m_dataDir.path(), clock.now());
    ASSERT_EQ(ImportOutcome::Status::Ready, importer.build().status);
    const QList<QStringList> rows
            = tableRows(importer.outcome().builtDatabase, QStringLiteral("发证数据"),
                        {QStringLiteral("单位名称"), QStringLiteral("法定人"), QStringLiteral("联系电话"),
                         QStringLiteral("发证日期"), QStringLiteral("营业面积")});
    ASSERT_EQ(300, rows.size());
    // Indexes count from 0: the first row has no issue date, and the second holds the zero date,
    // which comes out as 1899-12-30.
    EXPECT_EQ(QStringLiteral("NULL"), rows.at(0).at(3));
    EXPECT_EQ(QStringLiteral("T:1899-12-30 00:00:00"), rows.at(1).at(3));
    EXPECT_EQ(QStringLiteral("T:张'记小吃"), rows.at(5).at(0));
    // The eighth row's empty telephone stays an empty text, while the eleventh row's telephone is
    // NULL.
    EXPECT_EQ(QStringLiteral("T:"), rows.at(7).at(2));
    EXPECT_EQ(QStringLiteral("NULL"), rows.at(10).at(2));
    EXPECT_EQ(QStringLiteral("R:66.75"), rows.at(9).at(4));
    EXPECT_EQ(QStringLiteral("T:𠮷祥饺子馆"), rows.at(23).at(0));
    EXPECT_EQ(QStringLiteral("T:王𠮷"), rows.at(23).at(1));
    EXPECT_EQ(QStringLiteral("T:2009-07-27 14:30:00"), rows.at(24).at(3));
    EXPECT_EQ(QStringLiteral("T:红星\u3000饭店"), rows.at(31).at(0));
    // The period runs over the issues, acceptances and the log; the zero date does not count.
    EXPECT_EQ(QStringLiteral("2009-01-29 00:00:00"), importer.outcome().firstDate);
    EXPECT_EQ(QStringLiteral("2015-12-23 00:00:00"), importer.outcome().lastDate);
}

struct ReaderCase
{
    const char *name;
    const char *file;
    const char *table;
    int rows;
    int row;
    int column;
    const char *text;
};

void PrintTo(const ReaderCase &c, std::ostream *os)
{
    *os << c.name;
}

class JetReaderTest : public ::testing::TestWithParam<ReaderCase>
{
};

TEST_P(JetReaderTest, ReadsTheTextOfTheFile)
{
    const ReaderCase &c = GetParam();
    JetReader reader;
    ASSERT_TRUE(reader.open(legacyFixture(QString::fromUtf8(c.file)))) << reader.errorString().toStdString();
    QList<JetColumn> columns;
    // readTable sets this to the row count the table declares, which is checked against the rows
    // actually delivered.
    qint64 declared = 0;
    QList<QList<JetValue>> rows;
    ASSERT_TRUE(reader.readTable(QString::fromUtf8(c.table), columns, declared, [&](const QList<JetValue> &row) {
        // The callback keeps every row and returns true for each one, so every delivered row is
        // counted.
        rows << row;
        return true;
    }));
    EXPECT_EQ(c.rows, declared);
    ASSERT_EQ(c.rows, rows.size());
    // c.row and c.column count from 0.
    EXPECT_EQ(QString::fromUtf8(c.text), rows.at(c.row).at(c.column).string());
}

INSTANTIATE_TEST_SUITE_P(Files, JetReaderTest,
                         ::testing::Values(ReaderCase{"Rc4EncodedPages", "db-enc.mdb", "Table1", 2, 1, 1, "world"},
                                           ReaderCase{"CompressedUnicodeKanji", "testUnicodeCompV2003.mdb", "Table", 8,
                                                      4, 1, "漢字仮名交じり文"},
                                           ReaderCase{"CompressedUnicodeCyrillic", "testUnicodeCompV2003.mdb", "Table",
                                                      8, 2, 1, "Мир"},
                                           ReaderCase{"MemoWithCrLf", "cy-legacy.mdb", "受理信息", 106, 5, 18,
                                                      "1,2,3,4,5,7,9,12,15,17C卫生许可证复印件\r\n租赁合同原件L"}));

// A value our table cannot hold (here a date past the year 9999) is imported as empty and listed in the report;
// the office says Yes, and the live database is backed up and replaced.
TEST_F(LegacyImportTest, ARefusedValueLandsInTheReportAndYesSwapsTheDatabaseIn)
{
    // One stored double, found by its exact bytes, is patched to 1e7; the report shows it as 日期数值
    // 10000000 and the import leaves it empty.
    const QString old = patchedCopy(QStringLiteral("cy-legacy.mdb"), doubleBytes(40021.604166666664), doubleBytes(1e7));
    const QByteArray liveBefore = readBytes(liveDatabase());
    // Expected in order: the summary, answered Yes, then the completion message.
    prompter.expectMessageContaining(QStringLiteral("不能保存而置空的值：1个"), Prompter::Answer::Yes);
    prompter.expectMessageContaining(QStringLiteral("导入完成。"));
    LegacyImportFlow flow(prompter, clock, m_dataDir.path(), &context->database);
    ASSERT_TRUE(flow.importFile(old, QString(), nullptr));

    const QString summary = prompter.shown().at(0).message.text;
    EXPECT_TRUE(summary.contains(QStringLiteral("发证数据：读出300行，导入300行"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("数据时间范围：2009年1月29日 至 2015年12月23日")));
    // The report's name is built from the test clock's time.
    const QString reportPath = m_dataDir.filePath(QStringLiteral("导入报告-20260305-093000.txt"));
    EXPECT_TRUE(summary.contains(reportPath));
    const QByteArray report = readBytes(reportPath);
    // One tab-separated line per refused value: the table, the licence number with its row, the
    // column, the old value and what was stored.
    EXPECT_TRUE(report.contains(
            QStringLiteral(
                    "\r\n发证数据\t溪餐证字（2009）432931000025号（第25行）\t发证日期\t日期数值 10000000\t空值\r\n")
                    .toUtf8()));
    EXPECT_FALSE(report.contains("\n\n")); // CR LF throughout

    // The connection was reopened on the new database; the old one is in backup/ byte for byte.
    EXPECT_EQ(300, countRows(QStringLiteral("发证数据")));
    // The patched row is the one with that unit name and no issue date.
    EXPECT_EQ(1, countRows(QStringLiteral("发证数据"), QStringLiteral("发证日期 is null and 单位名称=?"),
                           {QStringLiteral("东江街道卫生院食堂")}));
    EXPECT_EQ(DatabaseFileKind::Ours, inspectDatabaseFile(liveDatabase()));
    // The backup holds the bytes that the live file had before the import.
    EXPECT_EQ(liveBefore, readBytes(flow.backupPath()));
    EXPECT_EQ(m_dataDir.filePath(QStringLiteral("backup/2026年3月5日9时30分.mdb")), flow.backupPath());
}

// The report is the only record of the values left empty: when the disk cannot take it whole, it is not claimed as
// written, and no empty file takes its name.
TEST_F(LegacyImportTest, AReportTheDiskCannotTakeIsNoReport)
{
    ImportOutcome outcome;
    // A single refused value gives the report something to write.
    outcome.refused << RefusedValue{QStringLiteral("发证数据"), QStringLiteral("第25行"), QStringLiteral("发证日期"),
                                    QStringLiteral("日期数值 10000000"), QStringLiteral("空值")};
    QString error;
    QString report;
    {
        // The report is written while FullDisk is in scope; the checks below run after that scope
        // ends.
        FullDisk full;
        report = writeImportReport(outcome, SettingsPlan{}, m_dataDir.path(), clock.now(), &error);
    }
    EXPECT_EQ(QString(), report);
    EXPECT_TRUE(error.startsWith(QStringLiteral("无法写入导入报告"))) << error.toStdString();
    // No file starting with the report's name, hidden or not, is left behind.
    EXPECT_TRUE(QDir(m_dataDir.path()).entryList({QStringLiteral("导入报告*")}, QDir::Files | QDir::Hidden).isEmpty());
}

// Equal licence numbers: the newest issue keeps the number in 发证数据, the older row goes to the archive of the
// act the newer row records, and the report says so.
TEST_F(LegacyImportTest, EqualLicenceNumbersKeepTheNewestAndArchiveTheOthers)
{
    const QString number4 = QStringLiteral("溪餐证字（2009）432931000004号");
    const QString number3 = QStringLiteral("溪餐证字（2009）432931000003号");
    // Writing number 3 over the first place where number 4 appears in the file gives two rows with
    // number 3.
    const QString old = patchedCopy(QStringLiteral("cy-legacy.mdb"), utf16(number4), utf16(number3));
    LegacyImport importer(old, m_dataDir.path(), clock.now());
    const ImportOutcome &outcome = importer.build();
    ASSERT_EQ(ImportOutcome::Status::Ready, outcome.status) << outcome.error.toStdString();
    // Of the 300 rows, 299 stay and 1 is moved to the archive.
    EXPECT_EQ(299, outcome.tables.at(0).imported);
    EXPECT_EQ(1, outcome.tables.at(0).movedOut);
    EXPECT_EQ(31, outcome.tables.at(1).imported);
    ASSERT_EQ(1, outcome.duplicates.size());
    EXPECT_EQ(QStringLiteral("发证数据 许可证号“%1”有2行：保留发证日期最新的第3行，第4行（发证日期2012-02-01 "
                             "00:00:00）移入延续备份。")
                      .arg(number3),
              outcome.duplicates.first());
    const QList<QStringList> kept
            = tableRows(outcome.builtDatabase, QStringLiteral("发证数据"), {QStringLiteral("单位名称")});
    // Index 2 is the file's third row, kept as the newest; with the fourth row moved out, index 3
    // holds the row that followed it.
    EXPECT_EQ(QStringLiteral("T:味之源大排档"), kept.at(2).at(0));
    EXPECT_EQ(QStringLiteral("T:味之源果汁吧"), kept.at(3).at(0));
    const QList<QStringList> archived = tableRows(outcome.builtDatabase, QStringLiteral("延续备份"),
                                                  {QStringLiteral("单位名称"), QStringLiteral("许可证号")});
    // The moved row comes last in the archive and keeps its number.
    EXPECT_EQ((QStringList{QStringLiteral("T:鑫源中式快餐"), QStringLiteral("T:") + number3}), archived.last());
}

// An old file without one of the tables (here 发证类别, under another name) keeps the rows a new database of the
// program starts with for it, and says so.
TEST_F(LegacyImportTest, AMissingTableKeepsTheProgramsOwnRows)
{
    // The table's name in the file is changed to another name of the same length, so the import
    // does not find the table.
    const QString old = patchedCopy(QStringLiteral("cy-legacy.mdb"), utf16(QStringLiteral("发证类别")),
                                    utf16(QStringLiteral("发证种类")));
    LegacyImport importer(old, m_dataDir.path(), clock.now());
    const ImportOutcome &outcome = importer.build();
    ASSERT_EQ(ImportOutcome::Status::Ready, outcome.status) << outcome.error.toStdString();
    // Index 8 of outcome.tables is 发证类别.
    EXPECT_TRUE(outcome.tables.at(8).missing);
    EXPECT_EQ(5, outcome.tables.at(8).imported);
    EXPECT_TRUE(outcome.notes.contains(QStringLiteral("旧文件中没有表“发证类别”，新数据库保留程序自带的内容。")));
    EXPECT_EQ((QList<QStringList>{{QStringLiteral("T:新发")},
                                  {QStringLiteral("T:延续")},
                                  {QStringLiteral("T:变更")},
                                  {QStringLiteral("T:补发")},
                                  {QStringLiteral("T:注销")}}),
              tableRows(outcome.builtDatabase, QStringLiteral("发证类别"), {QStringLiteral("发证类别")}));
    // The licences still import in full.
    EXPECT_EQ(300, outcome.tables.at(0).imported);
    // The program's own rows came from a scratch database that is gone again.
    EXPECT_TRUE(
            QDir(m_dataDir.filePath(QStringLiteral("data"))).entryList({QStringLiteral("cy-reference-*")}).isEmpty());
}

struct BadFileCase
{
    const char *name;
    // Makes the unusable file in the given folder, or names one, and returns its path.
    std::function<QString(const QString &folder)> make;
    const char *message;
};

void PrintTo(const BadFileCase &c, std::ostream *os)
{
    *os << c.name;
}

class UnusableFileTest : public LegacyImportTest, public ::testing::WithParamInterface<BadFileCase>
{
};

// An old file that cannot be imported gets a clear message, and the data folder stays exactly as it was.
TEST_P(UnusableFileTest, LeavesTheDataFolderAsItWas)
{
    const BadFileCase &c = GetParam();
    const QString old = c.make(m_dataDir.path());
    // The digest and the listing are taken before the flow runs, so any change to the live file or
    // the folder shows.
    const QByteArray before = fileDigest(liveDatabase());
    const QStringList listing = dataFolderListing();

    prompter.expectMessageContaining(QString::fromUtf8(c.message));
    LegacyImportFlow flow(prompter, clock, m_dataDir.path(), &context->database);
    EXPECT_FALSE(flow.importFile(old, QString(), nullptr));
    // The first message shown must also say that the current data is unchanged.
    EXPECT_TRUE(prompter.shown().at(0).message.text.contains(QStringLiteral("当前数据没有任何改动")));

    EXPECT_EQ(before, fileDigest(liveDatabase()));
    EXPECT_EQ(listing, dataFolderListing());
    // The live connection stays open after the failure, and the count of 用户表 rows checks that it
    // still reads the untouched database.
    EXPECT_TRUE(context->database.isOpen());
    EXPECT_EQ(1, countRows(QStringLiteral("用户表")));
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

INSTANTIATE_TEST_SUITE_P(
        Files, UnusableFileTest,
        ::testing::Values(BadFileCase{"Missing",
                                      [](const QString &folder) { return folder + QStringLiteral("/none.mdb"); },
                                      "文件不存在"},
                          BadFileCase{"NotAnAccessFile",
                                      [](const QString &folder) {
                                          return writeFile(folder + QStringLiteral("/old.mdb"), QByteArray(8192, 'x'));
                                      },
                                      "不是Access数据库文件"},
                          BadFileCase{"TruncatedHalfway",
                                      [](const QString &folder) {
                                          // The first half of a good fixture: it starts like one
                                          // but ends early.
                                          const QByteArray whole
                                                  = readBytes(legacyFixture(QStringLiteral("cy-legacy.mdb")));
                                          return writeFile(folder + QStringLiteral("/old.mdb"),
                                                           whole.left(whole.size() / 2));
                                      },
                                      "文件不完整或已经损坏"},
                          BadFileCase{"AnotherProgramsAccessFile",
                                      [](const QString &) { return legacyFixture(QStringLiteral("db-enc.mdb")); },
                                      "找不到“发证数据”表"}));

struct DeclineCase
{
    const char *name;
    // true cancels in the progress window; false answers No to the summary.
    bool cancelInProgress;
};

void PrintTo(const DeclineCase &c, std::ostream *os)
{
    *os << c.name;
}

class DeclineTest : public LegacyImportTest, public ::testing::WithParamInterface<DeclineCase>
{
};

// Cancelling in the progress window, or No to the summary, changes nothing in the data folder.
TEST_P(DeclineTest, ChangesNothing)
{
    const QByteArray before = fileDigest(liveDatabase());
    const QStringList listing = dataFolderListing();
    QStringList steps;
    LegacyImportFlow flow(prompter, clock, m_dataDir.path(), &context->database);
    if (GetParam().cancelInProgress) {
        // Called for each table as the flow reaches it; the cancel button is clicked when 受理信息
        // comes up.
        flow.setProgressObserver([&](ImportProgressWindow &window, const QString &table) {
            steps << table;
            if (table == QStringLiteral("受理信息"))
                window.cancelButton()->click();
        });
        prompter.expectMessageContaining(QStringLiteral("导入已取消"));
    } else {
        prompter.expectMessageContaining(QStringLiteral("是否用导入的数据替换当前的数据"), Prompter::Answer::No);
    }
    EXPECT_FALSE(flow.importFile(legacyFixture(QStringLiteral("cy-legacy.mdb")), QString(), nullptr));
    // Five tables were reached, the fifth being 受理信息, where the cancel stopped the import.
    if (GetParam().cancelInProgress)
        EXPECT_EQ(5, steps.size()); // stopped before reading 受理信息

    EXPECT_EQ(before, fileDigest(liveDatabase()));
    EXPECT_EQ(listing, dataFolderListing());
    // The live database keeps its empty licence table.
    EXPECT_EQ(0, countRows(QStringLiteral("发证数据")));
}

INSTANTIATE_TEST_SUITE_P(Ways, DeclineTest,
                         ::testing::Values(DeclineCase{"CancelInTheProgressWindow", true},
                                           DeclineCase{"NoToTheSummary", false}));

} // namespace
