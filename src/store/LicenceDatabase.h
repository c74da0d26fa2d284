#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>

class Prompter;
struct sqlite3;

// Where the data stands. Two equal stamps mean that no row of any table but the operation log was written in
// between, through this connection or any other; a reader that keeps results between reads (the register's pages,
// the long lists) compares them to know that what it kept is still true.
struct DataStamp
{
    quint64 opening = 0;    // which opening of the connection
    qint64 fileVersion = 0; // the engine's data_version: moves when another connection commits
    quint64 rowChanges = 0; // rows written through this connection, the log's excepted
    qint64 uncounted = 0;   // changes the row count could not see (a table emptied at once)
    bool operator==(const DataStamp &) const = default;
};

// What a write reports: whether the engine carried it out, and the engine's message when it did not.
struct StoreResult
{
    bool ok = false;
    QString message;

    static StoreResult success() { return {true, {}}; }
    static StoreResult failure(const QString &message) { return {false, message}; }
    explicit operator bool() const { return ok; }
};

// The one shared connection to the office's database. Statements carry their values as bound parameters,
// never pasted into the SQL text.
class LicenceDatabase
{
public:
    explicit LicenceDatabase(Prompter *prompter = nullptr);
    ~LicenceDatabase();
    LicenceDatabase(const LicenceDatabase &) = delete;
    LicenceDatabase &operator=(const LicenceDatabase &) = delete;

    // Connects to an existing database file of the program. Schema checks happen before this (DatabaseFile).
    bool openDatabase(const QString &path);
    void closeDatabase();
    bool isOpen() const;
    const QString &path() const { return m_path; }

    // 1 when the engine carried the statement out, 0 otherwise; no message.
    int executeStatement(const QString &sql, const QVariantList &values = {});
    // The same, with the engine's message on failure.
    StoreResult write(const QString &sql, const QVariantList &values = {});
    // The rows the last successful insert, update or delete wrote (their triggers' rows not counted).
    qint64 changedRows() const;
    // A failed begin, commit or rollback leaves the engine's message in lastError(). Multi-statement writes use
    // Transaction rather than these.
    bool beginTransaction();
    bool commitTransaction();
    bool rollbackTransaction();

    QSqlDatabase connection() const;
    Prompter *prompter() const { return m_prompter; }
    const QString &lastError() const { return m_lastError; }
    // The engine's own report of the last failed statement: its message and its result code.
    const QSqlError &lastSqlError() const { return m_lastSqlError; }

    // Where the data stands now; see DataStamp.
    DataStamp dataStamp() const;

    // How a value is handed to the engine: date-times as 19-character text, booleans as 0/1, a null text as an
    // empty text, half a surrogate pair as U+FFFD; an invalid QVariant binds NULL.
    static QVariant bindable(const QVariant &value);

private:
    friend class Recordset;
    friend class ForwardCursor;
    bool transactionStep(bool (QSqlDatabase::*step)());
    static void rowWritten(void *self, int operation, const char *database, const char *table, long long rowid);
    void setLastError(const QString &error)
    {
        m_lastError = error;
        m_lastSqlError = QSqlError();
    }
    void setLastError(const QSqlError &error)
    {
        m_lastError = error.text();
        m_lastSqlError = error;
    }

    Prompter *m_prompter;
    QString m_connectionName;
    QString m_path;
    QString m_lastError;
    QSqlError m_lastSqlError;
    sqlite3 *m_handle = nullptr;
    quint64 m_openings = 0;
    quint64 m_rowsWritten = 0; // every row the update hook saw
    quint64 m_rowChanges = 0;  // the same, less the operation log's
    mutable quint64 m_unstamped = 0;
};
