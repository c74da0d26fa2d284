#include "store/PostgresEngine.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "store/EngineValues.h"
#include "store/PostgresText.h"

namespace {

// Type ids of the server's built-in types (pg_type.oid), fixed since the first releases.
constexpr Oid kBool = 16;
constexpr Oid kBytes = 17;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kNumeric = 1700;

// The block of rows a long read fetches at a time: large enough that the round trips do not count, small enough
// that memory stays flat.
constexpr int kBlock = 4096;

// The key of the office-wide write lock (pg_advisory_xact_lock): "VSKR".
constexpr qint64 kWriteLock = 0x56534B52;

// The same statement for the server, its values as the extended protocol's parameters.
struct Params
{
    std::vector<QByteArray> storage;
    std::vector<const char *> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;

    explicit Params(const QVariantList &list)
    {
        const size_t n = static_cast<size_t>(list.size());
        storage.resize(n);
        values.resize(n, nullptr);
        lengths.resize(n, 0);
        formats.resize(n, 0);
        types.resize(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const QVariant value = bindableValue(list.at(static_cast<qsizetype>(i)));
            switch (boundKind(value)) {
            case BoundKind::Null:
                continue;
            case BoundKind::Integer:
                storage[i] = QByteArray::number(value.toLongLong());
                types[i] = kInt8;
                break;
            case BoundKind::Real:
                storage[i] = QByteArray::number(value.toDouble(), 'g', 17);
                types[i] = kFloat8;
                break;
            case BoundKind::Bytes:
                storage[i] = value.toByteArray();
                types[i] = kBytes;
                formats[i] = 1;
                break;
            case BoundKind::Text:
                // Of no declared type: the server takes the type the statement needs there, as the embedded
                // engine does.
                storage[i] = value.toString().toUtf8();
                break;
            }
            values[i] = storage[i].constData();
            lengths[i] = static_cast<int>(storage[i].size());
        }
    }
    int count() const { return static_cast<int>(values.size()); }
};

EngineFailure failureOfState(const QByteArray &state)
{
    if (state.startsWith("23"))
        return EngineFailure::Constraint;
    if (state.startsWith("42") && state != "42501")
        return EngineFailure::Refused;
    if (state == "42501" || state == "25006")
        return EngineFailure::ReadOnly;
    if (state == "40001" || state == "40P01" || state == "55P03" || state == "57014")
        return EngineFailure::Busy;
    if (state.startsWith("53"))
        return EngineFailure::Full;
    if (state == "XX001" || state == "XX002")
        return EngineFailure::Damaged;
    if (state.startsWith("08") || state.startsWith("57P"))
        return EngineFailure::Connection;
    return EngineFailure::Other;
}

bool succeeded(const PGresult *result)
{
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_COPY_IN;
}

// One result, owned.
struct Result
{
    PGresult *r = nullptr;
    explicit Result(PGresult *result)
        : r(result)
    {}
    ~Result() { PQclear(r); }
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;
};

qint64 integerOf(const char *text, Oid type)
{
    if (type == kBool)
        return text[0] == 't' ? 1 : 0;
    if (type == kFloat4 || type == kFloat8 || type == kNumeric)
        return static_cast<qint64>(std::strtod(text, nullptr));
    return std::strtoll(text, nullptr, 10);
}

QVariant variantOf(const char *text, int length, Oid type)
{
    switch (type) {
    case kBool:
        return QVariant(qlonglong(text[0] == 't' ? 1 : 0));
    case kInt2:
    case kInt4:
    case kInt8:
        return QVariant(qlonglong(std::strtoll(text, nullptr, 10)));
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QVariant(std::strtod(text, nullptr));
    default:
        return QVariant(QString::fromUtf8(text, length));
    }
}

// Rows read through a cursor, a block at a time; or, for a short read, the one block of a whole result.
class PostgresRows final : public EngineRows
{
public:
    // A whole result.
    explicit PostgresRows(PGresult *whole)
        : m_block(whole)
    {
        m_done = true; // no more blocks to fetch
    }
    // A cursor already declared on conn; `ending` runs when the rows are done with (closing the cursor, ending its
    // transaction, giving the connection back).
    PostgresRows(pg_conn *conn, QByteArray cursor, std::function<void()> ending)
        : m_conn(conn)
        , m_cursor(std::move(cursor))
        , m_ending(std::move(ending))
    {
        fetch();
    }
    ~PostgresRows() override
    {
        PQclear(m_block);
        if (m_ending)
            m_ending();
    }

