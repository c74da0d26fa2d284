#include "store/SqliteEngine.h"

#include <sqlite3.h>

#include <cstring>
#include <vector>

#include "store/EngineValues.h"
#include "store/Schema.h"

namespace {

constexpr int kBusyMilliseconds = 5000;

EngineFailure failureOf(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return EngineFailure::None;
    case SQLITE_CONSTRAINT:
        return EngineFailure::Constraint;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return EngineFailure::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return EngineFailure::ReadOnly;
    case SQLITE_FULL:
        return EngineFailure::Full;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return EngineFailure::Damaged;
    case SQLITE_ERROR:
        return EngineFailure::Refused;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        return EngineFailure::Connection;
    default:
        return EngineFailure::Other;
    }
}

bool bindAll(sqlite3_stmt *statement, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant value = bindableValue(values.at(i));
        int rc = SQLITE_OK;
        switch (boundKind(value)) {
        case BoundKind::Null:
            rc = sqlite3_bind_null(statement, i + 1);
            break;
        case BoundKind::Integer:
            rc = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
            break;
        case BoundKind::Real:
            rc = sqlite3_bind_double(statement, i + 1, value.toDouble());
            break;
        case BoundKind::Bytes: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(statement, i + 1, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case BoundKind::Text: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(statement, i + 1, text.constData(), static_cast<sqlite3_uint64>(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

} // namespace

// Statements prepared once and kept, reset, for the next read or write with the same text: a register's walk runs
// the same few statements hundreds of times, and parsing and planning one costs as much as stepping over a
// thousand rows. A statement is lent to one reader at a time and comes back when the reader is done.
class SqliteEngine::StatementCache
{
public:
    static constexpr int kKept = 24;

    ~StatementCache()
    {
        for (const Idle &idle : m_idle)
            sqlite3_finalize(idle.statement);
    }

    // A kept statement with this text, or null.
    sqlite3_stmt *take(const QByteArray &sql)
    {
        for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
            if (it->sql == sql) {
                sqlite3_stmt *statement = it->statement;
                m_idle.erase(it);
                return statement;
            }
        }
        return nullptr;
    }

    // Takes the statement back, reset and with nothing bound; the one unused longest goes when too many are kept.
    // A plan explained or a pragma is not kept: the engine may compute its answer when it prepares it.
    void give(sqlite3_stmt *statement)
    {
        if (sqlite3_stmt_isexplain(statement) != 0 || qstrnicmp(sqlite3_sql(statement), "pragma", 6) == 0) {
            sqlite3_finalize(statement);
            return;
        }
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 1);
        m_idle.insert(m_idle.begin(), {QByteArray(sqlite3_sql(statement)), statement});
        if (m_idle.size() > kKept) {
            sqlite3_finalize(m_idle.back().statement);
            m_idle.pop_back();
        }
    }

private:
    struct Idle
    {
        QByteArray sql;
        sqlite3_stmt *statement;
    };
    std::vector<Idle> m_idle; // the last given back first
};

namespace {

// A statement on loan from the cache, or one of its own when the cache is gone (the connection closed meanwhile).
class LentStatement
{
public:
    LentStatement(sqlite3_stmt *statement, std::weak_ptr<SqliteEngine::StatementCache> cache)
        : m_statement(statement)
        , m_cache(std::move(cache))
    {}
    ~LentStatement()
    {
        if (const auto cache = m_cache.lock())
            cache->give(m_statement);
        else
            sqlite3_finalize(m_statement);
    }
    LentStatement(const LentStatement &) = delete;
    LentStatement &operator=(const LentStatement &) = delete;

    sqlite3_stmt *get() const { return m_statement; }

private:
    sqlite3_stmt *m_statement;
    std::weak_ptr<SqliteEngine::StatementCache> m_cache;
};

class SqliteRows final : public EngineRows
{
public:
    SqliteRows(sqlite3 *db, sqlite3_stmt *statement, std::weak_ptr<SqliteEngine::StatementCache> cache)
        : m_db(db)
        , m_lent(statement, std::move(cache))
        , m_statement(statement)
    {}

    bool next() override
    {
        if (m_done)
            return false;
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW)
            return true;
        m_done = true;
        m_work = sqlite3_stmt_status(m_statement, SQLITE_STMTSTATUS_VM_STEP, 0);
        if (rc != SQLITE_DONE)
            m_error = SqliteEngine::errorOf(m_db, rc);
        sqlite3_reset(m_statement);
        return false;
    }
    int columnCount() const override { return sqlite3_column_count(m_statement); }
    QString columnName(int column) const override
    {
        return QString::fromUtf8(sqlite3_column_name(m_statement, column));
    }
    bool isNull(int column) const override { return m_done || sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    QByteArrayView text(int column) const override
    {
        if (m_done)
            return {};
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column));
    }
    double real(int column) const override { return m_done ? 0.0 : sqlite3_column_double(m_statement, column); }
    qint64 integer(int column) const override { return m_done ? 0 : sqlite3_column_int64(m_statement, column); }
    QVariant value(int column) const override
    {
        if (m_done)
            return {};
        switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_statement, column));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(text(column)));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                                       sqlite3_column_bytes(m_statement, column)));
        default:
            return {};
        }
    }
    const EngineError &error() const override { return m_error; }
    qint64 work() const override
    {
        return m_done ? m_work : sqlite3_stmt_status(m_statement, SQLITE_STMTSTATUS_VM_STEP, 0);
    }

