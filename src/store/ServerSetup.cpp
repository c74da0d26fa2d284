/*
 * Sets up the shared register on a PostgreSQL server, either freshly from the schema or by copying
 * a database file of the program into it. copyToServer holds a read transaction on the file and a
 * transaction on the server for the whole run. It prepares the server's tables, streams each table
 * through COPY using appendCopyValue, and moves each rowid sequence past the copied rows. It then
 * reads both sides back in rowid order and compares them with sameValue before committing. Every
 * refusal returns before that commit.
 */
#include "store/ServerSetup.h"

#include <QDir>

#include "store/DatabaseServer.h"
#include "store/PostgresEngine.h"
#include "store/Schema.h"
#include "store/SqliteEngine.h"

namespace {

SetupResult failure(const QString &message)
{
    SetupResult r;
    r.message = message;
    return r;
}

// A value in COPY's text format.
void appendCopyValue(QByteArray &line, const QVariant &value)
{
    // An invalid or null QVariant becomes \N, which COPY's text format reads as NULL.
    if (!value.isValid() || value.isNull()) {
        line += "\\N";
        return;
    }
    if (value.typeId() == QMetaType::Double) {
        // Seventeen significant digits write any double exactly, so the value read back from the
        // server compares equal in the check after the copy.
        line += QByteArray::number(value.toDouble(), 'g', 17);
        return;
    }
    if (value.typeId() == QMetaType::LongLong) {
        line += QByteArray::number(value.toLongLong());
        return;
    }
    // Text goes byte by byte as UTF-8. Only backslash, newline, carriage return and tab are
    // escaped, because COPY would otherwise read them as escapes, line ends or column breaks; e.g.
    // a, tab, b is written as a\tb.
    for (const char c : value.toString().toUtf8()) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        case '\t':
            line += "\\t";
            break;
        default:
            line += c;
        }
    }
}

// The columns of a table of the file, in order.
QStringList columnsOf(SqliteEngine &file, const QString &table)
{
    // The list is empty when the table is not in the file or the read fails; the copy uses an
    // empty list to detect a missing table.
    QStringList columns;
    auto rows = file.read({QStringLiteral("select name from pragma_table_info(?)"), {table}});
    while (rows && rows->next())
        columns << QString::fromUtf8(rows->text(0));
    return columns;
}

// This compares a file value with the server's, which may come back as another type. Null equals
// only null. A double on either side compares numerically, so 2 and 2.0 are equal. A 64-bit
// integer on either side compares as integers, and anything else compares as text.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return a.toDouble() == b.toDouble();
    if (a.typeId() == QMetaType::LongLong || b.typeId() == QMetaType::LongLong)
        return a.toLongLong() == b.toLongLong();
    return a.toString() == b.toString();
}

// A count that cannot be read gives -1, so a failure is never taken for an empty table.
qint64 countOf(Engine &engine, const QString &table)
{
    auto rows = engine.read({QStringLiteral("select count(*) from %1").arg(table), {}});
    return rows && rows->next() ? rows->integer(0) : -1;
}

} // namespace

SetupResult createServerRegister(const QByteArray &conninfo, const QDate &today, Prompter *prompter)
{
    ServerConnection c = connectToEmptyServer(conninfo, prompter);
    if (!c.engine)
        return failure(c.error);
    QString error;
    if (!createServerDatabase(*c.engine, today, &error))
        return failure(QStringLiteral("不能在数据库服务器 %1 上建立数据库：%2").arg(c.engine->displayName(), error));
    SetupResult r;
    r.ok = true;
    r.message = QStringLiteral("已在数据库服务器 %1 上建立数据库。").arg(c.engine->displayName());
    return r;
}