    bool next() override
    {
        if (!m_block)
            return false;
        if (++m_row < PQntuples(m_block))
            return true;
        if (m_done || PQntuples(m_block) < kBlock) {
            finish();
            return false;
        }
        if (!fetch() || PQntuples(m_block) == 0) {
            finish();
            return false;
        }
        m_row = 0;
        return true;
    }
    int columnCount() const override { return m_block ? PQnfields(m_block) : m_columns; }
    QString columnName(int column) const override
    {
        return m_block ? QString::fromUtf8(PQfname(m_block, column)) : m_names.value(column);
    }
    bool isNull(int column) const override { return !onRow() || PQgetisnull(m_block, m_row, column); }
    QByteArrayView text(int column) const override
    {
        if (!onRow())
            return {};
        return QByteArrayView(PQgetvalue(m_block, m_row, column), PQgetlength(m_block, m_row, column));
    }
    double real(int column) const override
    {
        return isNull(column) ? 0.0 : std::strtod(PQgetvalue(m_block, m_row, column), nullptr);
    }
    qint64 integer(int column) const override
    {
        return isNull(column) ? 0 : integerOf(PQgetvalue(m_block, m_row, column), PQftype(m_block, column));
    }
    QVariant value(int column) const override
    {
        if (isNull(column))
            return {};
        return variantOf(PQgetvalue(m_block, m_row, column), PQgetlength(m_block, m_row, column),
                         PQftype(m_block, column));
    }
    const EngineError &error() const override { return m_error; }

private:
    bool onRow() const { return m_block && m_row >= 0 && m_row < PQntuples(m_block); }

    bool fetch()
    {
        if (m_block && m_names.isEmpty()) {
            m_columns = PQnfields(m_block);
            for (int c = 0; c < m_columns; ++c)
                m_names << QString::fromUtf8(PQfname(m_block, c));
        }
        PQclear(m_block);
        m_block = PQexec(m_conn, QByteArray("fetch forward " + QByteArray::number(kBlock) + " from " + m_cursor));
        if (!succeeded(m_block)) {
            m_error = postgresError(m_conn, m_block);
            PQclear(m_block);
            m_block = nullptr;
            return false;
        }
        m_row = -1;
        return true;
    }

    void finish()
    {
        if (m_block && m_names.isEmpty()) {
            m_columns = PQnfields(m_block);
            for (int c = 0; c < m_columns; ++c)
                m_names << QString::fromUtf8(PQfname(m_block, c));
        }
        PQclear(m_block);
        m_block = nullptr;
        if (m_ending) {
            m_ending();
            m_ending = nullptr;
        }
    }

    PGresult *m_block = nullptr;
    int m_row = -1;
    bool m_done = false;
    pg_conn *m_conn = nullptr;
    QByteArray m_cursor;
    std::function<void()> m_ending;
    EngineError m_error;
    int m_columns = 0;
    QStringList m_names;
};

pg_conn *connect(const QByteArray &conninfo, const QByteArray &password)
{
    std::vector<const char *> keys = {"dbname", "client_encoding", "application_name", "connect_timeout"};
    std::vector<const char *> values = {conninfo.constData(), "UTF8", "veskaro", "10"};
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(password.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    return PQconnectdbParams(keys.data(), values.data(), 1);
}

// The server's notices (an index that exists already) are not for the user; its errors arrive with the results.
void ignoreNotice(void *, const char *) {}

// What every session of the program sets: a lock held by another workstation is waited for as long as the
// embedded engine waits for a busy file; and no statement is compiled to machine code. Compiling pays only in long
// analytical queries, while the program's statements walk an index a page at a time or count; and where a plan's
// cost passes the server's threshold, even the plan read to choose a way of listing (explain) loads the compiler
// into the session, after which its next statements ran a fifth slower over a million licences.
bool prepareSession(pg_conn *conn)
{
    PQsetNoticeProcessor(conn, &ignoreNotice, nullptr);
    Result set(PQexec(conn, "set lock_timeout = 5000; set jit = off"));
    return succeeded(set.r);
}

} // namespace

EngineError postgresError(pg_conn *conn, const pg_result *result)
{
    EngineError error;
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        error.kind = EngineFailure::Connection;
        error.message = QString::fromUtf8(conn ? PQerrorMessage(conn) : "no connection").trimmed();
        return error;
    }
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    error.kind = state ? failureOfState(QByteArray(state)) : EngineFailure::Other;
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    error.message = QString::fromUtf8(primary ? primary : PQerrorMessage(conn)).trimmed();
    if (error.message.isEmpty())
        error.message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return error;
}

