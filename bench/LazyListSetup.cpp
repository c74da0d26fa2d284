/*
 * Builds the long list of licences in force for the lazy grid, together with the plain SQL that
 * asks the engine for the same list. Both sides share one condition and order by licence number.
 * The benchmarks can then compare the grid's row count and its first and last licence numbers with
 * what sqlite returns directly.
 */
#include "LazyListSetup.h"

#include <QStringList>

#include <sqlite3.h>

#include "widgets/LazyGrid.h"
#include "store/QueryRows.h"

namespace lazyList {

namespace {

// Under SQL comparison rules a row whose 发证备注 is NULL is left out as well.
const QString kCondition = QStringLiteral("发证备注<>'注销'");

// Returns the first column of the first row, or an empty string when the statement fails to
// prepare or yields no row. sqlite3_finalize accepts a null statement.
QString oneText(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    QString text;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return text;
}

} // namespace

std::unique_ptr<QueryRows> licencesInForce(LicenceDatabase &database)
{
    QList<ListColumn> columns = licenceListColumns();
    columns.append(ListColumn::text(QStringLiteral("受理编号")));
    return std::make_unique<QueryRows>(
            database, RowQuery{QStringLiteral("发证数据"), kCondition, {}, QStringLiteral("许可证号"), true}, columns,
            QStringLiteral("许可证号"));
}

void setColumns(LazyGrid &grid)
{
    // One width per header, in the same order: sixteen of each.
    grid.setColumns({QStringLiteral("序号"), QStringLiteral("单位名称"), QStringLiteral("许可证号"),
                     QStringLiteral("法定代表人"), QStringLiteral("单位地址"), QStringLiteral("许可类别"),
                     QStringLiteral("范围备注"), QStringLiteral("联系电话"), QStringLiteral("发证日期"),
                     QStringLiteral("发证原因"), QStringLiteral("效期开始时间"), QStringLiteral("效期结束时间"),
                     QStringLiteral("所属区域"), QStringLiteral("经济性质"), QStringLiteral("营业面积"),
                     QStringLiteral("受理编号")},
                    {40, 200, 220, 150, 280, 90, 320, 100, 100, 70, 100, 100, 80, 100, 80, 80});
    grid.setDataRowHeight(26);
}

QString countSql()
{
    return QStringLiteral("select count(*) from 发证数据 where ") + kCondition;
}

QString firstBlockSql(int rows)
{
    // For example, firstBlockSql(100) ends in "order by 许可证号 limit 100".
    return QStringLiteral("select * from 发证数据 where %1 order by 许可证号 limit %2").arg(kCondition).arg(rows);
}

QString firstNumber(sqlite3 *db)
{
    return oneText(db,
                   QStringLiteral("select 许可证号 from 发证数据 where %1 order by 许可证号 limit 1").arg(kCondition));
}

QString lastNumber(sqlite3 *db)
{
    // The descending order puts the largest licence number first: the row at the bottom of the
    // list.
    return oneText(
            db,
            QStringLiteral("select 许可证号 from 发证数据 where %1 order by 许可证号 desc limit 1").arg(kCondition));
}

} // namespace lazyList
