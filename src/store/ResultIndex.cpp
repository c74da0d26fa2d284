#include "store/ResultIndex.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Runs a prepared statement with its values; on failure the engine's message goes to error.
bool run(QSqlQuery &query, const QVariantList &values, QString *error)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, LicenceDatabase::bindable(values.at(i)));
    if (query.exec())
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

// How many steps of its program the engine took for the statement's last run.
qint64 engineSteps(const QSqlQuery &query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return 0;
    auto *statement = *static_cast<sqlite3_stmt *const *>(handle.constData());
    return statement ? sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 1) : 0;
}

// The engine's steps a stretch may take to skip: a few milliseconds where every row skipped is read from the table
// and searched (a name that one licence in seventy has). A page turn never skips more.
constexpr qint64 kStretchWork = 40000;

// After the last row: true when the statement simply had no more, false with the engine's message when it failed.
bool endedCleanly(const QSqlQuery &query, QString *error)
{
    if (!query.lastError().isValid())
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

bool prepare(QSqlQuery &query, const QString &sql, QString *error)
{
    query.setForwardOnly(true);
    if (query.prepare(sql))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

} // namespace

Statement RowQuery::selectStatement() const
{
    QString sql = QStringLiteral("select ") + columns + QStringLiteral(" from ") + table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" where ") + condition;
    if (!orderColumn.isEmpty())
        sql += QStringLiteral(" order by ") + orderColumn + QStringLiteral(" asc");
    return {sql, values};
}

void ResultIndex::clear()
{
    m_query = {};
    m_built = false;
    m_sorted = false;
    m_count = 0;
    m_anchors.clear();
    m_anchors.shrink_to_fit();
    m_rowIds.clear();
    m_rowIds.shrink_to_fit();
    m_stamp = {};
}

bool ResultIndex::isCurrent(const LicenceDatabase &database) const
{
    return m_built && m_stamp == database.dataStamp();
}

QString ResultIndex::keyColumns() const
{
    if (m_query.orderColumn.isEmpty())
        return QStringLiteral("null, rowid");
    return m_query.orderColumn + QStringLiteral(", rowid");
}

QString ResultIndex::orderText() const
{
    if (m_query.orderColumn.isEmpty())
        return QStringLiteral("rowid");
    // Every index ends in the row id, so the engine gives this order from an index on the column alone.
    return m_query.uniqueOrder ? m_query.orderColumn : m_query.orderColumn + QStringLiteral(", rowid");
}

QString ResultIndex::whereText(const Position *from, bool after, const Position *last) const
{
    QStringList terms;
    if (!m_query.condition.isEmpty())
        terms << QLatin1Char('(') + m_query.condition + QLatin1Char(')');
    const QString &k = m_query.orderColumn;
    if (from) {
        const QString sign = after ? QStringLiteral(">") : QStringLiteral(">=");
        if (k.isEmpty())
            terms << QStringLiteral("rowid ") + sign + QStringLiteral(" ?");
        else if (m_query.uniqueOrder)
            terms << k + QLatin1Char(' ') + sign + QStringLiteral(" ?");
        else if (from->key.isNull())
            // Rows without a value come first in the order, and a comparison with no value is never true.
            terms << QStringLiteral("(%1 is not null or rowid %2 ?)").arg(k, sign);
        else
            terms << QStringLiteral("(%1, rowid) %2 (?, ?)").arg(k, sign);
    }
    if (last) {
        if (k.isEmpty())
            terms << QStringLiteral("rowid <= ?");
        else if (m_query.uniqueOrder)
            terms << k + QStringLiteral(" <= ?");
        else if (last->key.isNull())
            terms << QStringLiteral("(%1 is null and rowid <= ?)").arg(k);
        else
            terms << QStringLiteral("(%1 is null or (%1, rowid) <= (?, ?))").arg(k);
    }
    return terms.isEmpty() ? QString() : QStringLiteral(" where ") + terms.join(QStringLiteral(" and "));
}

QVariantList ResultIndex::whereValues(const Position *from, const Position *last) const
{
    QVariantList values = m_query.values;
    for (const Position *p : {from, last}) {
        if (!p)
            continue;
        if (m_query.orderColumn.isEmpty())
            values << p->rowId;
        else if (m_query.uniqueOrder)
            values << p->key;
        else if (p->key.isNull())
            values << p->rowId;
        else
            values << p->key << p->rowId;
    }
    return values;
}