private:
    sqlite3 *m_db;
    LentStatement m_lent;
    sqlite3_stmt *m_statement;
    bool m_done = false;
    qint64 m_work = 0;
    EngineError m_error;
};

} // namespace

EngineError SqliteEngine::errorOf(sqlite3 *db, int rc)
{
    EngineError error;
    error.kind = failureOf(rc);
    if (error.kind == EngineFailure::None)
        error.kind = EngineFailure::Other;
    const char *message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    error.message = QString::fromUtf8(message);
    // A failed step reports the statement's code, the connection may still hold a generic one.
    if (db && (sqlite3_errcode(db) & 0xff) != (rc & 0xff) && failureOf(sqlite3_errcode(db)) != EngineFailure::None)
        error.kind = failureOf(sqlite3_errcode(db));
    return error;
}

SqliteEngine::SqliteEngine()
    : m_cache(std::make_shared<StatementCache>())
{}

SqliteEngine::~SqliteEngine()
{
    close();
}

bool SqliteEngine::open(const QString &path, Mode mode)
{
    close();
    m_path = path;
    m_error = {};
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE;
        break;
    }
    const QByteArray name = path.toUtf8();
    const int rc = sqlite3_open_v2(name.constData(), &m_db, flags & ~SQLITE_OPEN_EXCLUSIVE, nullptr);
    if (rc != SQLITE_OK) {
        m_error = errorOf(m_db, rc);
        m_error.kind = EngineFailure::Connection;
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_db, kBusyMilliseconds);
    sqlite3_extended_result_codes(m_db, 0);
    plain("PRAGMA foreign_keys=ON");
    // Every row written through the connection passes the update hook, so a kept result can tell that it is stale.
    sqlite3_update_hook(m_db, &SqliteEngine::rowWritten, this);
    ++m_openings;
    m_rowsWritten = 0;
    m_rowChanges = 0;
    return true;
}

void SqliteEngine::close()
{
    if (!m_db)
        return;
    sqlite3_update_hook(m_db, nullptr, nullptr);
    // Statements still lent out are finalized by their readers; the connection closes when the last one goes.
    m_cache = std::make_shared<StatementCache>();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SqliteEngine::rowWritten(void *self, int, const char *, const char *table, long long)
{
    auto *engine = static_cast<SqliteEngine *>(self);
    ++engine->m_rowsWritten;
    // The operation log is written after nearly every action and shows in no list that is kept.
    if (std::strcmp(table, "历史记录") != 0)
        ++engine->m_rowChanges;
}

bool SqliteEngine::fail(int rc)
{
    m_error = errorOf(m_db, rc);
    return false;
}

bool SqliteEngine::plain(const char *sql)
{
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || fail(rc);
}

bool SqliteEngine::execute(const Statement &statement)
{
    if (!m_db) {
        m_error = {EngineFailure::Connection, QStringLiteral("database not open")};
        return false;
    }
    sqlite3_stmt *prepared = prepare(statement.sql);
    if (!prepared)
        return false;
    const LentStatement lent(prepared, m_cache);
    int rc = SQLITE_OK;
    if (!bindAll(prepared, statement.values))
        return fail(sqlite3_errcode(m_db));
    while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        m_error = errorOf(m_db, rc);
        return false;
    }
    return true;
}

