#include "register/RegisterQuery.h"

#include "store/Texts.h"

const QString kNormalRegisterSql
        = QStringLiteral("select * from 发证数据  where 发证备注<>'注销' order by 许可证号 asc");

namespace {

const QString kInForce = QStringLiteral(" and 发证备注<>'注销' order by 许可证号 asc");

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
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // Only a blank stands for any text.
    QString pattern = QStringLiteral("%") + escaped + QStringLiteral("%");
    pattern.replace(QLatin1Char(' '), QLatin1Char('%'));
    return pattern;
}

QString likeCondition(const QString &column)
{
    return column + QStringLiteral(" like ? escape '\\'");
}

std::optional<Statement> registerStatement(RegisterView view, const QueryCriteria &c, const QDate &today,
                                           QString *refusal)
{
    switch (view) {
    case RegisterView::Normal:
        return Statement{kNormalRegisterSql, {}};
    case RegisterView::Expired:
        // A licence whose validity ends today counts as expired here.
        return Statement{QStringLiteral("select * from 发证数据 where 终止时间 <=?") + kInForce, {dayStart(today)}};
    case RegisterView::RenewalArchive:
        return Statement{QStringLiteral("select * from 延续备份 order by 许可证号 asc"), {}};
    case RegisterView::ChangeArchive:
        return Statement{QStringLiteral("select * from 变更备份 order by 许可证号 asc"), {}};
    case RegisterView::CancellationArchive:
        return Statement{QStringLiteral("select * from 注销存档 order by 许可证号 asc"), {}};
    case RegisterView::Query:
        break;
    }

    using Field = QueryCriteria::Field;
    switch (c.field) {
    case Field::None:
        if (refusal)
            *refusal = QStringLiteral("没选择，你查询什么？");
        return std::nullopt;
    case Field::IssueDate:
        return Statement{QStringLiteral("select * from 发证数据 where 发证日期 between ? and ?") + kInForce,
                         {dayStart(c.from), dayEnd(c.to)}};
    case Field::Validity:
        return Statement{QStringLiteral("select * from 发证数据 where 终止时间 between ? and ?") + kInForce,
                         {dayStart(c.from), dayEnd(c.to)}};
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
        const double area = c.text.trimmed().toDouble(&ok);
        if (!ok) {
            if (refusal)
                *refusal = QStringLiteral("营业面积必须是数字，请重新输入。");
            return std::nullopt;
        }
        return Statement{QStringLiteral("select * from 发证数据 where 营业面积 %1 ?").arg(sign) + kInForce, {area}};
    }
    default:
        return Statement{QStringLiteral("select * from 发证数据 where ") + likeCondition(likeColumn(c.field))
                                 + kInForce,
                         {likePattern(c.text)}};
    }
}

QString queryLogText(const QueryCriteria &c)
{
    using Field = QueryCriteria::Field;
    const auto quoted = [&](const QString &lead) {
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
        return QStringLiteral("按营业面积：对") + c.areaSign + c.text + QStringLiteral("的数据进行了查询。");
    case Field::None:
        break;
    }
    return {};
}