bool ResultIndex::build(LicenceDatabase &database, const RowQuery &query, QString *error)
{
    clear();
    m_query = query;
    m_stamp = database.dataStamp();
    if (!database.isOpen()) {
        if (error)
            *error = QStringLiteral("数据库未打开");
        return false;
    }

    // The engine's plan for reading a page from a key decides how the positions are kept.
    m_sorted = m_query.keepRowIds;
    const Position probe{QStringLiteral(""), 0};
    QSqlQuery plan(database.connection());
    if (!m_sorted) {
        if (!prepare(plan,
                     QStringLiteral("explain query plan select rowid from ") + m_query.table + whereText(&probe, false)
                             + QStringLiteral(" order by ") + orderText() + QStringLiteral(" limit 1 offset 1"),
                     error))
            return false;
        if (!run(plan, whereValues(&probe), error))
            return false;
        while (plan.next()) {
            if (plan.value(3).toString().contains(QLatin1String("TEMP B-TREE")))
                m_sorted = true;
        }
        plan.finish();
    }

    const bool built = m_sorted ? buildSorted(database, error) : buildByKey(database, error);
    if (!built) {
        const RowQuery kept = m_query;
        clear();
        m_query = kept;
        return false;
    }
    m_built = true;
    return true;
}

bool ResultIndex::buildSorted(LicenceDatabase &database, QString *error)
{
    QSqlQuery ids(database.connection());
    if (!prepare(ids,
                 QStringLiteral("select rowid from ") + m_query.table + whereText(nullptr, false)
                         + QStringLiteral(" order by ") + orderText(),
                 error)
        || !run(ids, m_query.values, error))
        return false;
    while (ids.next())
        m_rowIds.push_back(ids.value(0).toLongLong());
    if (!endedCleanly(ids, error))
        return false;
    m_count = static_cast<int>(m_rowIds.size());
    return true;
}

bool ResultIndex::buildByKey(LicenceDatabase &database, QString *error)
{
    const QString head = QStringLiteral("select ") + keyColumns() + QStringLiteral(" from ") + m_query.table;
    const QString order = QStringLiteral(" order by ") + orderText();
    const auto readPosition = [](QSqlQuery &q) {
        return Position{q.value(0), q.value(1).toLongLong()};
    };

    QSqlQuery first(database.connection());
    if (!prepare(first, head + whereText(nullptr, false) + order + QStringLiteral(" limit 1"), error)
        || !run(first, m_query.values, error))
        return false;
    if (!first.next())
        return endedCleanly(first, error);
    m_anchors.push_back({0, readPosition(first)});
    first.finish();

    // Each step skips the rows of one stretch, as a count passes over them, and keeps the key it lands on. The
    // engine's count of its own steps tells how far apart the rows lay, and so how long the next stretch may be.
    // The statement differs only for an order value that is missing.
    QSqlQuery step(database.connection());
    bool stepForNull = false;
    bool prepared = false;
    int stretch = kShortestStretch;
    for (;;) {
        const Position &last = m_anchors.back().at;
        const bool forNull = last.key.isNull() && !m_query.orderColumn.isEmpty();
        if (!prepared || forNull != stepForNull) {
            if (!prepare(step, head + whereText(&last, true) + order + QStringLiteral(" limit 1 offset ?"), error))
                return false;
            prepared = true;
            stepForNull = forNull;
        }
        QVariantList values = whereValues(&last);
        values << stretch - 1;
        if (!run(step, values, error))
            return false;
        if (!step.next())
            break;
        m_anchors.push_back({m_anchors.back().row + stretch, readPosition(step)});
        // Without the engine's count every stretch is a long one.
        const qint64 work = engineSteps(step);
        stretch = work > 0 ? static_cast<int>(
                          std::clamp<qint64>(kStretchWork * stretch / work, kShortestStretch, kLongestStretch))
                           : kLongestStretch;
    }
    if (!endedCleanly(step, error))
        return false;
    step.finish();

    const Anchor &last = m_anchors.back();
    QSqlQuery tail(database.connection());
    if (!prepare(tail, QStringLiteral("select count(*) from ") + m_query.table + whereText(&last.at, false), error)
        || !run(tail, whereValues(&last.at), error))
        return false;
    if (!tail.next()) {
        endedCleanly(tail, error);
        return false;
    }
    m_count = static_cast<int>(last.row + tail.value(0).toLongLong());
    return true;
}

