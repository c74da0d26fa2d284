#include "store/ResultIndex.h"

#include <algorithm>

namespace {

// The engine's work a stretch may take to skip: a few milliseconds where every row skipped is read from the table
// and searched (a name that one licence in seventy has). A page turn never skips more.
constexpr qint64 kStretchWork = 40000;

// Starts a statement; on failure the engine's message goes to error.
std::unique_ptr<EngineRows> run(LicenceDatabase &database, const Statement &statement, QString *error)
{
    auto rows = database.read(statement);
    if (!rows && error)
        *error = database.lastError();
    return rows;
}

// After the last row: true when the statement simply had no more, false with the engine's message when it failed.
bool endedCleanly(const EngineRows &rows, QString *error)
{
    if (!rows.error().isError())
        return true;
    if (error)
        *error = rows.error().message;
    return false;
}

// The count of a result from its last anchor on, which completes the count of the whole: the rows after it are
// stepped over in the result's order, as the walk found them. (A count with the same condition may take another
// plan, as the index of an end date, and seek every row of it in the table: a tail of a few hundred rows then
// costs a sixth of the whole walk.)
bool countAfter(LicenceDatabase &database, const Statement &tailRows, int lastRow, int &count, QString *error)
{
    auto tail = run(database, tailRows, error);
    if (!tail)
        return false;
    int rows = 0;
    while (tail->next())
        ++rows;
    if (!endedCleanly(*tail, error))
        return false;
    count = lastRow + rows;
    return true;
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

QString ResultIndex::orderText(bool backwards) const
{
    const QString desc = backwards ? QStringLiteral(" desc") : QString();
    if (m_query.orderColumn.isEmpty())
        return QStringLiteral("rowid") + desc;
    // Every index ends in the row id, so the engine gives this order from an index on the column alone.
    return m_query.uniqueOrder ? m_query.orderColumn + desc
                               : m_query.orderColumn + desc + QStringLiteral(", rowid") + desc;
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
    // On the file's engine a condition that only the rows themselves can answer is met fastest by one scan of the
    // table in its own order and a sort of the rows found. (The server plans such a result by itself.)
    const bool scan = m_query.scanTable && !database.onServer();
    m_sorted = m_query.keepRowIds || scan;
    const Position probe{QStringLiteral(""), 0};
    if (!m_sorted) {
        const auto plan = database.planOf({QStringLiteral("select rowid from ") + m_query.table
                                                   + whereText(&probe, false) + QStringLiteral(" order by ")
                                                   + orderText() + QStringLiteral(" limit 1 offset 1"),
                                           whereValues(&probe)});
        if (!plan) {
            if (error)
                *error = database.lastError();
            return false;
        }
        m_sorted = plan->sorts;
    }
    // On the server a unique order that the plain statement reads along an index is walked from stretch to stretch
    // when every step reads the index alone. A step that read rows would read them one seek at a time, and one
    // that sorted would sort the rest of the result again; the server plans the numbering of the whole result
    // better than the steps of a walk whose length it cannot foresee.
    bool walk = false;
    if (!m_sorted && database.onServer() && m_query.uniqueOrder && !m_query.orderColumn.isEmpty()) {
        const auto plan = database.planOf(walkStatement());
        if (!plan) {
            if (error)
                *error = database.lastError();
            return false;
        }
        walk = !plan->sorts && !plan->readsRows;
    }

    const bool built = m_sorted              ? buildSorted(database, scan, error)
                       : walk                ? buildByWalk(database, error)
                       : database.onServer() ? buildInOnePass(database, error)
                                             : buildByKey(database, error);
    if (!built) {
        const RowQuery kept = m_query;
        clear();
        m_query = kept;
        return false;
    }
    m_built = true;
    return true;
}

bool ResultIndex::buildSorted(LicenceDatabase &database, bool scan, QString *error)
{
    auto ids = run(database,
                   {QStringLiteral("select rowid from ") + m_query.table
                            + (scan ? QStringLiteral(" not indexed") : QString()) + whereText(nullptr, false)
                            + QStringLiteral(" order by ") + orderText(),
                    m_query.values},
                   error);
    if (!ids)
        return false;
    while (ids->next())
        m_rowIds.push_back(ids->integer(0));
    if (!endedCleanly(*ids, error))
        return false;
    m_count = static_cast<int>(m_rowIds.size());
    return true;
}

bool ResultIndex::buildByKey(LicenceDatabase &database, QString *error)
{
    const QString head = QStringLiteral("select ") + keyColumns() + QStringLiteral(" from ") + m_query.table;
    const QString order = QStringLiteral(" order by ") + orderText();
    const auto readPosition = [](const EngineRows &rows) {
        return Position{rows.value(0), rows.integer(1)};
    };
    qint64 work = 0;
    const auto probe = [&](const QString &sql, std::optional<Position> &found) {
        auto rows = run(database, {sql, m_query.values}, error);
        if (!rows)
            return false;
        if (rows->next())
            found = readPosition(*rows);
        work = rows->work();
        return endedCleanly(*rows, error);
    };

    // The first and the last row of the result. The rows after the last stretch are counted up to the last row.
    // Where many index entries that the condition refuses follow it (the licences not yet expired, say), every step
    // is bounded by it too: the step that would pass over them looking for its row, and the count after it, would
    // read them twice more; the bound costs one comparison a row, which a walk of rows close together spares.
    std::optional<Position> first;
    std::optional<Position> end;
    if (!probe(head + whereText(nullptr, false) + order + QStringLiteral(" limit 1"), first))
        return false;
    if (!first)
        return true;
    if (!probe(head + whereText(nullptr, false) + QStringLiteral(" order by ") + orderText(true)
                       + QStringLiteral(" limit 1"),
               end))
        return false;
    if (!end)
        return true; // written in between; the caller's stamp says so
    const Position *bound = work > kStretchWork ? &*end : nullptr;
    m_anchors.push_back({0, *first});

    // Each step skips the rows of one stretch, as a count passes over them, and keeps the key it lands on. The
    // engine's count of its own work tells how far apart the rows lay, and so how long the next stretch may be.
    int stretch = kShortestStretch;
    for (;;) {
        const Position &last = m_anchors.back().at;
        QVariantList values = whereValues(&last, bound);
        values << stretch - 1;
        auto step = run(database,
                        {head + whereText(&last, true, bound) + order + QStringLiteral(" limit 1 offset ?"), values},
                        error);
        if (!step)
            return false;
        if (!step->next()) {
            if (!endedCleanly(*step, error))
                return false;
            break;
        }
        m_anchors.push_back({m_anchors.back().row + stretch, readPosition(*step)});
        // Without the engine's count every stretch is a long one.
        work = step->work();
        stretch = work > 0 ? static_cast<int>(
                          std::clamp<qint64>(kStretchWork * stretch / work, kShortestStretch, kLongestStretch))
                           : kLongestStretch;
    }

    const Anchor &last = m_anchors.back();
    return countAfter(database,
                      {QStringLiteral("select rowid from ") + m_query.table + whereText(&last.at, false, &*end)
                               + QStringLiteral(" order by ") + orderText(),
                       whereValues(&last.at, &*end)},
                      last.row, m_count, error);
}

Statement ResultIndex::walkStatement() const
{
    // Each step seeks the key after the last one kept and skips the rest of a stretch along the order, as a count
    // passes over them: an index-only walk of the result with one seek a stretch.
    const QString &k = m_query.orderColumn;
    const QString condition
            = m_query.condition.isEmpty() ? QString() : QLatin1Char('(') + m_query.condition + QStringLiteral(") and ");
    return {QStringLiteral(
                    "with recursive 位置(键, 行号) as ((select %1, 1 from %2%3 order by %1 asc limit 1) "
                    "union all select 下一个.键, 位置.行号 + %5 from 位置 cross join lateral "
                    "(select %1 as 键 from %2 where %4%1 > 位置.键 order by %1 asc limit 1 offset %6) as 下一个) "
                    "select 键, 行号 from 位置")
                    .arg(k, m_query.table,
                         m_query.condition.isEmpty() ? QString() : QStringLiteral(" where ") + m_query.condition,
                         condition, QString::number(kServerWalkStretch), QString::number(kServerWalkStretch - 1)),
            m_query.values + m_query.values};
}

bool ResultIndex::buildByWalk(LicenceDatabase &database, QString *error)
{
    auto anchors = run(database, walkStatement(), error);
    if (!anchors)
        return false;
    while (anchors->next())
        m_anchors.push_back({static_cast<int>(anchors->integer(1) - 1), Position{anchors->value(0), 0}});
    if (!endedCleanly(*anchors, error))
        return false;
    anchors.reset();
    // The walk gives its steps in the order it took them, though nothing in the language promises it.
    const auto byRow = [](const Anchor &a, const Anchor &b) {
        return a.row < b.row;
    };
    if (!std::is_sorted(m_anchors.cbegin(), m_anchors.cend(), byRow))
        std::sort(m_anchors.begin(), m_anchors.end(), byRow);
    return countAfterLastAnchor(database, error);
}

bool ResultIndex::countAfterLastAnchor(LicenceDatabase &database, QString *error)
{
    if (m_anchors.empty())
        return true;
    const Anchor &last = m_anchors.back();
    return countAfter(database,
                      {QStringLiteral("select rowid from ") + m_query.table + whereText(&last.at, false)
                               + QStringLiteral(" order by ") + orderText(),
                       whereValues(&last.at)},
                      last.row, m_count, error);
}

bool ResultIndex::buildInOnePass(LicenceDatabase &database, QString *error)
{
    // An order with ties, or a result that no walk along an index reads alone: the server numbers the rows in their
    // order in one pass, as a count passes over them, and hands back the position of every kServerStretch-th.
    // Where the order is unique a position needs only the order value, and leaving the row id out lets the server
    // number the rows from an index alone where one holds the condition's columns.
    const QString keys = m_query.uniqueOrder ? m_query.orderColumn + QStringLiteral(", 0") : keyColumns();
    auto anchors
            = run(database,
                  {QStringLiteral("select 位置.* from (select %1, row_number() over (order by %2) as 行号 from %3%4) "
                                  "as 位置 where 行号 % ? = 1 order by 行号")
                           .arg(keys, orderText(), m_query.table, whereText(nullptr, false)),
                   m_query.values + QVariantList{kServerStretch}},
                  error);
    if (!anchors)
        return false;
    while (anchors->next())
        m_anchors.push_back(
                {static_cast<int>(anchors->integer(2) - 1), Position{anchors->value(0), anchors->integer(1)}});
    if (!endedCleanly(*anchors, error))
        return false;
    anchors.reset();
    return countAfterLastAnchor(database, error);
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
                        + QStringLiteral(" where 1 = 0"),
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
    auto rows = database.read(rowsStatement(row, 1, keyColumns()));
    if (!rows || !rows->next())
        return std::nullopt;
    return Position{rows->value(0), rows->integer(1)};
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
    qint64 enough = 0;
    {
        auto size = database.read({QStringLiteral("select max(rowid) from ") + table, {}});
        if (!size || !size->next())
            return false;
        enough = size->integer(0) / 16 + 1;
    }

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
    values << enough;
    auto rows = database.read(
            {QStringLiteral("select count(*) from (select 1 from %1 where %2 limit ?) as 样本").arg(table, range),
             values});
    if (!rows || !rows->next())
        return false;
    return rows->integer(0) >= enough;
}
