/*
 * Runs register statements straight through the sqlite3 C API, as baselines for the program's own
 * reads. Statement prepares SQL when it is built, finalizes it when destroyed, and binds a
 * QVariantList by position. read() counts the whole result and then reads one page of it with
 * limit and offset, count() runs a ready-made count statement, and readRows() reads any
 * statement's first columns. Every read adds the raw column values into a checksum, so the reads
 * cannot be optimised away. Connection opens the file for read and write, and leaves a null handle
 * when that fails.
 */
#include "SqlitePage.h"

#include <QFile>

#include <sqlite3.h>

namespace sqlitePage {

namespace {

struct Statement
{
    Statement(sqlite3 *db, const QString &sql)
    {
        // When prepare fails, statement stays null, and bind() then returns false, so every caller
        // sees the failure through bind(). sqlite3_finalize on a null pointer does nothing.
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr);
    }
    ~Statement() { sqlite3_finalize(statement); }

    bool bind(const QVariantList &values)
    {
        if (!statement)
            return false;
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &value = values.at(i);
            int result;
            // Only variants that hold a double bind as reals. Every other type goes through
            // toString as text, so QVariant(3) binds as "3".
            if (value.typeId() == QMetaType::Double) {
                result = sqlite3_bind_double(statement, i + 1, value.toDouble());
            } else {
                const QByteArray text = value.toString().toUtf8();
                // SQLITE_TRANSIENT makes sqlite copy the bytes, which is needed because text is
                // destroyed at the end of this iteration.
                result = sqlite3_bind_text(statement, i + 1, text.constData(), static_cast<int>(text.size()),
                                           SQLITE_TRANSIENT);
            }
            if (result != SQLITE_OK)
                return false;
        }
        return true;
    }

    sqlite3_stmt *statement = nullptr;
};

constexpr int kAreaColumn = 13;
constexpr int kNumberColumn = 1;

} // namespace

Connection::Connection(const QString &path)
{
    // sqlite3_open_v2 can hand back a handle even when it fails, so that handle is closed. m_db is
    // then reset, so isOpen() reports false and the destructor closes null, which does nothing.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

Connection::~Connection()
{
    sqlite3_close(m_db);
}

Page read(sqlite3 *db, const QString &sql, const QVariantList &values, int offset, int limit, bool keepNumbers,
          const QString &countSql)
{
    Page page;
    {
        // "select * from t where x=?" becomes "select count(*) from (select * from t where x=?)",
        // so the same values bind to both statements. The braces finalize this statement before
        // the page's statement is prepared.
        Statement counting(db, countSql.isEmpty() ? QStringLiteral("select count(*) from (") + sql + QLatin1Char(')')
                                                  : countSql);
        // On a failed bind or step, count stays -1 and rows stays 0.
        if (!counting.bind(values) || sqlite3_step(counting.statement) != SQLITE_ROW)
            return page;
        page.count = sqlite3_column_int(counting.statement, 0);
    }
    // For example, page 3 of 20 rows gives "limit 20 offset 40".
    Statement rows(db, sql + QStringLiteral(" limit %1 offset %2").arg(limit).arg(offset));
    if (!rows.bind(values)) {
        page.count = -1;
        return page;
    }
    int step;
    while ((step = sqlite3_step(rows.statement)) == SQLITE_ROW) {
        for (int column = 0; column < 15; ++column) {
            if (column == kAreaColumn) {
                // Column 13 is read as a real and truncated, so 35.9 adds 35.
                page.checksum += static_cast<qint64>(sqlite3_column_double(rows.statement, column));
            } else if (const unsigned char *text = sqlite3_column_text(rows.statement, column)) {
                // A NULL column gives a null pointer and adds nothing. Any other column adds its
                // first byte plus its length in bytes.
                page.checksum += text[0] + sqlite3_column_bytes(rows.statement, column);
                if (keepNumbers && column == kNumberColumn)
                    page.numbers << QString::fromUtf8(reinterpret_cast<const char *>(text));
            }
        }
        ++page.rows;
    }
    // An error partway through keeps the rows already counted but marks the page failed with -1.
    if (step != SQLITE_DONE)
        page.count = -1;
    return page;
}

int count(sqlite3 *db, const QString &sql, const QVariantList &values)
{
    Statement counting(db, sql);
    if (!counting.bind(values) || sqlite3_step(counting.statement) != SQLITE_ROW)
        return -1;
    return sqlite3_column_int(counting.statement, 0);
}

int readRows(sqlite3 *db, const QString &sql, const QVariantList &values, int columns, qint64 *checksum)
{
    Statement rows(db, sql);
    if (!rows.bind(values))
        return -1;
    int read = 0;
    int step;
    while ((step = sqlite3_step(rows.statement)) == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column) {
            if (const unsigned char *text = sqlite3_column_text(rows.statement, column))
                *checksum += text[0] + sqlite3_column_bytes(rows.statement, column);
        }
        ++read;
    }
    // The checksum only grows, so the caller must start it at zero. The result is -1 after a
    // failed bind or step, even when some rows were already read.
    return step == SQLITE_DONE ? read : -1;
}

} // namespace sqlitePage
