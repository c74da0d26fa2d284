/*
 * Builds the statements behind each register view: the in-force licences, the expired ones, three
 * archive tables, or a query made from the panel's criteria. Column names and comparison signs
 * come from fixed texts in the code. The clerk's text, area and dates are passed as bound values.
 * Criteria that cannot give a statement return no query, and a message goes into refusal when one
 * is asked for. The file also words the operation-log line of a query.
 */
#include "register/RegisterQuery.h"

#include "store/Texts.h"

namespace {

// Appended to every condition that licences() builds, so expired and queried views leave out
// cancelled licences as the normal view does.
const QString kInForce = QStringLiteral(" and 发证备注<>'注销'");

// registerQuery reaches this only from its default branch, that is with the seven text fields. The
// empty result is therefore never put into a condition there.
QString likeColumn(QueryCriteria::Field field)
{
    switch (field) {
    case QueryCriteria::Field::LicenceNumber:
        return QStringLiteral("许可证号");
    case QueryCriteria::Field::UnitName:
        return QStringLiteral("单位名称");
    case QueryCriteria::Field::Address:
        return QStringLiteral("单位地址");
    case QueryCriteria::Field::LegalPerson:
        return QStringLiteral("法定人");
    case QueryCriteria::Field::Category:
        return QStringLiteral("许可类别");
    case QueryCriteria::Field::IssueKind:
        return QStringLiteral("发证备注");
    case QueryCriteria::Field::ScopeNote:
        return QStringLiteral("范围备注");
    default:
        return {};
    }
}

} // namespace

QString likePattern(const QString &text)
{
    // Only a blank stands for any text.
    return likeContains(text).replace(QLatin1Char(' '), QLatin1Char('%'));
}

std::optional<DateRange> criterionDateRange(const QueryCriteria &c)
{
    switch (c.field) {
    case QueryCriteria::Field::IssueDate:
        // The bounds run from the start of the first day to the end of the last, so equal from and
        // to dates cover that whole day.
        return DateRange{QStringLiteral("发证日期"), dayStart(c.from), dayEnd(c.to)};
    case QueryCriteria::Field::Validity:
        return DateRange{QStringLiteral("终止时间"), dayStart(c.from), dayEnd(c.to)};
    default:
        return std::nullopt;
    }
}

std::optional<RowQuery> registerQuery(RegisterView view, const QueryCriteria &c, const QDate &today, QString *refusal,
                                      DateRangeRead dates)
{
    const auto licences = [](const QString &condition, const QVariantList &values) {
        return RowQuery{QStringLiteral("发证数据"), condition + kInForce, values, QStringLiteral("许可证号"), true};
    };
    // An archive query has no condition, so cancelled rows are listed too.
    const auto archive = [](const QString &table) {
        // An archive holds a licence once for every renewal, change or cancellation.
        return RowQuery{table, {}, {}, QStringLiteral("许可证号"), false};
    };
    switch (view) {
    case RegisterView::Normal:
        return RowQuery{
                QStringLiteral("发证数据"), QStringLiteral("发证备注<>'注销'"), {}, QStringLiteral("许可证号"), true};
    case RegisterView::Expired:
        // A licence whose validity ends today counts as expired here.
        return licences(QStringLiteral("终止时间 <=?"), {dayStart(today)});
    case RegisterView::RenewalArchive:
        return archive(QStringLiteral("延续备份"));
    case RegisterView::ChangeArchive:
        return archive(QStringLiteral("变更备份"));
    case RegisterView::CancellationArchive:
        return archive(QStringLiteral("注销存档"));
    case RegisterView::Query:
        break;
    }

    using Field = QueryCriteria::Field;
    // In the query view, having no criterion ticked is refused with a message rather than listing
    // everything.
    switch (c.field) {
    case Field::None:
        if (refusal)
            *refusal = QStringLiteral("没选择，你查询什么？");
        return std::nullopt;
    case Field::IssueDate:
    case Field::Validity: {
        // criterionDateRange always gives a range for these two fields.
        const DateRange range = *criterionDateRange(c);
        // "+" keeps the engine off the date's index, so that it walks the register's order.
        const QString column = dates == DateRangeRead::InRegisterOrder ? QLatin1Char('+') + range.column : range.column;
        return licences(column + QStringLiteral(" between ? and ?"), {range.from, range.to});
    }
    case Field::Area: {
        // The comparison comes from a fixed list and the area is bound as a number, so a typed text can never
        // change the statement.
        const QString sign = c.areaSign.trimmed();
        if (sign != QLatin1String(">") && sign != QLatin1String("<") && sign != QLatin1String("=")) {
            if (refusal)
                *refusal = QStringLiteral("请先选择营业面积的比较方式（>、<或=）。");
            return std::nullopt;
        }
        bool ok = false;
        // "12.5" is accepted; an empty or non-numeric text is refused with its own message.
        const double area = c.text.trimmed().toDouble(&ok);
        if (!ok) {
            if (refusal)
                *refusal = QStringLiteral("营业面积必须是数字，请重新输入。");
            return std::nullopt;
        }
        RowQuery query = licences(QStringLiteral("营业面积 %1 ?").arg(sign), {area});
        query.scanTable = true;
        return query;
    }
    default: {
        const QString pattern = likePattern(c.text);
        // likePatternFits may refuse the pattern, and then refusal already holds the message.
        if (!likePatternFits(pattern, refusal))
            return std::nullopt;
        RowQuery query = licences(likeCondition(likeColumn(c.field)), {pattern});
        // Of the columns searched, only the licence number is in the index the register's order walks.
        query.scanTable = c.field != Field::LicenceNumber;
        return query;
    }
    }
}

QString queryLogText(const QueryCriteria &c)
{
    using Field = QueryCriteria::Field;
    const auto quoted = [&](const QString &lead) {
        // Each lead ends with an opening quote mark that this closing text matches.
        return lead + c.text + QStringLiteral("”，进行了查询。");
    };
    switch (c.field) {
    case Field::LicenceNumber:
        return quoted(QStringLiteral("按许可证号“"));
    case Field::UnitName:
        return quoted(QStringLiteral("按单位名称“"));
    case Field::Address:
        return quoted(QStringLiteral("按单位地址“"));
    case Field::LegalPerson:
        return quoted(QStringLiteral("按单位法定人“"));
    case Field::Category:
        return quoted(QStringLiteral("按许可类别“"));
    case Field::IssueKind:
        return quoted(QStringLiteral("按发证备注“"));
    case Field::ScopeNote:
        return quoted(QStringLiteral("按范围备注“"));
    case Field::IssueDate:
        return QStringLiteral("按发证时间：从") + DateText(c.from) + QStringLiteral("到") + DateText(c.to)
               + QStringLiteral("，进行了查询。");
    case Field::Validity:
        return QStringLiteral("按许可到期时间：从") + DateText(c.from) + QStringLiteral("到") + DateText(c.to)
               + QStringLiteral("，进行了查询。");
    case Field::Area:
        // The sign is logged as the combo box shows it, blank included.
        return QStringLiteral("按营业面积：对") + c.areaSign + c.text + QStringLiteral("的数据进行了查询。");
    // A query with no criterion gives the empty text.
    case Field::None:
        break;
    }
    return {};
}
