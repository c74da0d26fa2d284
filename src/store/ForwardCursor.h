#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>

#include "store/ResultIndex.h"

// A result read once, front to back, straight from the engine, for the exports that walk a whole table: values
// come as the UTF-8 bytes the engine holds, with no conversion per cell, and only the current row (or, from the
// server, the current block of rows) is kept. The statement is stepped forward only, never started again, so a
// million rows cost one pass.
class ForwardCursor
{
public:
    explicit ForwardCursor(LicenceDatabase &database);
    ~ForwardCursor();
    ForwardCursor(const ForwardCursor &) = delete;
    ForwardCursor &operator=(const ForwardCursor &) = delete;

    // Starts the statement with its values bound; false with error() when the engine refuses it.
    bool open(const Statement &statement);
    // Moves to the next row (the first, after open()); false at the end, or on an error (error() not empty).
    bool next();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    // The value as text; valid until the next call of next().
    QByteArrayView text(int column) const;
    double real(int column) const;

    const QString &error() const { return m_error; }

private:
    LicenceDatabase &m_database;
    std::unique_ptr<EngineRows> m_rows;
    bool m_onRow = false;
    QString m_error;
};
