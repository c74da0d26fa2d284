#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

// What a column of our tables holds, as an import maps values to it.
enum class TargetKind { Text, Integer, Real, Boolean, DateTime };

// A column of one of our tables, as the import fills it.
struct TargetColumn
{
    QString name;
    TargetKind kind = TargetKind::Text;
    bool notNull = false;
};

// The new database while the import writes it, straight through the sqlite3 C API. It is built in memory and
// written out whole when complete: a file page by page would cost more than reading the old database does.
class BuildDatabase
{
public:
    BuildDatabase() = default;
    ~BuildDatabase();
    BuildDatabase(const BuildDatabase &) = delete;
    BuildDatabase &operator=(const BuildDatabase &) = delete;

    // A new, empty database in memory.
    bool open();
    // Writes the database into a new private file beside the pattern's folder (QTemporaryFile's XXXXXX pattern);
    // returns its path, or an empty text.
    QString save(const QString &pattern);
    void close();
    bool exec(const QString &sql);
    // Attaches another database file under the name "reference".
    bool attach(const QString &path);
    QString errorString() const;

    // The columns of every table of the database, with the kind the import maps values to.
    QHash<QString, QList<TargetColumn>> columns();
    // The row count of every table of the database.
    QHash<QString, qint64> counts();

    // Prepares the insert of rows with these columns into the table.
    bool prepareInsert(const QString &table, const QList<TargetColumn> &columns);
    // One row, values in the prepared column order; an invalid QVariant is NULL.
    bool insert(const QVariantList &values);

private:
    void finishInsert();

    QList<QByteArray> m_texts; // the texts of the row being inserted

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_insert = nullptr;
};
