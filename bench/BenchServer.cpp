/*
 * Provides the benchmarks' PostgreSQL server. server() constructs one function-local Server, which
 * stops any cluster recorded in the state file, starts a fresh one through the test script, and
 * reads the connection settings the script writes. It then creates the database bench, copies the
 * benchmark register into it, and vacuums and checkpoints it. The cluster is stopped when the
 * Server is destroyed at process exit. pointAt and open direct a workstation's settings at that
 * database. ready becomes true only after every step succeeds.
 */
#include "BenchServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <libpq-fe.h>

#include <cstdio>

#include "BenchDatabase.h"
#include "context/Startup.h"
#include "platform/Ini.h"
#include "store/DatabaseServer.h"
#include "store/ServerSetup.h"

namespace benchServer {

namespace {

const QString kScript = QStringLiteral(VESKARO_SOURCE_DIR "/tests/support/pg-cluster");

} // namespace

QString Address::joined() const
{
    // Space-separated, so parse splits it back; a missing part becomes an empty string.
    return QStringList{host, port, user}.join(QLatin1Char(' '));
}

Address Address::parse(const QString &joined)
{
    const QStringList parts = joined.split(QLatin1Char(' '));
    return {parts.value(0), parts.value(1), parts.value(2)};
}

Server::Server()
    : state(QDir::temp().filePath(QStringLiteral("veskaro-bench-pg.state")))
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/veskaro");
    // Stopping first means the start below does not meet a cluster recorded in the same state
    // file.
    QProcess::execute(kScript, {QStringLiteral("stop"), state});
    if (QProcess::execute(kScript, {QStringLiteral("start"), state, program}) != 0)
        return;
    QFile file(state);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The second line of the state file holds the libpq connection base; host, port and user are
    // taken from its space-separated key=value parts.
    base = file.readAll().split('\n').value(1);
    for (const QByteArray &part : base.split(' ')) {
        if (part.startsWith("host="))
            address.host = QString::fromUtf8(part.mid(5));
        else if (part.startsWith("port="))
            address.port = QString::fromUtf8(part.mid(5));
        else if (part.startsWith("user="))
            address.user = QString::fromUtf8(part.mid(5));
    }
    QElapsedTimer timer;
    timer.start();
    // Connects to the postgres maintenance database to create bench; the result of the create is
    // not checked.
    PGconn *admin = PQconnectdb((base + " dbname=postgres").constData());
    PQclear(PQexec(admin, "create database bench"));
    PQfinish(admin);
    const SetupResult copied = copyToServer(benchDatabase::path(), conninfo(), nullptr);
    if (!copied.ok) {
        std::fprintf(stderr, "cannot copy the benchmark register to the server: %s\n", qPrintable(copied.message));
        return;
    }
    PGconn *conn = PQconnectdb(conninfo().constData());
    PQclear(PQexec(conn, "vacuum analyze"));
    // The load's pages written out now, so that no checkpoint of the copy falls into the timing.
    PQclear(PQexec(conn, "checkpoint"));
    PQfinish(conn);
    std::fprintf(stderr, "benchmark server ready after %.1f s\n", timer.elapsed() / 1000.0);
    // Reached only when every step above succeeded; any early return leaves ready false.
    ready = true;
}

Server::~Server()
{
    QProcess::execute(kScript, {QStringLiteral("stop"), state});
}

Server &server()
{
    static Server s;
    return s;
}

void pointAt(const AppPaths &paths, const Address &address)
{
    Ini ini(paths.settingsFile());
    ini.write(serverKeys::section, serverKeys::host, address.host);
    ini.write(serverKeys::section, serverKeys::port, address.port);
    ini.write(serverKeys::section, serverKeys::user, address.user);
    // Always bench, the database that conninfo names.
    ini.write(serverKeys::section, serverKeys::database, QStringLiteral("bench"));
}

bool open(AppContext &context)
{
    pointAt(context.paths, server().address);
    return openOfficeDatabase(context);
}

} // namespace benchServer
