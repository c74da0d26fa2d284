#include "reports/Statistics.h"

#include <QHash>

#include "store/LicenceDatabase.h"
#include "store/Query.h"
#include "store/ResultIndex.h"
#include "store/Texts.h"

namespace {

struct Grouping
{
    QString column; // in 发证数据 and 注销存档
    QString list;   // the statement of the group list
    // The licences whose value is not in the list (or not given) count in a last row of this name, so that the
    // groups add up to every licence of the period; without one they count nowhere.
    QString others = {};
};

Grouping grouping(StatisticsStandard standard)
{
    switch (standard) {
    case StatisticsStandard::Region:
        // Each value once, in the order the office entered them.
        return {QStringLiteral("所属区域"),
                QStringLiteral("select coalesce(所属区域,'') from 所属区域 group by 1 order by min(rowid)"),
                otherRegionsText()};
    case StatisticsStandard::Nature:
        return {QStringLiteral("单位性质"),
                QStringLiteral("select coalesce(单位性质,'') from 单位性质 group by 1 order by min(rowid)")};
    case StatisticsStandard::Category:
        return {QStringLiteral("许可类别"),
                QStringLiteral("select 许可类别 from 发证数据 where 许可类别<>'' group by 许可类别 order by 许可类别")};
    }
    return {};
}

// The period's condition on a table's issue date. A period that holds much of the table is counted over one pass
// of the table ("+" keeps the engine off the date's index): through the index, the engine would fetch each row
// with a seek of its own and sort them all for the grouping.
QString periodCondition(LicenceDatabase &database, const QString &table, const QVariantList &period)
{
    const bool wide = rangeIsWide(database, table, QStringLiteral("发证日期"), period.at(0), period.at(1));
    return (wide ? QStringLiteral("+发证日期") : QStringLiteral("发证日期")) + QStringLiteral(" between ? and ?");
}

bool run(Query &query, const QString &sql, const QVariantList &values, QString *error)
{
    const bool ok = query.exec(sql, values);
    if (!ok && error)
        *error = query.error();
    return ok;
}

} // namespace

QString otherRegionsText()
{
    return QStringLiteral("其他区域");
}

QStringList statisticsStandardTexts()
{
    return {QStringLiteral("按行政区域统计"), QStringLiteral("按经济性质统计"), QStringLiteral("按许可类别统计")};
}

QStringList countedIssueKinds()
{
    return {QStringLiteral("新发"), QStringLiteral("延续"), QStringLiteral("变更"), QStringLiteral("补发")};
}

qint64 StatisticsRow::total() const
{
    qint64 sum = 0;
    for (qint64 count : counts)
        sum += count;
    return sum;
}

std::optional<QList<StatisticsRow>> countStatistics(LicenceDatabase &database, StatisticsStandard standard,
                                                    const QDate &first, const QDate &last, QString *error,
                                                    const Progress &progress)
{
    constexpr int kSteps = 3; // the group list and the two grouped counts
    const auto goOn = [&](int done) {
        if (progress(done, kSteps))
            return true;
        if (error)
            error->clear();
        return false;
    };
    if (!goOn(0))
        return std::nullopt;
    const Grouping g = grouping(standard);
    QList<StatisticsRow> rows;
    QHash<QString, qsizetype> rowOf;
    Query query(database);
    if (!run(query, g.list, {}, error))
        return std::nullopt;
    while (query.next()) {
        const QString group = query.value(0).toString();
        rowOf.insert(group, rows.size());
        rows.append(StatisticsRow{group, {}});
    }
    if (query.failed()) {
        if (error)
            *error = query.error();
        return std::nullopt;
    }
    if (!goOn(1))
        return std::nullopt;
    const bool withOthers = !g.others.isEmpty();
    if (withOthers)
        rows.append(StatisticsRow{g.others, {}});
    // The row a licence counts in: its group's, else the others' (for a value the list lacks, and for none at all:
    // a region never given is not the list's empty region), else none. Without a row for the others, no value
    // counts as the empty one, as it always has.
    const auto rowFor = [&](const QVariant &value) -> StatisticsRow * {
        const auto at = value.isNull() && withOthers ? rowOf.constEnd() : rowOf.constFind(value.toString());
        if (at != rowOf.constEnd())
            return &rows[*at];
        return withOthers ? &rows.last() : nullptr;
    };

    // Two grouped counts over the period, merged against the list: a group of the list that no licence has keeps
    // its zeros.
    const QVariantList period = {dayStart(first), dayEnd(last)};
    const QStringList kinds = countedIssueKinds();
    if (!run(query,
             QStringLiteral("select %1, 发证备注, count(*) from 发证数据 where %2 group by 1, 2")
                     .arg(g.column, periodCondition(database, QStringLiteral("发证数据"), period)),
             period, error))
        return std::nullopt;
    while (query.next()) {
        StatisticsRow *row = rowFor(query.value(0));
        const qsizetype kind = kinds.indexOf(query.value(1).toString());
        if (row && kind >= 0)
            row->counts[static_cast<size_t>(kind)] += query.value(2).toLongLong();
    }
    if (query.failed()) {
        if (error)
            *error = query.error();
        return std::nullopt;
    }
    if (!goOn(2))
        return std::nullopt;
    if (!run(query,
             QStringLiteral("select %1, count(*) from 注销存档 where %2 group by 1")
                     .arg(g.column, periodCondition(database, QStringLiteral("注销存档"), period)),
             period, error))
        return std::nullopt;
    while (query.next()) {
        if (StatisticsRow *row = rowFor(query.value(0)))
            row->counts[4] += query.value(1).toLongLong();
    }
    if (query.failed()) {
        if (error)
            *error = query.error();
        return std::nullopt;
    }
    return rows;
}

QStringList statisticsHeaders()
{
    return {QStringLiteral("名称"), QStringLiteral("合计"), QStringLiteral("新发"), QStringLiteral("延续"),
            QStringLiteral("变更"), QStringLiteral("补发"), QStringLiteral("注销")};
}

QList<int> statisticsWidths()
{
    return {200, 100, 100, 100, 100, 100, 100};
}

QList<QStringList> statisticsGridRows(const QList<StatisticsRow> &rows)
{
    QList<QStringList> grid;
    std::array<qint64, 6> sums{};
    for (const StatisticsRow &row : rows) {
        QStringList texts{row.group, NumberText(static_cast<double>(row.total()))};
        sums[0] += row.total();
        for (size_t i = 0; i < row.counts.size(); ++i) {
            texts << QString::number(row.counts[i]);
            sums[i + 1] += row.counts[i];
        }
        grid << texts;
    }
    grid << QStringList(7);
    QStringList totals{QStringLiteral("按类别统计合计")};
    for (qint64 sum : sums)
        totals << QString::number(sum);
    grid << totals;
    return grid;
}

QString statisticsLogText(const QString &standardText)
{
    return QStringLiteral("“") + standardText + QStringLiteral("”，进行了查询和统计。");
}
