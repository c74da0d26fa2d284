#pragma once

#include <QString>
#include <QStringList>

class QTextStream;
struct AppPaths;

// The program's options, as "veskaro --help" prints them.
QString commandLineHelp();

// "veskaro --version": the program's name and version.
QString versionText();

// veskaro --check: without a window, whether this installation can run. The program folder must hold the pictures
// and the templates that ship with it, xdg-open must be there to open what the program produces, and the database
// must open in the data folder (it is created there at the first run, as the first start of the program does).
// Prints what it found; 0 when all is well, 1 otherwise.
int runSelfCheck(const AppPaths &paths, QTextStream &out, QTextStream &err);

// veskaro --create-server-database <conninfo>: the office's register, empty, in an empty database of its server.
int runCreateServerDatabase(const QStringList &arguments, QTextStream &out, QTextStream &err);

// veskaro --copy-to-server <conninfo> [--from <file>]: this workstation's register (or the file given) copied into the
// server's database; each table's rows are printed.
int runCopyToServer(const QStringList &arguments, const AppPaths &paths, QTextStream &out, QTextStream &err);
