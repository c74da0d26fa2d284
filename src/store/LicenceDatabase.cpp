/*
 * Holds at most one engine at a time and passes each statement, read, plan and transaction through
 * it. A closed database becomes a Connection failure, and the engine's failure is copied into
 * m_lastError, so callers read it after a false or null result. openDatabase and openEngine both
 * close what was open and count the opening, and dataStamp folds that count into its stamps.
 */
#include "store/LicenceDatabase.h"

#include "store/EngineValues.h"
#include "store/SqliteEngine.h"

LicenceDatabase::LicenceDatabase(Prompter *prompter)
    : m_prompter(prompter)
{}

LicenceDatabase::~LicenceDatabase()
{
    closeDatabase();
}

bool LicenceDatabase::openDatabase(const QString &path)
{
    // Closing first means a failed open leaves the database closed. The path of the attempt is
    // kept, so displayName still shows it.
    closeDatabase();
    m_path = path;
    auto engine = std::make_unique<SqliteEngine>();
    if (!engine->open(path)) {
        m_lastError = engine->lastError();
        return false;
    }
    m_engine = std::move(engine);
    ++m_openings;
    return true;
}

void LicenceDatabase::openEngine(std::unique_ptr<Engine> engine)
{
    closeDatabase();
    m_path.clear();
    m_engine = std::move(engine);
    ++m_openings;
}

void LicenceDatabase::closeDatabase()
{
    if (m_engine)
        m_engine->close();
    m_engine.reset();
}

bool LicenceDatabase::isOpen() const
{
    return m_engine && m_engine->isOpen();
}

QString LicenceDatabase::displayName() const
{
    return m_engine ? m_engine->displayName() : m_path;
}

SqlDialect LicenceDatabase::dialect() const
{
    return m_engine ? m_engine->dialect() : SqlDialect::Sqlite;
}

DataStamp LicenceDatabase::dataStamp() const
{
    if (!isOpen()) {
        // Without the engine's counts nothing may be kept: no two stamps are equal.
        DataStamp stamp;
        // The counter is never reset, so stamps taken while closed get rowChanges 1, 2, 3, and so
        // on, and no two are equal.
        stamp.rowChanges = ++m_unstamped;
        return stamp;
    }
    DataStamp stamp = m_engine->dataStamp();
    // A stamp of one opening never equals one of another, whichever engine was open.
    stamp.opening = m_openings * 1000003 + stamp.opening;
    return stamp;
}

QVariant LicenceDatabase::bindable(const QVariant &value)
{
    return bindableValue(value);
}

bool LicenceDatabase::record(bool ok)
{
    // Only a failure overwrites lastError; a success leaves the previous message. m_engine must be
    // set, and each caller checks isOpen() before calling this.
    if (!ok)
        m_lastError = m_engine->lastError();
    return ok;
}

int LicenceDatabase::executeStatement(const QString &sql, const QVariantList &values)
{
    if (!isOpen()) {
        m_lastError = {EngineFailure::Connection, QStringLiteral("database not open")};
        return 0;
    }
    return record(m_engine->execute({sql, values})) ? 1 : 0;
}

StoreResult LicenceDatabase::write(const QString &sql, const QVariantList &values)
{
    return executeStatement(sql, values) == 1 ? StoreResult::success() : StoreResult::failure(lastError());
}

qint64 LicenceDatabase::changedRows() const
{
    return isOpen() ? m_engine->changedRows() : 0;
}

std::unique_ptr<EngineRows> LicenceDatabase::read(const Statement &statement, ReadKind kind)
{
    if (!isOpen()) {
        m_lastError = {EngineFailure::Connection, QStringLiteral("database not open")};
        return nullptr;
    }
    auto rows = m_engine->read(statement, kind);
    if (!rows)
        m_lastError = m_engine->lastError();
    return rows;
}

QString LicenceDatabase::boundListTable(const QString &alias) const
{
    // On the server the JSON array is cast and expanded with its ordinality, which counts from 1,
    // as key. SQLite's json_each gives value and key, with key the array index counting from 0.
    if (dialect() == SqlDialect::Postgres)
        return QStringLiteral("json_array_elements_text(cast(? as json)) with ordinality as %1(value, key)").arg(alias);
    return QStringLiteral("json_each(?) as %1").arg(alias);
}

std::optional<PlanShape> LicenceDatabase::planOf(const Statement &statement)
{
    if (!isOpen()) {
        m_lastError = {EngineFailure::Connection, QStringLiteral("database not open")};
        return std::nullopt;
    }
    const std::optional<PlanShape> plan = m_engine->planOf(statement);
    if (!plan)
        m_lastError = m_engine->lastError();
    return plan;
}

bool LicenceDatabase::beginTransaction(bool exclusive)
{
    if (!isOpen()) {
        m_lastError = {EngineFailure::Connection, QStringLiteral("database not open")};
        return false;
    }
    return record(m_engine->begin(exclusive));
}

bool LicenceDatabase::commitTransaction()
{
    // A closed database gives false here without setting lastError, unlike beginTransaction.
    return isOpen() && record(m_engine->commit());
}

bool LicenceDatabase::rollbackTransaction()
{
    return isOpen() && record(m_engine->rollback());
}

bool LicenceDatabase::inTransaction() const
{
    return isOpen() && m_engine->inTransaction();
}
