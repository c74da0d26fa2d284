/*
 * Gives each database test a temporary data directory, a database opened through
 * openOfficeDatabase and a logged-in operator. When a test server is enabled, SetUp creates a
 * fresh server database and points the settings file at it before the context is made; otherwise
 * the file database in the data directory is used. The seeded rows of basic information, the
 * operator and the print scheme are loaded into AppState just as the program loads them. Helpers
 * insert licences, count rows, list log texts and read the settings file; TearDown verifies the
 * scripted messages, and the destructor closes the context before dropping the server database.
 */
#include "support/DataTest.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "context/Startup.h"
#include "platform/Gbk.h"
#include "store/Operators.h"
#include "store/Recordset.h"
#include "store/Schema.h"
#include "store/Transaction.h"
#include "support/TestServer.h"

// prompter refers to the object m_prompter owns, so it stays valid as long as the fixture.
DataTest::DataTest(std::unique_ptr<ScriptedMessages> prompter)
    : m_prompter(std::move(prompter))
    , prompter(*m_prompter)
{}

QString DataTest::programDir()
{
    return QStringLiteral(VESKARO_PROGRAM_DIR);
}

QString DataTest::fixturePath(const QString &relative)
{
    return QStringLiteral(VESKARO_FIXTURES_DIR "/") + relative;
}

// Opens the file on a connection of its own name. The inner block ends the QSqlDatabase and
// QSqlQuery before removeDatabase, which needs them gone. It adds a column and sets user_version
// one above kSchemaVersion.
void DataTest::makeNewerSchema(const QString &path)
{
    const QString connection = QStringLiteral("newer-schema");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("alter table 发证数据 add column 经营场所编码 TEXT")));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion + 1)));
    }
    QSqlDatabase::removeDatabase(connection);
}

// Each call builds a new context on the same data directory, prompter, clock, shell and office, so
// a reopened context sees the same files.
std::unique_ptr<AppContext> DataTest::makeContext()
{
    AppPaths paths;
    paths.programDir = programDir();
    paths.dataDir = m_dataDir.path();
    return std::make_unique<AppContext>(paths, prompter, clock, shell, office);
}

DataTest::~DataTest()
{
    // The context is closed first, so nothing holds a connection when the server database is
    // dropped.
    context.reset();
    testServer::dropDatabase(m_serverDatabase);
}

void DataTest::SetUp()
{
    ASSERT_TRUE(m_dataDir.isValid());
    if (testServer::enabled()) {
        m_serverDatabase = testServer::createDatabase();
        // The settings file must point at the server before makeContext, since openOfficeDatabase
        // decides where to connect from it.
        testServer::pointSettingsAt(m_dataDir.filePath(QStringLiteral("cyfw.ini")), m_serverDatabase);
    }
    context = makeContext();
    ASSERT_TRUE(openOfficeDatabase(*context));
    ASSERT_EQ(1, context->database.executeStatement(
                         QStringLiteral("insert into [基础信息](地区简称,行政区域代码,发证机关) values (?,?,?)"),
                         {QStringLiteral("某"), QStringLiteral("123456"), QStringLiteral("某县食品药品监督管理局")}));
    // The digest set below must be that of this same password for the logged-in state to match the
    // stored operator.
    ASSERT_EQ(1, addOperator(context->database, QStringLiteral("张三"), QStringLiteral("123456")));
    AppState &state = context->state;
    state.operatorName = QStringLiteral("张三");
    state.operatorPasswordDigest = passwordDigest(QStringLiteral("123456"));
    loadBasicInfo(*context);
    loadTermSettings(*context);
    state.printSchemeName = QStringLiteral("方案一");
    loadPrintSchemeRow(context->database, state.printSchemeName, state.currentPrintScheme);
}

void DataTest::TearDown()
{
    prompter.verify();
}

void DataTest::insertLicence(const LicenceRecord &licence, const QString &table)
{
    // The fifteen placeholders must match the columns of licenceColumnList and the values of
    // licence.values().
    const QString sql = QStringLiteral("insert into %1(%2) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                                .arg(table, licenceColumnList());
    ASSERT_EQ(1, context->database.executeStatement(sql, licence.values()))
            << context->database.lastError().toStdString();
}

void DataTest::insertLicences(int count, int first)
{
    Transaction transaction(context->database);
    ASSERT_TRUE(transaction.begun());
    // One transaction for all rows. With i = 7 the licence number ends in "123456000007号" and the
    // acceptance number is "20250007".
    for (int i = first; i < first + count; ++i) {
        LicenceRecord l = testLicence(QStringLiteral("单位%1").arg(i),
                                      QStringLiteral("某餐证字（2025）123456%1号").arg(i, 6, 10, QLatin1Char('0')));
        l.acceptanceNumber = QStringLiteral("2025%1").arg(i, 4, 10, QLatin1Char('0'));
        insertLicence(l);
    }
    ASSERT_TRUE(transaction.commit());
}

int DataTest::countRows(const QString &table, const QString &where, const QVariantList &values)
{
    Recordset rs(context->database);
    // The where text is appended as given, and its placeholders are filled from values.
    rs.openQuery(QStringLiteral("select count(*) as n from ") + table
                         + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where),
                 values);
    return static_cast<int>(rs.readInteger(QStringLiteral("n")));
}

QStringList DataTest::logTexts()
{
    QStringList texts;
    Recordset rs(context->database);
    rs.openQuery(QStringLiteral("select 行为记录 from 历史记录 order by rowid"));
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        texts << rs.readText(QStringLiteral("行为记录"));
    return texts;
}

// Returns an empty string when the file is missing, and otherwise decodes the whole file as GBK.
QString DataTest::settingsText() const
{
    QFile file(context->paths.settingsFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return gbk::decode(file.readAll());
}
