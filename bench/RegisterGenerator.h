#pragma once

#include <QDate>
#include <QString>

// Builds databases of the program holding a synthetic register of catering licences, for the benchmarks.
// The content depends only on the number of licences: the same count always gives the same rows.
namespace registerGenerator {

// The day the register is generated "on": issue dates run up to it, and the benchmarks' clock stands on it.
QDate generationDay();

// The operator and password the generated database carries, so that a login can be driven.
QString operatorName();
QString operatorPassword();

// Creates a new database at path (replacing any file there) with the given number of licences in 发证数据.
// Returns false and fills error when anything fails; no half-built file is left at path.
bool generate(const QString &path, int licences, QString *error = nullptr);

// Where the cached database with that many licences lives, and whether a usable one is there.
QString cachePath(int licences);
bool isCached(int licences);

// The path of a cached database with that many licences, in the temporary folder; it is built when missing.
// Returns an empty text (and fills error) when it cannot be built.
QString cachedDatabase(int licences, QString *error = nullptr);

} // namespace registerGenerator
