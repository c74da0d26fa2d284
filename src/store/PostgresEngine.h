#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>

#include "store/Engine.h"

struct pg_conn;

// The office's shared server, reached through libpq. Statements are written in the embedded engine's dialect and
// rewritten for the server (PostgresText); values travel as parameters of the extended protocol, never in the
// statement's text. A long read runs through a server cursor, a block of rows at a time, so that a list of a
// million licences never sits whole in memory.
class PostgresEngine final : public Engine
{
public:
    PostgresEngine() = default;
    ~PostgresEngine() override;
    PostgresEngine(const PostgresEngine &) = delete;
    PostgresEngine &operator=(const PostgresEngine &) = delete;

    // Connects with a libpq connection string (key=value pairs or a URI); the password, when one is needed and
    // none is found in ~/.pgpass or the service file, is handed in. False with lastError() when refused.
    bool open(const QByteArray &conninfo, const QByteArray &password = {});
    // Whether the server asked for a password that was not given (the caller may ask the user and try again).
    bool neededPassword() const { return m_neededPassword; }
    pg_conn *connection() const { return m_conn; }
    // The connection string and the password typed at start (empty when libpq found it), for the server's tools.
    const QByteArray &conninfo() const { return m_conninfo; }
    const QByteArray &password() const { return m_password; }

    bool isOpen() const override;
    void close() override;
    SqlDialect dialect() const override { return SqlDialect::Postgres; }
    QString displayName() const override { return m_name; }
    bool execute(const Statement &statement) override;
    qint64 changedRows() const override { return m_changed; }
    std::unique_ptr<EngineRows> read(const Statement &statement, ReadKind kind = ReadKind::Short) override;
    bool begin(bool exclusive = false) override;
    bool commit() override;
    bool rollback() override;
    bool inTransaction() const override;
    DataStamp dataStamp() const override;
    const EngineError &lastError() const override { return m_error; }
    std::optional<PlanShape> planOf(const Statement &statement) override;

    // Copies rows into a table through COPY FROM STDIN, in its text format; each line is one row.
    bool copyIn(const QString &table, const QStringList &columns,
                const std::function<bool(QByteArray &line)> &nextLine);

    // "host:port/database" of a connection, for messages.
    static QString serverName(pg_conn *conn);

    // A connection of its own for one long read, given back when the read ends.
    pg_conn *takeReader();
    void giveBackReader(pg_conn *reader);

private:
    void drainNotifications() const;

    pg_conn *m_conn = nullptr;
    QByteArray m_conninfo;
    QByteArray m_password;
    QString m_name;
    bool m_neededPassword = false;
    EngineError m_error;
    qint64 m_changed = 0;
    quint64 m_openings = 0;
    quint64 m_rowChanges = 0;
    mutable qint64 m_othersCommits = 0;
    int m_backendPid = 0;
    QList<pg_conn *> m_readers; // idle connections for long reads
    int m_cursors = 0;
};

// The engine's error of a failed result or connection.
EngineError postgresError(pg_conn *conn, const struct pg_result *result);
