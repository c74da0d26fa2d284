/*
 * Supplies a LazyGrid with the rows of a RowQuery, read a block at a time. The constructor turns
 * the ListColumn list into the query's select list. open() builds a ResultIndex that counts the
 * rows and keeps their positions, and rows() and forEachKey() then read by those positions. Every
 * read goes through readAll, which takes the whole block into memory, and each column's format
 * turns the value read into the text its cell shows.
 */
#include "store/QueryRows.h"

#include <algorithm>
#include <optional>

#include "store/Texts.h"

namespace {

// Rows read per statement in forEachKey.
constexpr int kKeyBlock = 512;

QDateTime storedOrZero(const QVariant &value)
{
    // A NULL, and text that parseStoredDateTime cannot read, both show as the store's zero date.
    if (value.isNull())
        return zeroDateTime();
    const QDateTime parsed = parseStoredDateTime(value.toString());
    return parsed.isValid() ? parsed : zeroDateTime();
}

// Runs a statement and hands back its rows, the statement finished before anyone acts on them.
std::optional<QList<QVariantList>> readAll(LicenceDatabase &database, const Statement &statement, int columns)
{
    auto rows = database.read(statement);
    if (!rows)
        return std::nullopt;
    QList<QVariantList> read;
    while (rows->next()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << rows->value(c);
        read << row;
    }
    // A failure part way through discards the rows already read, so a block is either whole or
    // absent.
    if (rows->error().isError())
        return std::nullopt;
    return read;
}

} // namespace

ListColumn ListColumn::runningNumber()
{
    // An empty expression marks the running number, which rows() fills in itself. It takes no
    // value from the query, and its format is never called.
    return {};
}

ListColumn ListColumn::text(const QString &column)
{
    return {column, [](const QVariant &v) {
                return v.isNull() ? QString() : v.toString();
            }};
}

ListColumn ListColumn::day(const QString &column)
{
    return {column, [](const QVariant &v) {
                return DateText(storedOrZero(v).date());
            }};
}

ListColumn ListColumn::dateTime(const QString &column)
{
    return {column, [](const QVariant &v) {
                return DateText(storedOrZero(v));
            }};
}

ListColumn ListColumn::area(const QString &column)
{
    return {column, [](const QVariant &v) {
                // Rounded to two decimals by roundHalfAway before NumberText writes it.
                return v.isNull() ? QString() : NumberText(roundHalfAway(v.toDouble(), 2));
            }};
}

QList<ListColumn> licenceListColumns()
{
    // Must stay in step with licenceListHeaders() and licenceListWidths(). Each of the three lists
    // has 15 entries, and the n-th entry of each belongs to the same column.
    return {ListColumn::runningNumber(),
            ListColumn::text(QStringLiteral("单位名称")),
            ListColumn::text(QStringLiteral("许可证号")),
            ListColumn::text(QStringLiteral("法定人")),
            ListColumn::text(QStringLiteral("单位地址")),
            ListColumn::text(QStringLiteral("许可类别")),
            ListColumn::text(QStringLiteral("范围备注")),
            ListColumn::text(QStringLiteral("联系电话")),
            ListColumn::day(QStringLiteral("发证日期")),
            ListColumn::text(QStringLiteral("发证备注")),
            ListColumn::day(QStringLiteral("起始时间")),
            ListColumn::day(QStringLiteral("终止时间")),
            ListColumn::text(QStringLiteral("所属区域")),
            ListColumn::text(QStringLiteral("单位性质")),
            ListColumn::area(QStringLiteral("营业面积"))};
}

QStringList licenceListHeaders()
{
    return {QStringLiteral("序号"),       QStringLiteral("单位名称"),     QStringLiteral("许可证号"),
            QStringLiteral("法定代表人"), QStringLiteral("单位地址"),     QStringLiteral("许可类别"),
            QStringLiteral("范围备注"),   QStringLiteral("联系电话"),     QStringLiteral("发证日期"),
            QStringLiteral("发证原因"),   QStringLiteral("效期开始时间"), QStringLiteral("效期结束时间"),
            QStringLiteral("所属区域"),   QStringLiteral("经济性质"),     QStringLiteral("营业面积")};
}

QList<int> licenceListWidths()
{
    return {40, 200, 220, 150, 280, 90, 320, 100, 100, 70, 100, 100, 80, 100, 80};
}

