#pragma once

// The office's server for the benchmarks: a PostgreSQL cluster of the run's own (the tests' pg-cluster script),
// started on first use and stopped when the run ends, holding the benchmark register in the database "bench",
// copied there by --copy-to-server's code.

#include <QByteArray>
#include <QString>

#include "context/AppContext.h"

namespace benchServer {

// Where a workstation finds the server.
struct Address
{
    QString host;
    QString port;
    QString user;

    // "host port user", to hand to a process of its own.
    QString joined() const;
    static Address parse(const QString &joined);
};

struct Server
{
    Server();
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    QByteArray conninfo() const { return base + " dbname=bench"; }

    QString state;
    QByteArray base;
    Address address;
    bool ready = false;
};

// The run's server, started on first use.
Server &server();

// Points the settings of a workstation's data folder at the benchmark register on the server.
void pointAt(const AppPaths &paths, const Address &address);
// The same, then opens the register there.
bool open(AppContext &context);

} // namespace benchServer
