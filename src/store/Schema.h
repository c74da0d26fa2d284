#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

class Engine;
class LicenceDatabase;

// The tables of the office's database, the reference rows of a new database, and the test that tells
// a database of this program from any other file.

enum class DatabaseFileKind {
    Missing,      // no file: a first start creates it
    Ours,         // an SQLite database of this program
    LegacyAccess, // an Access (Jet) file of the Windows program
    Foreign,      // anything else: another program's SQLite file, a damaged file, an empty file
    Newer,        // a database of a newer version of the program, whose schema this one does not know
    Folder,       // a folder stands where the file belongs
    Unreadable,   // a file the program is not allowed to read, or that cannot be read
};

// The tables a data initialisation empties, in the order it empties them: the licences, their archives, the
// applications, the log and the details of the changes.
const QStringList &initialisationTables();

// The 28 position columns of 打印设置, in table order.
const QStringList &printPositionColumns();

// Reads the file without changing it: its header, the program's mark, the schema and the first page of every table
// the program needs, in a time that does not grow with the file. Only when its header shows a database of this
// program and a save was cut short (the journal of an interrupted transaction lies beside it), the engine plays the
// journal back first.
DatabaseFileKind inspectDatabaseFile(const QString &path);

// The schema version a database of the program carries in its header (user_version); -1 when the file has no
// readable header.
int schemaVersionOf(const QString &path);

// "数据版本2，本程序的数据版本为1": both versions, for the message that refuses a newer database.
QString newerSchemaText(const QString &path);

// Brings an existing database of the program up to the schema of a new one: the indexes added since, and the tables
// of the versions after the database's, in one transaction with the version that says so. Quick when there is
// nothing to add.
bool upgradeDatabase(LicenceDatabase &database, QString *error = nullptr);
// The schema version an open database carries: the file's header, or the server's 程序信息; -1 when it cannot be
// read.
int storedSchemaVersion(LicenceDatabase &database);
QStringList upgradeStatements();

// Creates the database with its tables and reference rows. The file appears whole or not at all.
bool createDatabase(const QString &path, const QDate &today, QString *error = nullptr);

// The statements that create the schema, in order (used by createDatabase and by the benchmark generator).
QStringList schemaStatements();

// The same schema on the office's server, with what the server needs besides (the program's mark and version in
// 程序信息, the notices that tell other workstations of a change).
QStringList serverSchemaStatements();
// The names of the program's tables, in the order they are created.
QStringList tableNames();
// The tables that the versions after this one added (a database of that version does not have them).
QStringList tablesAddedAfter(int version);
// The columns of each table, in order (the row id not among them).
const QHash<QString, QStringList> &tableColumns();
// Creates the tables and reference rows in an empty server database, in one transaction. Refuses a database that
// holds tables already.
bool createServerDatabase(Engine &engine, const QDate &today, QString *error = nullptr);

// Marks a database as this program's.
constexpr int kApplicationId = 0x56534B52; // "VSKR"
// 2: the working-day calendar 节假日 and the change details 修改明细.
constexpr int kSchemaVersion = 2;
