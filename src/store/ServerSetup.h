#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

class Prompter;

// Setting up the office's shared register on its server. Both steps run in one transaction each: they succeed
// whole or leave the server's database as it was.

struct SetupResult
{
    bool ok = false;
    QString message; // what was done, or why not
    struct TableCount
    {
        QString table;
        qint64 rows = 0;
    };
    QList<TableCount> counts; // a copy: every table's rows, equal on both sides
};

// Creates the fifteen tables and the reference rows in an empty database of the server.
SetupResult createServerRegister(const QByteArray &conninfo, const QDate &today, Prompter *prompter);

// Copies a database file of the program, every table and every value, into the server's database: one that is
// empty, or that holds a new register (created as above) without licences; a register that holds licences is
// refused. The copy is read back and compared value by value before it is committed.
SetupResult copyToServer(const QString &file, const QByteArray &conninfo, Prompter *prompter);
