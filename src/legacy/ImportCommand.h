#pragma once

#include <QStringList>

class Clock;
class QTextStream;

// veskaro --import <file.mdb> [--ini <cyfw.ini>]: imports an old database (and settings file) into the data folder
// without a window, for whoever sets up the workstation. The command itself is the confirmation: the live
// database, when there is one, is backed up and replaced; a running copy of the program on the same data folder
// stops it. Prints the summary; returns the exit status (0 done, 1 failed with nothing changed, 2 a wrong command
// line).
int runImportCommand(const QStringList &arguments, const QString &dataDir, Clock &clock, QTextStream &out,
                     QTextStream &err);
