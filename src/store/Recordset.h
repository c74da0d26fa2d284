#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

#include "store/Engine.h"

class LicenceDatabase;

// A cursor over one result at a time. It behaves as a static, scrollable cursor, but it reads lazily: counting
// runs a count over the statement and positioning starts the statement at that offset, so a register page
// reads only its own rows.
class Recordset
{
public:
    Recordset() = default;
    explicit Recordset(LicenceDatabase &database) { bind(database); }

    void bind(LicenceDatabase &database)
    {
        closeQuery();
        m_database = &database;
    }

    // Runs a SELECT with its values bound; the cursor stands on the first row. A refused statement shows the
    // engine's message and leaves an empty result.
    bool openQuery(const QString &sql, const QVariantList &values = {});
    int recordCount();
    void moveFirst();
    void moveNext();
    void moveToPosition(qint64 n);
    bool atEnd();

    // A NULL value or a column the result lacks reads as the empty value of its kind.
    QString readText(const QString &column);
    qint64 readInteger(const QString &column);
    double readReal(const QString &column);
    bool readBoolean(const QString &column);
    QDateTime readDateTime(const QString &column);
    bool isNull(const QString &column);

    int fieldCount();
    QString fieldNameAt(int index);
    QString readTextAt(int index);

    void closeQuery();
    bool isOpen() const { return m_open; }

private:
    bool start(qint64 offset);
    void ensureStarted();
    QVariant value(const QString &column);
    QVariant valueAt(int index);
    void fail(const QString &error);

    LicenceDatabase *m_database = nullptr;
    bool m_open = false;
    bool m_failed = false;
    QString m_sql;
    QVariantList m_values;
    std::unique_ptr<EngineRows> m_rows;
    bool m_started = false;
    bool m_onRow = false;
    std::optional<int> m_count;
    QHash<QString, int> m_columns;
    QStringList m_columnNames;
};