SetupResult copyToServer(const QString &file, const QByteArray &conninfo, Prompter *prompter)
{
    const QString shownFile = QDir::toNativeSeparators(file);
    // Only a file that inspectDatabaseFile recognises as this program's is copied. It is opened
    // read-only and never written.
    if (inspectDatabaseFile(file) != DatabaseFileKind::Ours)
        return failure(QStringLiteral("文件“%1”不是本程序能使用的数据库。").arg(shownFile));
    SqliteEngine source;
    if (!source.open(file, SqliteEngine::Mode::ReadOnly))
        return failure(QStringLiteral("不能打开数据库“%1”：%2").arg(shownFile, source.lastError().message));

    ServerConnection c = connectToEmptyServer(conninfo, prompter);
    if (!c.engine)
        return failure(c.error);
    // The cast relies on connectToEmptyServer handing back a PostgresEngine, whose copyIn is used
    // below.
    auto &server = static_cast<PostgresEngine &>(*c.engine);
    const QString name = server.displayName();
    const auto refuse = [&name](const QString &why) {
        return failure(QStringLiteral("没有复制到数据库服务器 %1：%2").arg(name, why));
    };

    // A read of the file that does not change while it is copied.
    if (!source.begin())
        return refuse(source.lastError().message);

    // The server's transaction is opened with exclusive set and committed only after every table
    // has passed its comparison.
    if (!server.begin(true))
        return refuse(server.lastError().message);
    bool hasSchema = false;
    {
        auto found = server.read({QStringLiteral("select count(*) from information_schema.tables "
                                                 "where table_schema = current_schema() and table_name = '程序信息'"),
                                  {}});
        if (!found || !found->next())
            return refuse(server.lastError().message);
        hasSchema = found->integer(0) > 0;
    }
    // A server that already has 程序信息 holds a register. It is accepted only when none of the five
    // listed tables has a row, and a count of -1 refuses with the server's error.
    if (hasSchema) {
        for (const char *table : {"发证数据", "延续备份", "变更备份", "注销存档", "受理信息"}) {
            const qint64 rows = countOf(server, QString::fromUtf8(table));
            if (rows != 0)
                return refuse(rows < 0 ? server.lastError().message
                                       : QStringLiteral("服务器上的数据库已经有许可证数据（%1有%2条），为保护这些数据，"
                                                        "不复制。")
                                                 .arg(QString::fromUtf8(table))
                                                 .arg(rows));
        }
        // A new register's reference rows give way to the office's own.
        for (const QString &table : tableNames()) {
            if (!server.execute({QStringLiteral("delete from %1").arg(table), {}}))
                return refuse(server.lastError().message);
        }
    } else {
        // Without 程序信息, the current schema must have no tables at all before the schema statements
        // create them.
        auto tables = server.read({QStringLiteral("select count(*) from information_schema.tables "
                                                  "where table_schema = current_schema()"),
                                   {}});
        if (!tables || !tables->next())
            return refuse(server.lastError().message);
        if (tables->integer(0) > 0)
            return refuse(QStringLiteral("服务器上的数据库已经有别的数据表，不是空的。"));
        tables.reset();
        for (const QString &statement : serverSchemaStatements()) {
            if (!server.execute({statement, {}}))
                return refuse(server.lastError().message + QStringLiteral(": ") + statement);
        }
    }

    SetupResult result;
    // A file of an earlier version lacks the tables added since; the register on the server starts them empty.
    const QStringList notYetThere = tablesAddedAfter(schemaVersionOf(file));
    for (const QString &table : tableNames()) {
        const QStringList columns = columnsOf(source, table);
        // A table may be absent from the file only when the file's schema version predates it; any
        // other absence refuses the whole copy.
        if (columns.isEmpty() && notYetThere.contains(table)) {
            result.counts.append({table, 0});
            continue;
        }
        if (columns.isEmpty())
            return refuse(QStringLiteral("数据库文件中缺少表%1。").arg(table));
        const QString all = columns.join(QLatin1Char(','));
        // rowid is read explicitly and copied as its own column, so rows keep their ids on the
        // server. Index 0 holds rowid and the named columns follow, which is why i runs up to
        // columns.size().
        auto rows = source.read({QStringLiteral("select rowid, %1 from %2 order by rowid").arg(all, table), {}});
        if (!rows)
            return refuse(source.lastError().message);
        qint64 copied = 0;
        // copyIn calls the lambda for each line until it returns false, which happens when the
        // file's rows run out. copied counts the lines handed over.
        const bool ok = server.copyIn(table, QStringList{QStringLiteral("rowid")} + columns, [&](QByteArray &line) {
            if (!rows->next())
                return false;
            line.clear();
            for (int i = 0; i <= columns.size(); ++i) {
                if (i > 0)
                    line += '\t';
                appendCopyValue(line, rows->value(i));
            }
            line += '\n';
            ++copied;
            return true;
        });
        // A failed COPY reports the server's error; a COPY that ended because the file's read
        // failed reports the read's error.
        if (!ok || rows->error().isError())
            return refuse(ok ? rows->error().message : server.lastError().message);
        // The file's reader is released before the sequence moves. setval with false makes the
        // next generated rowid max+1: 41 after ids up to 40, or 1 for an empty table through
        // coalesce.
        rows.reset();
        // New rows continue after the copied ones.
        if (!server.execute({QStringLiteral("select setval(pg_get_serial_sequence('%1', 'rowid'), "
                                            "coalesce(max(rowid), 0) + 1, false) from %1")
                                     .arg(table),
                             {}}))
            return refuse(server.lastError().message);

        // Read back and compared value by value, in the same order.
        auto mine = source.read({QStringLiteral("select rowid, %1 from %2 order by rowid").arg(all, table), {}});
        auto theirs = server.read({QStringLiteral("select rowid, %1 from %2 order by rowid").arg(all, table), {}},
                                  ReadKind::Long);
        if (!mine || !theirs)
            return refuse(server.lastError().message);
        qint64 compared = 0;
        // Both reads advance together, so one ending before the other means the row counts differ.
        // The row number shown in a mismatch counts from 1.
        for (;;) {
            const bool a = mine->next();
            const bool b = theirs->next();
            if (a != b)
                return refuse(QStringLiteral("表%1的行数在复制后不同。").arg(table));
            if (!a)
                break;
            for (int i = 0; i <= columns.size(); ++i) {
                if (!sameValue(mine->value(i), theirs->value(i)))
                    return refuse(QStringLiteral("表%1第%2行的“%3”在复制后不同。")
                                          .arg(table)
                                          .arg(compared + 1)
                                          .arg(i == 0 ? QStringLiteral("rowid") : columns.at(i - 1)));
            }
            ++compared;
        }
        if (theirs->error().isError())
            return refuse(theirs->error().message);
        // Besides the compared rows, a fresh count(*) on the server must also equal the number of
        // lines sent.
        if (compared != copied || countOf(server, table) != copied)
            return refuse(QStringLiteral("表%1的行数在复制后不同。").arg(table));
        result.counts.append({table, copied});
    }
    // The file's read transaction is ended with a rollback only after the server's commit, since
    // nothing was written to the file.
    if (!server.commit())
        return refuse(server.lastError().message);
    source.rollback();
    result.ok = true;
    result.message = QStringLiteral("已把“%1”复制到数据库服务器 %2。").arg(shownFile, name);
    return result;
}