PostgresEngine::~PostgresEngine()
{
    close();
}

QString PostgresEngine::serverName(pg_conn *conn)
{
    if (!conn)
        return {};
    QString host = QString::fromUtf8(PQhost(conn));
    if (host.startsWith(QLatin1Char('/')))
        host = QStringLiteral("localhost");
    return QStringLiteral("%1:%2/%3").arg(host, QString::fromUtf8(PQport(conn)), QString::fromUtf8(PQdb(conn)));
}

bool PostgresEngine::open(const QByteArray &conninfo, const QByteArray &password)
{
    close();
    m_error = {};
    m_neededPassword = false;
    m_conninfo = conninfo;
    m_password = password;
    m_conn = connect(conninfo, password);
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        m_neededPassword = m_conn && PQconnectionNeedsPassword(m_conn) && password.isEmpty();
        m_error = {EngineFailure::Connection,
                   QString::fromUtf8(m_conn ? PQerrorMessage(m_conn) : "out of memory").trimmed()};
        PQfinish(m_conn);
        m_conn = nullptr;
        return false;
    }
    m_name = serverName(m_conn);
    m_backendPid = PQbackendPID(m_conn);
    Result listen(PQexec(m_conn, "listen veskaro_data"));
    if (!prepareSession(m_conn) || !succeeded(listen.r)) {
        m_error = postgresError(m_conn, listen.r);
        close();
        return false;
    }
    ++m_openings;
    m_rowChanges = 0;
    m_othersCommits = 0;
    return true;
}

bool PostgresEngine::isOpen() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

void PostgresEngine::close()
{
    for (pg_conn *reader : std::as_const(m_readers))
        PQfinish(reader);
    m_readers.clear();
    PQfinish(m_conn);
    m_conn = nullptr;
}

bool PostgresEngine::execute(const Statement &statement)
{
    if (!m_conn) {
        m_error = {EngineFailure::Connection, QStringLiteral("database not open")};
        return false;
    }
    const QByteArray sql = postgresStatement(statement.sql).toUtf8();
    const Params params(statement.values);
    // Inside a transaction a failed statement must leave the transaction usable, as with the embedded engine: it is
    // run under a savepoint that a failure rolls back to.
    const bool guarded = inTransaction();
    if (guarded) {
        Result mark(PQexec(m_conn, "savepoint veskaro_statement"));
        if (!succeeded(mark.r)) {
            m_error = postgresError(m_conn, mark.r);
            return false;
        }
    }
    Result result(PQexecParams(m_conn, sql.constData(), params.count(), params.types.data(), params.values.data(),
                               params.lengths.data(), params.formats.data(), 0));
    if (!succeeded(result.r)) {
        m_error = postgresError(m_conn, result.r);
        if (guarded)
            PQclear(PQexec(m_conn, "rollback to savepoint veskaro_statement"));
        return false;
    }
    if (guarded)
        PQclear(PQexec(m_conn, "release savepoint veskaro_statement"));
    m_changed = std::strtoll(PQcmdTuples(result.r), nullptr, 10);
    // The operation log is written after nearly every action and shows in no list that is kept.
    if (m_changed > 0 && !statement.sql.contains(QStringLiteral("历史记录")))
        m_rowChanges += static_cast<quint64>(m_changed);
    return true;
}

