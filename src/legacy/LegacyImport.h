#pragma once

#include <functional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Rows of one table: read from the old file, and written into the new database.
struct ImportedTable
{
    QString name;
    bool missing = false;   // the old file has no such table; the new database keeps its own rows
    qint64 read = 0;        // rows read, equal to the count the old table declares
    qint64 imported = 0;    // rows of the new table
    qint64 movedOut = 0;    // licences with a number that another row keeps, moved into an archive table
    qint64 movedIn = 0;     // such licences received by this archive table
    qint64 refusedRows = 0; // rows the new table refused whole (listed with every value in the report)
};

// A value the new table could not hold, imported as empty and listed in the report.
struct RefusedValue
{
    QString table;
    QString key; // the row's key (licence number, acceptance number…) and its row number in the old table
    QString column;
    QString original;
    QString stored; // what the new row holds instead
};

struct ImportOutcome
{
    enum class Status { NotRun, Ready, Cancelled, Failed };
    Status status = Status::NotRun;
    QString error; // for Failed: what went wrong, in the office's words

    QString source;        // the old file
    QString builtDatabase; // the new database, a temporary file in the data folder, until it is swapped in
    QList<ImportedTable> tables;
    QList<RefusedValue> refused;
    QStringList duplicates; // rows whose key another row keeps: what became of them
    QStringList notes;      // tables and columns the two files do not share
    QStringList refusedRowTexts;
    QString firstDate; // the period the imported acts cover (issues, acceptances, log), stored form
    QString lastDate;

    qint64 refusedRowCount() const;
};

// Reads an office's old Access database and builds a new database of the program from it in a temporary file
// in the data folder. The live database is not touched: swapping the new file in is a separate step, done only
// when the office confirms the summary.
class LegacyImport
{
public:
    // Called before each table; returning false cancels the import.
    using Progress = std::function<bool(int done, int total, const QString &table)>;

    // dataDir is the data folder (the database lives in its data/).
    LegacyImport(QString source, QString dataDir, QDateTime now);
    ~LegacyImport();
    LegacyImport(const LegacyImport &) = delete;
    LegacyImport &operator=(const LegacyImport &) = delete;

    const ImportOutcome &build(const Progress &progress = {});
    const ImportOutcome &outcome() const { return m_outcome; }

    // The new file passes to the caller, who swaps it in; the destructor then leaves it alone.
    QString takeBuiltDatabase();
    // Removes the new file; done by the destructor as well.
    void discard();

    // The tables in the order they are imported.
    static const QStringList &tableOrder();

private:
    const ImportOutcome &fail(const QString &error);

    QString m_source;
    QString m_dataDir;
    QDateTime m_now;
    ImportOutcome m_outcome;
};
