/*
 * Wraps one in-memory SQLite connection, m_db, for the import. open creates it, exec and attach
 * set up the schema and reference data, and columns and counts describe it. prepareInsert, then
 * insert, fill one table at a time through the single prepared statement m_insert, and save
 * serializes the whole image into a new file. Each call to prepareInsert, save or close finalizes
 * the previous insert statement first, so at most one insert is live, and insert needs a
 * prepareInsert before it.
 */
#include "store/BuildDatabase.h"

#include <QFile>
#include <QTemporaryFile>

#include <sqlite3.h>

namespace {

bool isDateColumn(const QString &column)
{
    // Column names, whatever their table, whose non-numeric columns are mapped to DateTime.
    static const QStringList dates
            = {QStringLiteral("发证日期"), QStringLiteral("起始时间"), QStringLiteral("终止时间"),
               QStringLiteral("申请日期"), QStringLiteral("受理时限"), QStringLiteral("受理日期"),
               QStringLiteral("时间"),     QStringLiteral("年审日期")};
    return dates.contains(column);
}

// The byte count is read after the text so that it measures the UTF-8 form; a NULL value gives an
// empty text.
QString columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

} // namespace

BuildDatabase::~BuildDatabase()
{
    close();
}

bool BuildDatabase::open()
{
    // Reopening drops any earlier in-memory database and everything in it.
    close();
    // One thread uses the connection, so it needs none of SQLite's locking around each call.
    return sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
           == SQLITE_OK;
}

QString BuildDatabase::save(const QString &pattern)
{
    // The insert statement is finalized first so that no statement stays open on the connection
    // while it is serialized.
    finishInsert();
    sqlite3_int64 size = 0;
    // With flags 0, sqlite3_serialize returns a fresh copy that must be released with
    // sqlite3_free, done below on every path past this check. A closed connection or a failed
    // serialize gives an empty path.
    unsigned char *image = m_db ? sqlite3_serialize(m_db, "main", &size, 0) : nullptr;
    if (!image)
        return {};
    QTemporaryFile file(pattern);
    // The file must outlive the QTemporaryFile object, since its path is the result.
    file.setAutoRemove(false);
    bool ok = file.open();
    if (ok) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ok = file.write(reinterpret_cast<const char *>(image), size) == size && file.flush();
        file.close();
        // A short or unflushed write is removed, so no incomplete database is left behind.
        if (!ok)
            file.remove();
    }
    sqlite3_free(image);
    return ok ? file.fileName() : QString();
}

void BuildDatabase::close()
{
    finishInsert();
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
}

bool BuildDatabase::exec(const QString &sql)
{
    return m_db && sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool BuildDatabase::attach(const QString &path)
{
    sqlite3_stmt *statement = nullptr;
    // The path is bound as a parameter rather than spliced into the SQL, so quotes in it need no
    // escaping.
    if (!m_db || sqlite3_prepare_v2(m_db, "ATTACH DATABASE ? AS reference", -1, &statement, nullptr) != SQLITE_OK)
        return false;
    const QByteArray name = QFile::encodeName(path);
    sqlite3_bind_text(statement, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return ok;
}

QString BuildDatabase::errorString() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("数据库未打开");
}

QHash<QString, QList<TargetColumn>> BuildDatabase::columns()
{
    QHash<QString, QList<TargetColumn>> tables;
    sqlite3_stmt *statement = nullptr;
    const char *sql = "select m.name, p.name, p.type, p.\"notnull\" from sqlite_schema m, pragma_table_info(m.name) p "
                      "where m.type = 'table' order by m.name, p.cid";
    if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return tables;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        TargetColumn c;
        c.name = columnText(statement, 1);
        const QString type = columnText(statement, 2).toUpper();
        c.notNull = sqlite3_column_int(statement, 3) != 0;
        // Matching is exact after upper-casing. INTEGER gives Integer, except 是否套打, which is
        // Boolean. REAL gives Real. Any other declared type, such as TEXT or none, gives Text
        // unless the name is one of the date columns.
        if (type == QLatin1String("INTEGER"))
            c.kind = c.name == QStringLiteral("是否套打") ? TargetKind::Boolean : TargetKind::Integer;
        else if (type == QLatin1String("REAL"))
            c.kind = TargetKind::Real;
        else
            c.kind = isDateColumn(c.name) ? TargetKind::DateTime : TargetKind::Text;
        tables[columnText(statement, 0)] << c;
    }
    sqlite3_finalize(statement);
    return tables;
}

