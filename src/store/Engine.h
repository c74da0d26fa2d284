#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

// The one place where the program meets a database engine. Everything above it speaks in statements with bound
// values, rows read forward, transactions and a change stamp; what differs between the embedded single-file engine
// and the office's shared server lives behind this interface.

// A statement with its bound values: every value reaches the engine as a parameter, never as SQL text.
struct Statement
{
    QString sql;
    QVariantList values;
};

// Where the data stands. Two equal stamps mean that no row of any table but the operation log was written in
// between, through this connection or any other; a reader that keeps results between reads (the register's pages,
// the long lists) compares them to know that what it kept is still true.
struct DataStamp
{
    quint64 opening = 0;    // which opening of the connection
    qint64 fileVersion = 0; // the engine's count of commits by other connections
    quint64 rowChanges = 0; // rows written through this connection, the log's excepted
    qint64 uncounted = 0;   // changes the row count could not see (a table emptied at once)
    bool operator==(const DataStamp &) const = default;
};

// Why the engine refused a statement, as far as the program acts on it.
enum class EngineFailure {
    None,
    Refused,    // the statement itself: syntax, unknown table or column
    Constraint, // a unique, check or not-null rule
    Busy,       // another workstation holds a lock longer than the wait
    ReadOnly,   // the file or the server refuses writes
    Full,       // the disk or the server's storage is full
    Damaged,    // the file or the server's data is damaged
    Connection, // the connection to the server is lost or was never made
    Other,
};

struct EngineError
{
    EngineFailure kind = EngineFailure::None;
    QString message; // the engine's own words
    bool isError() const { return kind != EngineFailure::None; }
};

// The rows of one statement, read forward once. Values are valid until the next call of next().
class EngineRows
{
public:
    virtual ~EngineRows() = default;
    // Moves to the next row (the first, on the first call); false at the end, or on an error (error() set).
    virtual bool next() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    // The value as the engine's UTF-8 text (numbers as their text).
    virtual QByteArrayView text(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    // The value as a QVariant: qlonglong, double, QString, or a null QVariant.
    virtual QVariant value(int column) const = 0;
    virtual const EngineError &error() const = 0;
    // How much work the engine has done for the rows so far, in its own units; 0 when it cannot tell.
    virtual qint64 work() const { return 0; }
};

// How a read will be used: a few rows read at once (a page, a count), or a long list read a block at a time
// (an export, a whole-table walk), which the engine must not hold in memory whole.
enum class ReadKind { Short, Long };

// What a caller learns of the engine's plan for a statement.
struct PlanShape
{
    // To give the rows in the statement's order the engine sorts them, rather than walking an index in that order.
    bool sorts = false;
    // The engine reads rows of a table, not only entries of its indexes.
    bool readsRows = false;
};

// What differs in the text of statements.
enum class SqlDialect { Sqlite, Postgres };

class Engine
{
public:
    virtual ~Engine() = default;

    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    virtual SqlDialect dialect() const = 0;
    // What the user is told the data lives in: a file's path, or "服务器 host:port/db".
    virtual QString displayName() const = 0;

    // Runs a statement that returns no rows.
    virtual bool execute(const Statement &statement) = 0;
    // The rows the last successful insert, update or delete wrote (their triggers' rows not counted).
    virtual qint64 changedRows() const = 0;
    // Starts a statement that returns rows; null with lastError() when the engine refuses it.
    virtual std::unique_ptr<EngineRows> read(const Statement &statement, ReadKind kind = ReadKind::Short) = 0;

    // A write transaction. `exclusive` takes the office-wide write lock at once (numbers handed out inside it are
    // never handed out twice); otherwise it is taken at the first write.
    virtual bool begin(bool exclusive = false) = 0;
    virtual bool commit() = 0;
    virtual bool rollback() = 0;
    virtual bool inTransaction() const = 0;

    virtual DataStamp dataStamp() const = 0;
    virtual const EngineError &lastError() const = 0;

    // How the engine means to carry the statement out, as far as a caller chooses its own way by it. Null when it
    // cannot tell.
    virtual std::optional<PlanShape> planOf(const Statement &statement) = 0;
};
