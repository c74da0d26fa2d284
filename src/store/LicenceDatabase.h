#pragma once

#include <QString>
#include <QVariantList>

#include <memory>

#include "store/Engine.h"

class Prompter;

// What a write reports: whether the engine carried it out, and the engine's message when it did not.
struct StoreResult
{
    bool ok = false;
    QString message;

    static StoreResult success() { return {true, {}}; }
    static StoreResult failure(const QString &message) { return {false, message}; }
    explicit operator bool() const { return ok; }
};

// The one shared connection to the office's database: a file of the embedded engine, or the office's server.
// Statements carry their values as bound parameters, never pasted into the SQL text.
class LicenceDatabase
{
public:
    explicit LicenceDatabase(Prompter *prompter = nullptr);
    ~LicenceDatabase();
    LicenceDatabase(const LicenceDatabase &) = delete;
    LicenceDatabase &operator=(const LicenceDatabase &) = delete;

    // Connects to an existing database file of the program. Schema checks happen before this (DatabaseFile).
    bool openDatabase(const QString &path);
    // Works on an engine already connected (the office's server).
    void openEngine(std::unique_ptr<Engine> engine);
    void closeDatabase();
    bool isOpen() const;
    // The database file; empty when the data lives on a server.
    const QString &path() const { return m_path; }
    // Where the data lives, for the user: the file's path or the server's name.
    QString displayName() const;
    SqlDialect dialect() const;
    bool onServer() const { return dialect() == SqlDialect::Postgres; }

    // 1 when the engine carried the statement out, 0 otherwise; no message.
    int executeStatement(const QString &sql, const QVariantList &values = {});
    // The same, with the engine's message on failure.
    StoreResult write(const QString &sql, const QVariantList &values = {});
    // The rows the last successful insert, update or delete wrote (their triggers' rows not counted).
    qint64 changedRows() const;
    // Starts a statement that returns rows; null (with lastError()) when the engine refused it.
    std::unique_ptr<EngineRows> read(const Statement &statement, ReadKind kind = ReadKind::Short);
    // A table of the texts of one bound value (a JSON array of texts), with the columns value and key (the place in
    // the array), under the alias given.
    QString boundListTable(const QString &alias) const;
    // How the engine means to carry the statement out (see Engine::planOf); null when it cannot tell.
    std::optional<PlanShape> planOf(const Statement &statement);
    // A failed begin, commit or rollback leaves the engine's message in lastError(). Multi-statement writes use
    // Transaction rather than these.
    bool beginTransaction(bool exclusive = false);
    bool commitTransaction();
    bool rollbackTransaction();
    bool inTransaction() const;

    Prompter *prompter() const { return m_prompter; }
    const QString &lastError() const { return m_lastError.message; }
    // The engine's report of the last failure: its kind and message.
    const EngineError &lastFailure() const { return m_lastError; }
    void setLastError(const QString &message) { m_lastError = {EngineFailure::Other, message}; }
    void setLastError(const EngineError &error) { m_lastError = error; }

    // Where the data stands now; see DataStamp.
    DataStamp dataStamp() const;

    // How a value is handed to the engine (see bindableValue).
    static QVariant bindable(const QVariant &value);

    Engine *engine() const { return m_engine.get(); }

private:
    bool record(bool ok);

    Prompter *m_prompter;
    QString m_path;
    EngineError m_lastError;
    std::unique_ptr<Engine> m_engine;
    mutable quint64 m_unstamped = 0;
    quint64 m_openings = 0;
};
