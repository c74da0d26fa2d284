#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

#include "platform/RowSource.h"
#include "store/ResultIndex.h"

// One column of a long list: what it shows of each row.
struct ListColumn
{
    QString expression; // a column (or expression) of the query's table; empty for the running number
    std::function<QString(const QVariant &value)> format;

    // 1, 2, 3 … by the row's place in the list.
    static ListColumn runningNumber();
    // The value as it is; nothing for NULL.
    static ListColumn text(const QString &column);
    // DateText of the day of a date-time column (2014年3月5日); NULL reads as the store's zero date.
    static ListColumn day(const QString &column);
    // DateText with the time of day (2014年3月5日14时30分).
    static ListColumn dateTime(const QString &column);
    // NumberText of a real rounded to two decimals (12.35, 80); nothing for NULL.
    static ListColumn area(const QString &column);
};

// A licence as the lists of licences show it, in the register's order: the running number, then 单位名称 …
// 营业面积 (14 columns). A list that shows fewer takes the first ones.
QList<ListColumn> licenceListColumns();
// Their headers (序号 … 营业面积) and widths on the screen.
QStringList licenceListHeaders();
QList<int> licenceListWidths();

// The rows of a RowQuery for a LazyGrid: open() counts them and takes their positions (ResultIndex), and blocks are
// then read by key as the grid asks for them. Reads never show a message: a block that cannot be read is empty.
//
// The result describes the data as it was when it was opened; after a write the window opens a new one (or calls
// open() again and LazyGrid::reload()).
class QueryRows : public RowSource
{
public:
    QueryRows(LicenceDatabase &database, RowQuery query, QList<ListColumn> columns, QString keyColumn = {});

    // Counts the rows. False when the engine refused the statement, with its message in error; the list is empty.
    bool open(QString *error = nullptr);
    const ResultIndex &index() const { return m_index; }

    int rowCount() const override { return m_index.count(); }
    int columnCount() const override { return static_cast<int>(m_columns.size()); }
    QList<QStringList> rows(int first, int n) override;
    // The keys are the values of keyColumn; false without one.
    bool forEachKey(const QList<std::pair<int, int>> &ranges,
                    const std::function<bool(const QString &key)> &visit) override;

private:
    LicenceDatabase &m_database;
    QList<ListColumn> m_columns;
    QString m_keyColumn;
    RowQuery m_query;
    int m_readColumns = 1; // the values read per row; a list of running numbers alone still reads one
    ResultIndex m_index;
};
