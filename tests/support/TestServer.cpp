/*
 * Gives tests their own database on a shared PostgreSQL cluster, using the state file that
 * VESKARO_TEST_SERVER names. The file's second line is the space-separated connection string:
 * baseConninfo and conninfo build on it, valueOf picks single keys out of it, and run sends the
 * create and drop statements through the postgres database. With the variable unset, every reader
 * returns an empty result.
 */
#include "support/TestServer.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include "platform/Ini.h"
#include "store/DatabaseServer.h"

namespace testServer {
namespace {

QStringList stateLines()
{
    QFile file(QString::fromLocal8Bit(qgetenv("VESKARO_TEST_SERVER")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

// The first word that starts with the key and '=' wins: for the line "host=/tmp port=5433 user=u",
// the key port gives 5433.
QString valueOf(const QString &key)
{
    const QStringList lines = stateLines();
    if (lines.size() < 2)
        return {};
    for (const QString &part : lines.at(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (part.startsWith(key + QLatin1Char('=')))
            return part.mid(key.size() + 1);
    }
    return {};
}

void run(const QByteArray &sql)
{
    PGconn *conn = PQconnectdb(conninfo(QStringLiteral("postgres")).constData());
    ASSERT_EQ(CONNECTION_OK, PQstatus(conn)) << PQerrorMessage(conn);
    PGresult *result = PQexec(conn, sql.constData());
    EXPECT_EQ(PGRES_COMMAND_OK, PQresultStatus(result)) << sql.constData() << ": " << PQerrorMessage(conn);
    PQclear(result);
    PQfinish(conn);
}

// The process id keeps the names apart across test programs running at once, and the counter keeps
// them apart within one: pid 4242 gives t_4242_0, then t_4242_1.
QString newName()
{
    static QAtomicInt counter;
    return QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

bool enabled()
{
    return !qgetenv("VESKARO_TEST_SERVER").isEmpty();
}

QByteArray baseConninfo()
{
    const QStringList lines = stateLines();
    return lines.size() >= 2 ? lines.at(1).toUtf8() : QByteArray();
}

QByteArray conninfo(const QString &database)
{
    return baseConninfo() + " dbname=" + database.toUtf8();
}

QString createDatabase()
{
    const QString name = newName();
    run("create database " + name.toUtf8() + " template veskaro_template");
    return name;
}

QString createEmptyDatabase()
{
    const QString name = newName();
    run("create database " + name.toUtf8() + " template template0");
    return name;
}

void dropDatabase(const QString &database)
{
    // With (force), the database is dropped even while connections to it remain open. An empty
    // name does nothing.
    if (!database.isEmpty())
        run("drop database if exists " + database.toUtf8() + " with (force)");
}

void pointSettingsAt(const QString &settingsFile, const QString &database)
{
    Ini ini(settingsFile);
    ini.write(serverKeys::section, serverKeys::host, valueOf(QStringLiteral("host")));
    ini.write(serverKeys::section, serverKeys::port, valueOf(QStringLiteral("port")));
    ini.write(serverKeys::section, serverKeys::user, valueOf(QStringLiteral("user")));
    ini.write(serverKeys::section, serverKeys::database, database);
}

} // namespace testServer