QHash<QString, qint64> BuildDatabase::counts()
{
    QHash<QString, qint64> counts;
    QStringList tables;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, "select name from sqlite_schema where type = 'table'", -1, &statement, nullptr)
        == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            tables << columnText(statement, 0);
    }
    sqlite3_finalize(statement);
    if (tables.isEmpty())
        return counts;
    // One statement for all tables; the names are the database's own.
    QStringList parts;
    // One subselect per table: tables A and B give select (select count(*) from "A"),(select
    // count(*) from "B"), and column i of the single row is table i's count.
    for (const QString &table : std::as_const(tables))
        parts << QStringLiteral("(select count(*) from \"%1\")").arg(table);
    const QByteArray sql = (QStringLiteral("select ") + parts.join(QLatin1Char(','))).toUtf8();
    // If the prepare or the step fails, counts stays empty even though the table names were read.
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < tables.size(); ++i)
            counts.insert(tables.at(i), sqlite3_column_int64(statement, i));
    }
    sqlite3_finalize(statement);
    return counts;
}

bool BuildDatabase::prepareInsert(const QString &table, const QList<TargetColumn> &columns)
{
    finishInsert();
    QStringList names;
    for (const TargetColumn &c : columns)
        names << c.name;
    // A single row never leaves half its changes behind, so FAIL does what ABORT does without the statement
    // journal that ABORT opens for every row.
    const QByteArray sql = QStringLiteral("insert or fail into %1(%2) values (%3)")
                                   .arg(table, names.join(QLatin1Char(',')),
                                        QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')))
                                   .toUtf8();
    return sqlite3_prepare_v2(m_db, sql.constData(), -1, &m_insert, nullptr) == SQLITE_OK;
}

bool BuildDatabase::insert(const QVariantList &values)
{
    // The reset lets the same statement run again for each new row.
    sqlite3_reset(m_insert);
    // m_texts only grows, so its buffers are reused from row to row.
    if (m_texts.size() < values.size())
        m_texts.resize(values.size());
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        switch (v.typeId()) {
        case QMetaType::QString: {
            // Kept until the row is stepped, so that SQLite need not copy it.
            m_texts[i] = static_cast<const QString *>(v.constData())->toUtf8();
            sqlite3_bind_text(m_insert, i + 1, m_texts.at(i).constData(), static_cast<int>(m_texts.at(i).size()),
                              SQLITE_STATIC);
            break;
        }
        case QMetaType::QByteArray: {
            // UTF-8 as the old file's texts come; it lives in values until the row is stepped.
            const auto *text = static_cast<const QByteArray *>(v.constData());
            sqlite3_bind_text(m_insert, i + 1, text->constData(), static_cast<int>(text->size()), SQLITE_STATIC);
            break;
        }
        case QMetaType::Double:
            sqlite3_bind_double(m_insert, i + 1, v.toDouble());
            break;
        // Int and LongLong both bind as 64-bit integers; any type not listed, Bool included, binds
        // as NULL.
        case QMetaType::Int:
        case QMetaType::LongLong:
            sqlite3_bind_int64(m_insert, i + 1, v.toLongLong());
            break;
        default:
            sqlite3_bind_null(m_insert, i + 1);
            break;
        }
    }
    // Only SQLITE_DONE is success; a refused row fails just this call, and the statement stays
    // usable for the next row.
    return sqlite3_step(m_insert) == SQLITE_DONE;
}

void BuildDatabase::finishInsert()
{
    // Every place that replaces or drops the statement calls this, so m_insert is either live or
    // null.
    if (m_insert)
        sqlite3_finalize(m_insert);
    m_insert = nullptr;
}
