/*
 * Reads a long result once, front to back, through LicenceDatabase::read. open() gets the rows,
 * and next() moves through them, dropping the rows at the end or on an error. Each accessor
 * answers from the current row only, and gives null, an empty view or 0 when there is no current
 * row.
 */
#include "store/ForwardCursor.h"

ForwardCursor::ForwardCursor(LicenceDatabase &database)
    : m_database(database)
{}

ForwardCursor::~ForwardCursor() = default;

bool ForwardCursor::open(const Statement &statement)
{
    m_error.clear();
    m_onRow = false;
    m_rows = m_database.read(statement, ReadKind::Long);
    if (!m_rows) {
        // Uses its own message when the database left none.
        m_error = m_database.lastError().isEmpty() ? QStringLiteral("the database is not open")
                                                   : m_database.lastError();
        return false;
    }
    return true;
}

bool ForwardCursor::next()
{
    if (!m_rows)
        return false;
    m_onRow = m_rows->next();
    if (!m_onRow) {
        if (m_rows->error().isError())
            m_error = m_rows->error().message;
        // With the rows released, every later next() returns false and each accessor falls back to
        // its empty value.
        m_rows.reset();
    }
    return m_onRow;
}

int ForwardCursor::columnCount() const
{
    return m_rows ? m_rows->columnCount() : 0;
}

QString ForwardCursor::columnName(int column) const
{
    return m_rows ? m_rows->columnName(column) : QString();
}

bool ForwardCursor::isNull(int column) const
{
    return !m_rows || !m_onRow || m_rows->isNull(column);
}

QByteArrayView ForwardCursor::text(int column) const
{
    return m_rows && m_onRow ? m_rows->text(column) : QByteArrayView();
}

double ForwardCursor::real(int column) const
{
    return m_rows && m_onRow ? m_rows->real(column) : 0.0;
}