std::unique_ptr<EngineRows> PostgresEngine::read(const Statement &statement, ReadKind kind)
{
    if (!m_conn) {
        m_error = {EngineFailure::Connection, QStringLiteral("database not open")};
        return nullptr;
    }
    const QByteArray sql = postgresStatement(statement.sql).toUtf8();
    const Params params(statement.values);
    const bool guarded = inTransaction();
    if (kind == ReadKind::Short || guarded) {
        if (kind == ReadKind::Long) {
            // Inside a transaction the cursor lives in it, and sees what it wrote.
            const QByteArray cursor = "veskaro_rows_" + QByteArray::number(++m_cursors);
            Result declared(PQexecParams(m_conn, "declare " + cursor + " no scroll cursor for " + sql, params.count(),
                                         params.types.data(), params.values.data(), params.lengths.data(),
                                         params.formats.data(), 0));
            if (!succeeded(declared.r)) {
                m_error = postgresError(m_conn, declared.r);
                return nullptr;
            }
            pg_conn *conn = m_conn;
            return std::make_unique<PostgresRows>(conn, cursor, [conn, cursor] {
                if (PQtransactionStatus(conn) == PQTRANS_INTRANS)
                    PQclear(PQexec(conn, "close " + cursor));
            });
        }
        if (guarded) {
            Result mark(PQexec(m_conn, "savepoint veskaro_statement"));
            if (!succeeded(mark.r)) {
                m_error = postgresError(m_conn, mark.r);
                return nullptr;
            }
        }
        PGresult *result = PQexecParams(m_conn, sql.constData(), params.count(), params.types.data(),
                                        params.values.data(), params.lengths.data(), params.formats.data(), 0);
        if (!succeeded(result)) {
            m_error = postgresError(m_conn, result);
            PQclear(result);
            if (guarded)
                PQclear(PQexec(m_conn, "rollback to savepoint veskaro_statement"));
            return nullptr;
        }
        if (guarded)
            PQclear(PQexec(m_conn, "release savepoint veskaro_statement"));
        return std::make_unique<PostgresRows>(result);
    }

    // A long read outside a transaction runs on a connection of its own, in a read-only snapshot, so that the
    // program's other statements go on meanwhile.
    pg_conn *reader = takeReader();
    if (!reader)
        return nullptr;
    Result began(PQexec(reader, "begin isolation level repeatable read read only"));
    const QByteArray cursor = "veskaro_rows";
    Result declared(PQexecParams(reader, "declare " + cursor + " no scroll cursor for " + sql, params.count(),
                                 params.types.data(), params.values.data(), params.lengths.data(),
                                 params.formats.data(), 0));
    if (!succeeded(began.r) || !succeeded(declared.r)) {
        m_error = postgresError(reader, succeeded(began.r) ? declared.r : began.r);
        PQclear(PQexec(reader, "rollback"));
        giveBackReader(reader);
        return nullptr;
    }
    return std::make_unique<PostgresRows>(reader, cursor, [this, reader] {
        PQclear(PQexec(reader, "rollback"));
        giveBackReader(reader);
    });
}

pg_conn *PostgresEngine::takeReader()
{
    if (!m_readers.isEmpty())
        return m_readers.takeLast();
    pg_conn *reader = connect(m_conninfo, m_password);
    if (!reader || PQstatus(reader) != CONNECTION_OK || !prepareSession(reader)) {
        m_error = {EngineFailure::Connection,
                   QString::fromUtf8(reader ? PQerrorMessage(reader) : "out of memory").trimmed()};
        PQfinish(reader);
        return nullptr;
    }
    return reader;
}

void PostgresEngine::giveBackReader(pg_conn *reader)
{
    if (PQstatus(reader) == CONNECTION_OK && PQtransactionStatus(reader) == PQTRANS_IDLE && m_conn)
        m_readers.append(reader);
    else
        PQfinish(reader);
}

bool PostgresEngine::begin(bool exclusive)
{
    if (!m_conn) {
        m_error = {EngineFailure::Connection, QStringLiteral("database not open")};
        return false;
    }
    if (inTransaction()) {
        m_error = {EngineFailure::Other, QStringLiteral("a transaction is already open")};
        return false;
    }
    Result began(PQexec(m_conn, "begin"));
    if (!succeeded(began.r)) {
        m_error = postgresError(m_conn, began.r);
        return false;
    }
    if (exclusive) {
        // Every workstation that hands out numbers takes this lock first, so that two never read the same last
        // number; it ends with the transaction.
        Result locked(
                PQexec(m_conn, QByteArray("select pg_advisory_xact_lock(") + QByteArray::number(kWriteLock) + ")"));
        if (!succeeded(locked.r)) {
            m_error = postgresError(m_conn, locked.r);
            PQclear(PQexec(m_conn, "rollback"));
            return false;
        }
    }
    return true;
}

