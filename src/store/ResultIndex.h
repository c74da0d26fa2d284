#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <vector>

#include "store/LicenceDatabase.h"

// The rows a long list shows: those of one table that meet a condition, in the order of one column.
struct RowQuery
{
    QString table;
    QString condition;   // with a ? for each bound value; empty: every row
    QVariantList values; // bound to the ?s of the condition, in order
    // Empty: the table's own order, in which rows were added ("the database's order").
    QString orderColumn;
    // Every row holds a different, non-null value of orderColumn (许可证号 of 发证数据). Otherwise rows with equal
    // values keep the order in which they were added.
    bool uniqueOrder = false;
    QString columns = QStringLiteral("*"); // what a read of rows returns
    // Keep the row ids in order instead of the keys of stretches. For a result of bounded size (the registrations
    // of a period) whose condition is a range of orderColumn itself: the engine seeks such a range by its bounds
    // alone, never by a key within it, so every stretch would be walked again from the start of the range.
    bool keepRowIds = false;
    // The condition tests columns that only the rows hold (a name that contains a text), so that walking the order
    // would read every row of the table one seek at a time. The file's engine then scans the table once and sorts
    // the rows found, and the row ids are kept in order.
    bool scanTable = false;

    // The plain statement: select <columns> from <table> [where <condition>] [order by <orderColumn> asc].
    Statement selectStatement() const;

    bool operator==(const RowQuery &) const = default;
};

// The positions of a result's rows, taken once, so that any page or block of the result is read by key, without
// counting or skipping the rows before it again.
//
// Building walks the result once in its order, as a count would, and keeps the key of the first row of every
// stretch. A page is then read from the key nearest before it: a seek and the rows of at most one stretch skipped,
// wherever the page lies. A stretch holds up to kLongestStretch rows; where the rows lie far apart in the walk (a
// rare name among a million licences) it holds fewer, so that skipping one never costs more than a few milliseconds.
// When the engine can give the order only by sorting (a narrow range through the index of another column), it sorts
// once and the row ids are kept in order instead (8 bytes a row; such results are small).
//
// The index describes the data as it was when it was built: after any write (isCurrent() false) it must be built
// again, or its pages may skip or repeat rows.
class ResultIndex
{
public:
    static constexpr int kLongestStretch = 2048;
    static constexpr int kShortestStretch = 16;
    // The stretches on the office's server, whose anchors are found in one statement: where the server numbers
    // every row of the result, and where it walks an index from anchor to anchor (each step costs a seek, so
    // fewer and longer stretches).
    static constexpr int kServerStretch = 64;
    static constexpr int kServerWalkStretch = 256;

    // A row's place in the order: its order value (null for the table's own order) and its row id.
    struct Position
    {
        QVariant key;
        qint64 rowId = 0;
    };

    // Counts the rows of the query and takes their positions. False when the engine refused a statement: error
    // receives its message and the result is empty.
    bool build(LicenceDatabase &database, const RowQuery &query, QString *error = nullptr);
    void clear();

    bool isBuilt() const { return m_built; }
    int count() const { return m_count; }
    // True while no row has been written since the index was built (see DataStamp).
    bool isCurrent(const LicenceDatabase &database) const;
    // True when the rows are kept in order by id (the engine sorts this query); false when they are read by key.
    bool keepsRowIds() const { return m_sorted; }

    // The statement that reads rows first … first + n − 1 of the result (fewer at its end), in order, with the
    // query's columns or the ones given.
    Statement rowsStatement(int first, int n, const QString &columns = {}) const;

    // Where a row of the result stands; nullopt past its end or when it cannot be read.
    std::optional<Position> positionOf(LicenceDatabase &database, int row) const;
    // Up to n rows that come after `from` (or at it, when inclusive) and not after `last`, found in the data as it
    // stands now, in order: the columns given, then the order value and the row id (the Position of the row). Rows
    // are found by their place in the order, so writes to rows already read do not move the ones still to come.
    // For an index that keeps row ids, rowsStatement reads the same rows.
    Statement rowsFrom(const Position &from, bool inclusive, const Position &last, int n, const QString &columns) const;

private:
    QString keyColumns() const;
    QString orderText(bool backwards = false) const;
    // The query's condition, "from this position on" (inclusive) or "after it", and "up to that position".
    QString whereText(const Position *from, bool after, const Position *last = nullptr) const;
    QVariantList whereValues(const Position *from, const Position *last = nullptr) const;
    bool buildByKey(LicenceDatabase &database, QString *error);
    bool buildSorted(LicenceDatabase &database, bool scan, QString *error);
    bool buildInOnePass(LicenceDatabase &database, QString *error);
    Statement walkStatement() const;
    bool buildByWalk(LicenceDatabase &database, QString *error);
    // Completes the count with the rows after the last anchor.
    bool countAfterLastAnchor(LicenceDatabase &database, QString *error);

    RowQuery m_query;
    bool m_built = false;
    bool m_sorted = false;
    int m_count = 0;
    struct Anchor
    {
        int row; // its place in the result
        Position at;
    };
    const Anchor &anchorBefore(int row) const;

    std::vector<Anchor> m_anchors; // the first row of every stretch
    std::vector<qint64> m_rowIds;
    DataStamp m_stamp;
};

// Whether more than a sixteenth of the table's rows have the column between low and high. The engine has no
// statistics of its own, so it takes any range to be narrow and sorts the rows it finds through the column's
// index; for a wide range, walking the list's own order is many times faster. Reads at most a sixteenth of the
// column's index.
bool rangeIsWide(LicenceDatabase &database, const QString &table, const QString &column, const QVariant &low,
                 const QVariant &high);
