#pragma once

#include <memory>

#include "store/Engine.h"

struct sqlite3;
struct sqlite3_stmt;

// The embedded engine: one database file, reached through the SQLite C API.
class SqliteEngine final : public Engine
{
public:
    enum class Mode { ReadWrite, ReadOnly, Create };

    SqliteEngine();
    ~SqliteEngine() override;
    SqliteEngine(const SqliteEngine &) = delete;
    SqliteEngine &operator=(const SqliteEngine &) = delete;

    // Opens the file; a busy file is waited for up to five seconds a statement.
    bool open(const QString &path, Mode mode = Mode::ReadWrite);
    const QString &path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }

    bool isOpen() const override { return m_db != nullptr; }
    void close() override;
    SqlDialect dialect() const override { return SqlDialect::Sqlite; }
    QString displayName() const override { return m_path; }
    bool execute(const Statement &statement) override;
    qint64 changedRows() const override;
    std::unique_ptr<EngineRows> read(const Statement &statement, ReadKind kind = ReadKind::Short) override;
    bool begin(bool exclusive = false) override;
    bool commit() override;
    bool rollback() override;
    bool inTransaction() const override;
    DataStamp dataStamp() const override;
    const EngineError &lastError() const override { return m_error; }
    std::optional<PlanShape> planOf(const Statement &statement) override;

    // The engine's error of the connection as an EngineError.
    static EngineError errorOf(sqlite3 *db, int rc);

    class StatementCache;

private:
    // The statement for the text, kept from an earlier use or prepared now; null (and lastError) when refused.
    sqlite3_stmt *prepare(const QString &text);
    static void rowWritten(void *self, int operation, const char *database, const char *table, long long rowid);
    bool fail(int rc);
    bool plain(const char *sql);

    sqlite3 *m_db = nullptr;
    std::shared_ptr<StatementCache> m_cache;
    QString m_path;
    EngineError m_error;
    quint64 m_openings = 0;
    quint64 m_rowsWritten = 0; // every row the update hook saw
    quint64 m_rowChanges = 0;  // the same, less the operation log's
    mutable quint64 m_unstamped = 0;
};
