#include "store/Recordset.h"

#include "platform/Prompter.h"
#include "store/LicenceDatabase.h"
#include "store/Texts.h"

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Whether the keyword starts at i as a word of its own (any case).
bool keywordAt(const QString &sql, qsizetype i, QLatin1StringView keyword)
{
    if (i > 0 && isWordChar(sql.at(i - 1)))
        return false;
    const qsizetype end = i + keyword.size();
    if (end > sql.size() || QStringView(sql).mid(i, keyword.size()).compare(keyword, Qt::CaseInsensitive) != 0)
        return false;
    return end == sql.size() || !isWordChar(sql.at(end));
}

// The statement without the ORDER BY that ends it at its top level. A count does not depend on the order, and a
// subquery that orders is produced row by row, each whole, before it is counted, where one without is counted
// along the best index. Kept as it is when a LIMIT or OFFSET follows the order, which the count depends on, or
// when the order takes a bound value.
QString withoutFinalOrder(const QString &sql)
{
    qsizetype order = -1;
    int depth = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            // A doubled quote inside a literal is read as two literals in a row, which skips the same text.
            const qsizetype end = sql.indexOf(close, i + 1);
            if (end < 0)
                return sql;
            i = end;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && keywordAt(sql, i, QLatin1StringView("order"))) {
            qsizetype by = i + 5;
            while (by < sql.size() && sql.at(by).isSpace())
                ++by;
            if (by > i + 5 && keywordAt(sql, by, QLatin1StringView("by")))
                order = i;
        } else if (order >= 0 && c == u'?') {
            return sql; // a value bound in the order: leaving it out would shift the values after it
        } else if (depth == 0 && order >= 0
                   && (keywordAt(sql, i, QLatin1StringView("limit"))
                       || keywordAt(sql, i, QLatin1StringView("offset")))) {
            return sql;
        }
    }
    return order < 0 ? sql : sql.left(order);
}

} // namespace

bool Recordset::openQuery(const QString &sql, const QVariantList &values)
{
    closeQuery();
    m_open = true;
    m_sql = sql;
    m_values = values;
    if (!m_database || !m_database->isOpen()) {
        fail(QStringLiteral("数据库未打开"));
        return false;
    }
    // Started now so that a refused statement is reported at once; its rows are read when first needed.
    m_rows = m_database->read({sql, values});
    if (!m_rows) {
        fail(m_database->lastError());
        return false;
    }
    return true;
}

void Recordset::fail(const QString &error)
{
    m_failed = true;
    m_rows.reset();
    m_count = 0;
    m_started = true;
    m_onRow = false;
    if (m_database) {
        m_database->setLastError(error);
        if (Prompter *prompter = m_database->prompter())
            prompter->inform(error, Prompter::defaultTitle(), nullptr, Prompter::Icon::None);
    }
}

bool Recordset::start(qint64 offset)
{
    if (m_failed || !m_open)
        return false;
    if (offset > 0) {
        // Positioning starts the statement at its row instead of reading the rows before it.
        QVariantList values = m_values;
        values << offset;
        m_rows = m_database->read({m_sql + QStringLiteral(" limit -1 offset ?"), values});
    } else if (!m_rows || m_started) {
        m_rows = m_database->read({m_sql, m_values});
    }
    if (!m_rows) {
        fail(m_database->lastError());
        return false;
    }
    m_started = true;
    m_onRow = m_rows->next();
    if (!m_onRow && m_rows->error().isError()) {
        fail(m_rows->error().message);
        return false;
    }
    if (m_columnNames.isEmpty()) {
        for (int i = 0; i < m_rows->columnCount(); ++i) {
            m_columns.insert(m_rows->columnName(i), i);
            m_columnNames << m_rows->columnName(i);
        }
    }
    return true;
}

void Recordset::ensureStarted()
{
    if (!m_started)
        start(0);
}

int Recordset::recordCount()
{
    if (!m_open)
        return 0;
    if (!m_count) {
        auto count = m_database->read(
                {QStringLiteral("select count(*) from (") + withoutFinalOrder(m_sql) + QStringLiteral(") as 计数"),
                 m_values});
        if (!count || !count->next()) {
            fail(count ? count->error().message : m_database->lastError());
            return 0;
        }
        m_count = static_cast<int>(count->integer(0));
    }
    return *m_count;
}

void Recordset::moveFirst()
{
    start(0);
}

void Recordset::moveNext()
{
    ensureStarted();
    if (m_onRow) {
        m_onRow = m_rows->next();
        if (!m_onRow && m_rows->error().isError())
            fail(m_rows->error().message);
    }
}

void Recordset::moveToPosition(qint64 n)
{
    start(n < 0 ? 0 : n);
}

bool Recordset::atEnd()
{
    if (!m_open)
        return true;
    ensureStarted();
    return !m_onRow;
}

QVariant Recordset::value(const QString &column)
{
    ensureStarted();
    const auto it = m_columns.constFind(column);
    if (it == m_columns.constEnd())
        return {};
    return valueAt(it.value());
}

QVariant Recordset::valueAt(int index)
{
    if (!m_open)
        return {};
    ensureStarted();
    if (!m_onRow || index < 0 || index >= m_columnNames.size())
        return {};
    return m_rows->value(index);
}

QString Recordset::readText(const QString &column)
{
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

qint64 Recordset::readInteger(const QString &column)
{
    const QVariant v = value(column);
    return v.isNull() ? 0 : v.toLongLong();
}

double Recordset::readReal(const QString &column)
{
    const QVariant v = value(column);
    return v.isNull() ? 0.0 : v.toDouble();
}

bool Recordset::readBoolean(const QString &column)
{
    const QVariant v = value(column);
    return !v.isNull() && v.toLongLong() != 0;
}

QDateTime Recordset::readDateTime(const QString &column)
{
    const QVariant v = value(column);
    if (v.isNull())
        return zeroDateTime();
    const QDateTime parsed = parseStoredDateTime(v.toString());
    return parsed.isValid() ? parsed : zeroDateTime();
}

bool Recordset::isNull(const QString &column)
{
    return value(column).isNull();
}

int Recordset::fieldCount()
{
    ensureStarted();
    return static_cast<int>(m_columnNames.size());
}

QString Recordset::fieldNameAt(int index)
{
    ensureStarted();
    return index >= 0 && index < m_columnNames.size() ? m_columnNames.at(index) : QString();
}

QString Recordset::readTextAt(int index)
{
    const QVariant v = valueAt(index);
    return v.isNull() ? QString() : v.toString();
}

void Recordset::closeQuery()
{
    m_rows.reset();
    m_open = false;
    m_failed = false;
    m_started = false;
    m_onRow = false;
    m_count.reset();
    m_columns.clear();
    m_columnNames.clear();
    m_sql.clear();
    m_values.clear();
}