sqlite3_stmt *SqliteEngine::prepare(const QString &text)
{
    const QByteArray sql = text.toUtf8();
    if (sqlite3_stmt *kept = m_cache->take(sql))
        return kept;
    sqlite3_stmt *prepared = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, sql.constData(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &prepared, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(prepared);
        fail(rc);
        return nullptr;
    }
    if (!prepared) {
        // Text with no statement in it (a comment, blanks).
        m_error = {EngineFailure::Refused, QStringLiteral("no statement")};
        return nullptr;
    }
    return prepared;
}

qint64 SqliteEngine::changedRows() const
{
    return m_db ? static_cast<qint64>(sqlite3_changes64(m_db)) : 0;
}

std::unique_ptr<EngineRows> SqliteEngine::read(const Statement &statement, ReadKind)
{
    if (!m_db) {
        m_error = {EngineFailure::Connection, QStringLiteral("database not open")};
        return nullptr;
    }
    sqlite3_stmt *prepared = prepare(statement.sql);
    if (!prepared)
        return nullptr;
    auto rows = std::make_unique<SqliteRows>(m_db, prepared, m_cache);
    if (!bindAll(prepared, statement.values)) {
        fail(sqlite3_errcode(m_db));
        return nullptr;
    }
    return rows;
}

bool SqliteEngine::begin(bool exclusive)
{
    if (!m_db) {
        m_error = {EngineFailure::Connection, QStringLiteral("database not open")};
        return false;
    }
    return plain(exclusive ? "BEGIN IMMEDIATE" : "BEGIN");
}

bool SqliteEngine::commit()
{
    return m_db ? plain("COMMIT") : false;
}

bool SqliteEngine::rollback()
{
    return m_db ? plain("ROLLBACK") : false;
}

bool SqliteEngine::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

DataStamp SqliteEngine::dataStamp() const
{
    DataStamp stamp;
    stamp.opening = m_openings;
    if (!m_db) {
        // Without the engine's counts nothing may be kept: no two stamps are equal.
        stamp.rowChanges = ++m_unstamped;
        return stamp;
    }
    stamp.rowChanges = m_rowChanges;
    // The engine counts rows that no hook sees: a table emptied by one "delete from" without a condition.
    stamp.uncounted = static_cast<qint64>(sqlite3_total_changes64(m_db)) - static_cast<qint64>(m_rowsWritten);
    sqlite3_stmt *version = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA data_version", -1, &version, nullptr) == SQLITE_OK
        && sqlite3_step(version) == SQLITE_ROW)
        stamp.fileVersion = sqlite3_column_int64(version, 0);
    sqlite3_finalize(version);
    return stamp;
}

std::optional<PlanShape> SqliteEngine::planOf(const Statement &statement)
{
    auto plan = read({QStringLiteral("explain query plan ") + statement.sql, statement.values});
    if (!plan)
        return std::nullopt;
    PlanShape shape;
    while (plan->next()) {
        const QString detail = QString::fromUtf8(plan->text(3));
        if (detail.contains(QLatin1String("TEMP B-TREE")))
            shape.sorts = true;
        // "SCAN 表", "SEARCH 表 USING INDEX …" and a search by row id read the table's rows; a covering index does
        // not. Subqueries, constant rows and table-valued functions are no table of the program's.
        if ((detail.startsWith(QLatin1String("SCAN ")) || detail.startsWith(QLatin1String("SEARCH ")))
            && !detail.contains(QLatin1String("COVERING INDEX"))
            && tableColumns().contains(detail.section(QLatin1Char(' '), 1, 1)))
            shape.readsRows = true;
    }
    if (plan->error().isError()) {
        m_error = plan->error();
        return std::nullopt;
    }
    return shape;
}
