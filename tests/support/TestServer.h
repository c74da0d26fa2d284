#pragma once

#include <QByteArray>
#include <QString>

// The PostgreSQL cluster of the tests (tests/support/pg-cluster), when a test program runs against it: the
// environment variable VESKARO_TEST_SERVER names the cluster's state file. Each test works on a database of its
// own, copied from the template that holds an empty register.
namespace testServer {

bool enabled();
// "host=<socket folder> port=<port> user=<user>", without a database.
QByteArray baseConninfo();
QByteArray conninfo(const QString &database);
// A new database copied from the template; its name.
QString createDatabase();
// An empty database, without the register.
QString createEmptyDatabase();
void dropDatabase(const QString &database);
// Writes the [数据库] section of a cyfw.ini that points a workstation at the database.
void pointSettingsAt(const QString &settingsFile, const QString &database);

} // namespace testServer
