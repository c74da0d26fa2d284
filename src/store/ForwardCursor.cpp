#include "store/ForwardCursor.h"

#include <sqlite3.h>

ForwardCursor::ForwardCursor(LicenceDatabase &database)
    : m_database(database)
{}

ForwardCursor::~ForwardCursor()
{
    close();
}

void ForwardCursor::close()
{
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

bool ForwardCursor::fail()
{
    m_error = m_database.m_handle ? QString::fromUtf8(sqlite3_errmsg(m_database.m_handle))
                                  : QStringLiteral("the database is not open");
    close();
    return false;
}

bool ForwardCursor::open(const Statement &statement)
{
    close();
    m_error.clear();
    sqlite3 *db = m_database.m_handle;
    if (!db || !m_database.isOpen())
        return fail();
    const QByteArray sql = statement.sql.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &m_statement, nullptr) != SQLITE_OK)
        return fail();
    for (int i = 0; i < statement.values.size(); ++i) {
        const QVariant value = LicenceDatabase::bindable(statement.values.at(i));
        int rc = SQLITE_OK;
        if (!value.isValid() || value.isNull()) {
            rc = sqlite3_bind_null(m_statement, i + 1);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
                   || value.typeId() == QMetaType::Bool) {
            rc = sqlite3_bind_int64(m_statement, i + 1, value.toLongLong());
        } else if (value.typeId() == QMetaType::Double) {
            rc = sqlite3_bind_double(m_statement, i + 1, value.toDouble());
        } else {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_statement, i + 1, text.constData(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            return fail();
    }
    return true;
}

bool ForwardCursor::next()
{
    if (!m_statement)
        return false;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        close();
        return false;
    }
    return fail();
}

int ForwardCursor::columnCount() const
{
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

QString ForwardCursor::columnName(int column) const
{
    return m_statement ? QString::fromUtf8(sqlite3_column_name(m_statement, column)) : QString();
}

bool ForwardCursor::isNull(int column) const
{
    return !m_statement || sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QByteArrayView ForwardCursor::text(int column) const
{
    if (!m_statement)
        return {};
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column));
}

double ForwardCursor::real(int column) const
{
    return m_statement ? sqlite3_column_double(m_statement, column) : 0.0;
}
