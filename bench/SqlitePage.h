#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

struct sqlite3;

// The baselines: what the register's statements cost when run straight through the sqlite3 C API.
namespace sqlitePage {

// A connection of its own to the database file, opened as the program opens it (read and write).
class Connection
{
public:
    explicit Connection(const QString &path);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *handle() const { return m_db; }
    bool isOpen() const { return m_db != nullptr; }

private:
    sqlite3 *m_db = nullptr;
};

struct Page
{
    int count = -1;      // rows of the whole result; -1 when a statement failed
    int rows = 0;        // rows read for the page
    qint64 checksum = 0; // keeps the reads from being optimised away
    QStringList numbers; // 许可证号 of the page's rows, when asked for
};

// Counts the statement's rows with count(*) over it (or with countSql, which must count the same rows with the same
// values), then runs it with "limit <limit> offset <offset>" and reads the fifteen licence columns of every row as raw
// values. Values are bound as text (QString) or as reals (double).
Page read(sqlite3 *db, const QString &sql, const QVariantList &values, int offset, int limit, bool keepNumbers = false,
          const QString &countSql = {});

// Runs a "select count(*) …" statement; -1 when it failed.
int count(sqlite3 *db, const QString &sql, const QVariantList &values);

// Reads up to limit rows of a statement (bound as read() binds), the first `columns` columns as raw values;
// the number of rows read, or -1 when the statement failed.
int readRows(sqlite3 *db, const QString &sql, const QVariantList &values, int columns, qint64 *checksum);

} // namespace sqlitePage