QueryRows::QueryRows(LicenceDatabase &database, RowQuery query, QList<ListColumn> columns, QString keyColumn)
    : m_database(database)
    , m_columns(std::move(columns))
    , m_keyColumn(std::move(keyColumn))
    , m_query(std::move(query))
{
    QStringList read;
    // Only columns with an expression are read, in list order, and rows() takes the values back in
    // that same order. For runningNumber, text(单位名称) and day(发证日期), two values are read per row:
    // 单位名称, 发证日期.
    for (const ListColumn &column : std::as_const(m_columns)) {
        if (!column.expression.isEmpty())
            read << column.expression;
    }
    // A list of running numbers alone still reads something per row.
    m_query.columns = read.isEmpty() ? m_query.table + QStringLiteral(".rowid") : read.join(QStringLiteral(", "));
    m_readColumns = std::max(1, static_cast<int>(read.size()));
}

bool QueryRows::open(QString *error)
{
    // forEachKey refuses to run until this has succeeded.
    return m_index.build(m_database, m_query, error);
}

QList<QStringList> QueryRows::rows(int first, int n)
{
    QList<QStringList> texts;
    const std::optional<QList<QVariantList>> values
            = readAll(m_database, m_index.rowsStatement(first, n), m_readColumns);
    if (!values)
        return texts;
    texts.reserve(values->size());
    for (int i = 0; i < values->size(); ++i) {
        const QVariantList &row = values->at(i);
        QStringList cells;
        cells.reserve(m_columns.size());
        // v walks the values read while the loop walks the columns. A running number is first + i
        // + 1, so the first row of a block starting at 100 shows 101.
        int v = 0;
        for (const ListColumn &column : std::as_const(m_columns)) {
            if (column.expression.isEmpty())
                cells << QString::number(first + i + 1);
            else
                cells << column.format(row.at(v++));
        }
        texts << cells;
    }
    return texts;
}

bool QueryRows::forEachKey(const QList<std::pair<int, int>> &ranges,
                           const std::function<bool(const QString &key)> &visit)
{
    // Without a key column or a built index, nothing is visited and false is returned.
    if (m_keyColumn.isEmpty() || !m_index.isBuilt())
        return false;
    // Where every range begins and ends is settled before anything is visited, since visiting may change the data
    // and with it the rows' positions.
    struct Span
    {
        int first;
        int last;
        ResultIndex::Position from;
        ResultIndex::Position to;
    };
    QList<Span> spans;
    for (const auto &[first, last] : ranges) {
        const std::optional<ResultIndex::Position> from = m_index.positionOf(m_database, first);
        const std::optional<ResultIndex::Position> to = m_index.positionOf(m_database, last);
        // If either end of any range cannot be found, nothing at all is visited.
        if (!from || !to)
            return false;
        spans << Span{first, last, *from, *to};
    }

    for (const Span &span : std::as_const(spans)) {
        if (m_index.keepsRowIds()) {
            // The rows are kept by id, and ids do not move.
            for (int row = span.first; row <= span.last; row += kKeyBlock) {
                const auto keys
                        = readAll(m_database,
                                  m_index.rowsStatement(row, std::min(kKeyBlock, span.last - row + 1), m_keyColumn), 1);
                if (!keys)
                    return false;
                for (const QVariantList &key : *keys) {
                    // A visit that returns false stops every remaining range, and the call still
                    // returns true.
                    if (!visit(key.at(0).toString()))
                        return true;
                }
            }
            continue;
        }
        ResultIndex::Position from = span.from;
        bool inclusive = true;
        for (;;) {
            // Otherwise the span is walked by position. Each block reads the key and the two parts
            // of each row's position, and the last row's position starts the next block, taken
            // exclusively so that row is not visited twice.
            const auto block
                    = readAll(m_database, m_index.rowsFrom(from, inclusive, span.to, kKeyBlock, m_keyColumn), 3);
            if (!block)
                return false;
            for (const QVariantList &row : *block) {
                if (!visit(row.at(0).toString()))
                    return true;
            }
            // A block shorter than kKeyBlock ends the span; a full block is always followed by
            // another read.
            if (block->size() < kKeyBlock)
                break;
            from = {block->constLast().at(1), block->constLast().at(2).toLongLong()};
            inclusive = false;
        }
    }
    return true;
}