bool PostgresEngine::commit()
{
    if (!m_conn)
        return false;
    Result done(PQexec(m_conn, "commit"));
    if (!succeeded(done.r)) {
        m_error = postgresError(m_conn, done.r);
        return false;
    }
    // A transaction that had failed ends in a rollback, which the server reports as the commit's outcome.
    if (std::strcmp(PQcmdStatus(done.r), "ROLLBACK") == 0) {
        m_error = {EngineFailure::Other, QStringLiteral("the transaction was rolled back")};
        return false;
    }
    return true;
}

bool PostgresEngine::rollback()
{
    if (!m_conn)
        return false;
    Result done(PQexec(m_conn, "rollback"));
    if (!succeeded(done.r)) {
        m_error = postgresError(m_conn, done.r);
        return false;
    }
    return true;
}

bool PostgresEngine::inTransaction() const
{
    if (!m_conn)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

void PostgresEngine::drainNotifications() const
{
    if (!m_conn)
        return;
    // One round trip: the server hands over every notice of a commit that ended before it, so a stamp taken after
    // another workstation's save always differs from one taken before.
    PQclear(PQexec(m_conn, ""));
    PQconsumeInput(m_conn);
    while (PGnotify *note = PQnotifies(m_conn)) {
        // Our own writes are counted as they are made; another workstation's commit arrives as a notification.
        if (note->be_pid != m_backendPid)
            ++m_othersCommits;
        PQfreemem(note);
    }
}

DataStamp PostgresEngine::dataStamp() const
{
    DataStamp stamp;
    stamp.opening = m_openings;
    drainNotifications();
    stamp.fileVersion = m_othersCommits;
    stamp.rowChanges = m_rowChanges;
    if (!isOpen())
        stamp.uncounted = -static_cast<qint64>(++m_othersCommits);
    return stamp;
}

std::optional<PlanShape> PostgresEngine::planOf(const Statement &statement)
{
    auto plan = read({QStringLiteral("explain ") + statement.sql, statement.values});
    if (!plan)
        return std::nullopt;
    PlanShape shape;
    while (plan->next()) {
        const QByteArrayView line = plan->text(0);
        if (line.contains("Sort  (") || line.contains("Sort (") || line.trimmed().startsWith("Sort"))
            shape.sorts = true;
        // An index-only scan reads the index alone ("Index Only Scan" does not hold the words "Index Scan").
        if (line.contains("Seq Scan") || line.contains("Index Scan") || line.contains("Bitmap Heap Scan")
            || line.contains("Tid Scan") || line.contains("Tid Range Scan"))
            shape.readsRows = true;
    }
    if (plan->error().isError()) {
        m_error = plan->error();
        return std::nullopt;
    }
    return shape;
}

bool PostgresEngine::copyIn(const QString &table, const QStringList &columns,
                            const std::function<bool(QByteArray &line)> &nextLine)
{
    const QByteArray sql
            = QStringLiteral("copy %1 (%2) from stdin").arg(table, columns.join(QLatin1Char(','))).toUtf8();
    Result started(PQexec(m_conn, sql.constData()));
    if (PQresultStatus(started.r) != PGRES_COPY_IN) {
        m_error = postgresError(m_conn, started.r);
        return false;
    }
    QByteArray line;
    bool ok = true;
    while (ok && nextLine(line)) {
        if (PQputCopyData(m_conn, line.constData(), static_cast<int>(line.size())) != 1)
            ok = false;
    }
    if (PQputCopyEnd(m_conn, ok ? nullptr : "the copy was stopped") != 1)
        ok = false;
    Result finished(PQgetResult(m_conn));
    while (PGresult *more = PQgetResult(m_conn))
        PQclear(more);
    if (!ok || PQresultStatus(finished.r) != PGRES_COMMAND_OK) {
        m_error = postgresError(m_conn, finished.r);
        return false;
    }
    return true;
}
