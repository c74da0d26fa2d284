/*
 * Wraps LicenceDatabase::read for callers that run one statement and step its rows. Failures are
 * kept in m_error, and failures while stepping are also passed on to the database.
 */
#include "store/Query.h"

bool Query::exec(const QString &sql, const QVariantList &values, ReadKind kind)
{
    m_error.clear();
    m_onRow = false;
    m_rows = m_database.read({sql, values}, kind);
    if (!m_rows) {
        // An empty lastError still leaves a message, so failed() is true after every refused
        // statement.
        m_error = m_database.lastError().isEmpty() ? QStringLiteral("database not open") : m_database.lastError();
        return false;
    }
    return true;
}

bool Query::next()
{
    if (!m_rows)
        return false;
    m_onRow = m_rows->next();
    if (!m_onRow && m_rows->error().isError()) {
        m_error = m_rows->error().message;
        m_database.setLastError(m_rows->error());
    }
    return m_onRow;
}

QVariant Query::value(int column) const
{
    return m_onRow ? m_rows->value(column) : QVariant();
}

qint64 Query::integer(int column) const
{
    return m_onRow ? m_rows->integer(column) : 0;
}

QString Query::text(int column) const
{
    return m_onRow && !m_rows->isNull(column) ? QString::fromUtf8(m_rows->text(column)) : QString();
}
