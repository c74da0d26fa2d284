#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

// What a LazyGrid shows: a result whose length is known and whose rows are read a block at a time, only when they
// come into view. Rows are counted from 0 here; the grid adds its header row in front.
class RowSource
{
public:
    virtual ~RowSource() = default;

    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;

    // The cell texts of rows first … first + n − 1 (fewer at the end of the result), columnCount() texts a row.
    // A block that cannot be read comes back empty.
    virtual QList<QStringList> rows(int first, int n) = 0;

    // Calls visit with the key (the licence number, say) of every row of the ranges (first, last; inclusive, in
    // order, not overlapping), reading a block at a time; stops when visit returns false. The rows are the ones the
    // list showed: visit may change the database (cancel the licence it is given) without moving the rows still to
    // come. False when the rows could not be read.
    virtual bool forEachKey(const QList<std::pair<int, int>> &ranges,
                            const std::function<bool(const QString &key)> &visit)
            = 0;
};