const ResultIndex::Anchor &ResultIndex::anchorBefore(int row) const
{
    const auto after = std::upper_bound(m_anchors.cbegin(), m_anchors.cend(), row,
                                        [](int r, const Anchor &anchor) { return r < anchor.row; });
    return *(after - 1);
}

Statement ResultIndex::rowsStatement(int first, int n, const QString &columns) const
{
    const QString shown = columns.isEmpty() ? m_query.columns : columns;
    first = std::max(0, first);
    n = std::max(0, std::min(n, m_count - first));
    if (!m_built || n == 0)
        // A statement that reads nothing, so that a caller needs no case of its own.
        return {QStringLiteral("select ") + shown + QStringLiteral(" from ") + m_query.table
                        + QStringLiteral(" where 0"),
                {}};

    if (m_sorted) {
        QStringList rows;
        QVariantList values;
        for (int i = 0; i < n; ++i) {
            rows << QStringLiteral("(%1,?)").arg(i);
            values << m_rowIds[static_cast<size_t>(first + i)];
        }
        const QString all = shown == QLatin1String("*") ? m_query.table + QStringLiteral(".*") : shown;
        return {QStringLiteral("select %1 from (values %2) as 位置 join %3 on %3.rowid = 位置.column2 "
                               "order by 位置.column1")
                        .arg(all, rows.join(QLatin1Char(',')), m_query.table),
                values};
    }

    const Anchor &anchor = anchorBefore(first);
    QVariantList values = whereValues(&anchor.at);
    values << n << first - anchor.row;
    return {QStringLiteral("select ") + shown + QStringLiteral(" from ") + m_query.table + whereText(&anchor.at, false)
                    + QStringLiteral(" order by ") + orderText() + QStringLiteral(" limit ? offset ?"),
            values};
}

std::optional<ResultIndex::Position> ResultIndex::positionOf(LicenceDatabase &database, int row) const
{
    if (!m_built || row < 0 || row >= m_count)
        return std::nullopt;
    if (m_sorted)
        return Position{{}, m_rowIds[static_cast<size_t>(row)]};
    const Statement statement = rowsStatement(row, 1, keyColumns());
    QSqlQuery query(database.connection());
    if (!prepare(query, statement.sql, nullptr) || !run(query, statement.values, nullptr) || !query.next())
        return std::nullopt;
    return Position{query.value(0), query.value(1).toLongLong()};
}

Statement ResultIndex::rowsFrom(const Position &from, bool inclusive, const Position &last, int n,
                                const QString &columns) const
{
    QVariantList values = whereValues(&from, &last);
    values << n;
    return {QStringLiteral("select ") + columns + QStringLiteral(", ") + keyColumns() + QStringLiteral(" from ")
                    + m_query.table + whereText(&from, !inclusive, &last) + QStringLiteral(" order by ") + orderText()
                    + QStringLiteral(" limit ?"),
            values};
}

bool rangeIsWide(LicenceDatabase &database, const QString &table, const QString &column, const QVariant &low,
                 const QVariant &high)
{
    QSqlQuery size(database.connection());
    size.setForwardOnly(true);
    if (!size.exec(QStringLiteral("select max(rowid) from ") + table) || !size.next())
        return false;
    const qint64 enough = size.value(0).toLongLong() / 16 + 1;
    size.finish();

    QString range;
    QVariantList values;
    if (!low.isNull()) {
        range = column + QStringLiteral(" >= ?");
        values << low;
    }
    if (!high.isNull()) {
        range += (range.isEmpty() ? QString() : QStringLiteral(" and ")) + column + QStringLiteral(" <= ?");
        values << high;
    }
    if (range.isEmpty())
        return true;
    QSqlQuery rows(database.connection());
    values << enough;
    if (!prepare(rows, QStringLiteral("select count(*) from (select 1 from %1 where %2 limit ?)").arg(table, range),
                 nullptr)
        || !run(rows, values, nullptr) || !rows.next())
        return false;
    return rows.value(0).toLongLong() >= enough;
}
