/*
 * Builds the bound statement for the combined query, plus its list columns, log text and
 * choice-list values. Each of the five criteria maps through the info table to four things: its
 * column in 发证数据, the column and table its choice list reads, a log label and a list position.
 * combinedQuery and combinedQueryLogText walk the criteria in enum order, so the conditions and
 * the log labels follow that order.
 */
#include "reports/CombinedQuery.h"

#include "store/Query.h"
#include "store/LicenceDatabase.h"
#include "store/Texts.h"

namespace {

struct CriterionInfo
{
    const char *column;       // in 发证数据
    const char *choiceColumn; // the choice list's column …
    const char *choiceTable;  // … and table
    const char *logLabel;
    QPoint listPosition;
};

const CriterionInfo &info(Criterion criterion)
{
    // Indexed by the Criterion's value, so row i must describe criterion i in the order Region,
    // Nature, IssueKind, Category, Remark. The category and remark lists both read 餐饮类别, from
    // different columns.
    static const CriterionInfo table[kCriteria] = {
            {"所属区域", "所属区域", "所属区域", "按行政区域查询", {85, 53}},
            {"单位性质", "单位性质", "单位性质", "按经济性质查询", {349, 79}},
            {"发证备注", "发证类别", "发证类别", "按发证类别查询", {85, 79}},
            {"许可类别", "类别", "餐饮类别", "按许可类别查询", {349, 53}},
            {"范围备注", "备注", "餐饮类别", "按许可备注项目查询", {85, 105}},
    };
    return table[static_cast<int>(criterion)];
}

} // namespace

std::optional<RowQuery> combinedQuery(const CombinedCriteria &criteria, QString *refusal)
{
    RowQuery query;
    query.table = QStringLiteral("发证数据");
    // Lets every later condition begin with " and ", whether or not anything is ticked.
    QString condition = QStringLiteral("1=1");
    for (int i = 0; i < kCriteria; ++i) {
        const auto criterion = static_cast<Criterion>(i);
        const std::optional<QString> &value = criteria[criterion];
        if (!value)
            continue;
        const QString column = QString::fromUtf8(info(criterion).column);
        // The remark matches as contained text through a LIKE pattern. A pattern likePatternFits
        // refuses ends the build with its message in refusal and no query.
        if (criterion == Criterion::Remark) {
            const QString pattern = likeContains(*value);
            if (!likePatternFits(pattern, refusal))
                return std::nullopt;
            condition += QStringLiteral(" and ") + likeCondition(column);
            query.values << pattern;
        } else {
            // Only the column name, taken from the fixed table, enters the text; the typed value
            // is bound as a parameter.
            condition += QStringLiteral(" and %1=?").arg(column);
            query.values << *value;
        }
    }
    if (criteria.issuePeriod) {
        condition += QStringLiteral(" and 发证日期 between ? and ?");
        // dayStart and dayEnd stretch the two days over their whole span, so an issue on the last
        // day at 23:59:59 still counts.
        query.values << dayStart(criteria.issuePeriod->first) << dayEnd(criteria.issuePeriod->second);
    }
    if (criteria.validity) {
        condition += QStringLiteral(" and 起始时间 >= ? and 终止时间 <= ?");
        query.values << dayStart(criteria.validity->first) << dayEnd(criteria.validity->second);
    }
    // Always appended, so cancelled licences stay out even when no box is ticked.
    condition += QStringLiteral(" and 发证备注<>'注销'");
    query.condition = condition;
    // By licence number, as the register lists them: the walk then follows the index of the licences in force
    // and costs about what counting them does, where the table's own order would read every row whole.
    query.orderColumn = QStringLiteral("许可证号");
    query.uniqueOrder = true;
    return query;
}

QStringList combinedQueryHeaders()
{
    return licenceListHeaders();
}

QList<int> combinedQueryWidths()
{
    return licenceListWidths();
}

QList<ListColumn> combinedQueryColumns()
{
    QList<ListColumn> columns = licenceListColumns();
    // An area never entered reads as one entered as zero does: the column is a number for every licence.
    ListColumn &area = columns.last();
    // The lambda captures the list's own formatter by value, so it wraps it rather than calling
    // itself. columns.last() must be the area column.
    area.format = [shown = area.format](const QVariant &value) {
        return value.isNull() ? NumberText(0) : shown(value);
    };
    return columns;
}

QString combinedQueryLogText(const CombinedCriteria &criteria)
{
    QStringList labels;
    for (int i = 0; i < kCriteria; ++i) {
        const auto criterion = static_cast<Criterion>(i);
        // An unticked criterion still adds an empty entry, so the text always has five places.
        // With only Nature ticked it reads "“，按经济性质查询，，，”并进行了显示。".
        labels << (criteria[criterion] ? QString::fromUtf8(info(criterion).logLabel) : QString());
    }
    return QStringLiteral("“") + labels.join(QStringLiteral("，")) + QStringLiteral("”并进行了显示。");
}

std::optional<QStringList> choiceValues(LicenceDatabase &database, Criterion criterion, QString *error)
{
    const CriterionInfo &c = info(criterion);
    const QString column = QString::fromUtf8(c.choiceColumn);
    Query query(database);
    QStringList values;
    // group by gives each distinct value once, sorted by order by; empty values are skipped in the
    // loop below.
    if (query.exec(QStringLiteral("select %1 from %2 group by %1 order by %1")
                           .arg(column, QString::fromUtf8(c.choiceTable)))) {
        while (query.next()) {
            const QString value = query.value(0).toString();
            if (!value.isEmpty())
                values << value;
        }
    }
    // failed() decides the outcome whatever exec returned, and the message then goes to error.
    if (query.failed()) {
        if (error)
            *error = query.error();
        return std::nullopt;
    }
    return values;
}

QPoint choiceListPosition(Criterion criterion)
{
    return info(criterion).listPosition;
}
