#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

#include "store/LicenceDatabase.h"

// One statement's rows at a time, for code that reads a few rows and moves on: run a statement, step through its
// rows, read values by column number.
class Query
{
public:
    explicit Query(LicenceDatabase &database)
        : m_database(database)
    {}

    // Starts the statement; false with error() when the engine refuses it.
    bool exec(const QString &sql, const QVariantList &values = {}, ReadKind kind = ReadKind::Short);
    // The next row (the first, after exec()); false at the end or on a failure (error() then set).
    bool next();
    QVariant value(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const;
    // Ends the statement before the Query itself ends.
    void finish() { m_rows.reset(); }

    const QString &error() const { return m_error; }
    bool failed() const { return !m_error.isEmpty(); }

private:
    LicenceDatabase &m_database;
    std::unique_ptr<EngineRows> m_rows;
    bool m_onRow = false;
    QString m_error;
};
