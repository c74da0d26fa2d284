#include "procedure/AcceptanceSummary.h"

#include <QDateTime>
#include <QStringView>
#include <QTime>

#include "store/Texts.h"

namespace acceptanceSummary {

namespace {

// A value of the registration's only licence: the one licence row that carries its acceptance number, NULL when
// there is none or more than one.
QString licenceValue(const QString &column)
{
    return QStringLiteral("(select case when count(*) = 1 then max(发证数据.%1) end from 发证数据 "
                          "where 发证数据.受理编号 = 受理信息.受理编号)")
            .arg(column);
}

// The day of a stored date-time ("2026-03-05 14:30:00"), read from its text alone: a local date-time would look the
// time zone up for every cell of a long list.
QDate storedDay(const QVariant &value)
{
    const QString text = value.toString();
    if (text.size() < 10)
        return {};
    return QDate(QStringView(text).mid(0, 4).toInt(), QStringView(text).mid(5, 2).toInt(),
                 QStringView(text).mid(8, 2).toInt());
}

// The day of the acceptance; a registration without one reads as the store's zero date, as everywhere.
ListColumn acceptanceDay(const QString &column)
{
    return {column, [](const QVariant &v) {
                const QDate day = v.isNull() ? QDate() : storedDay(v);
                return DateText(day.isValid() ? day : zeroDateTime().date());
            }};
}

// The day of the licence's issue: nothing without the one licence.
ListColumn issueDay(const QString &expression)
{
    return {expression, [](const QVariant &v) {
                const QDate day = v.isNull() ? QDate() : storedDay(v);
                return day.isValid() ? DateText(day) : QString();
            }};
}

} // namespace

QStringList headers()
{
    return {QStringLiteral("序号"),     QStringLiteral("受理日期"),     QStringLiteral("企业名称"),
            QStringLiteral("法人姓名"), QStringLiteral("营业场所面积"), QStringLiteral("办理事项"),
            QStringLiteral("受理文号"), QStringLiteral("许可证号"),     QStringLiteral("办结日期"),
            QStringLiteral("备注")};
}

QList<int> columnWidths()
{
    return {30, 100, 100, 100, 100, 100, 100, 100, 100, 100};
}

RowQuery query(const QDate &from, const QDate &to)
{
    RowQuery q;
    q.table = QStringLiteral("受理信息");
    q.condition = QStringLiteral("受理日期 between ? and ?");
    q.values = {QDateTime(from, QTime(0, 0, 0)), QDateTime(to, QTime(23, 59, 59))};
    q.orderColumn = QStringLiteral("受理日期");
    q.uniqueOrder = false;
    return q;
}

QList<ListColumn> columns()
{
    return {ListColumn::runningNumber(),
            acceptanceDay(QStringLiteral("受理日期")),
            ListColumn::text(QStringLiteral("申请人")),
            ListColumn::text(QStringLiteral("法定人")),
            ListColumn::area(licenceValue(QStringLiteral("营业面积"))),
            ListColumn::text(QStringLiteral("申请项目")),
            ListColumn::text(QStringLiteral("受理编号")),
            ListColumn::text(licenceValue(QStringLiteral("许可证号"))),
            issueDay(licenceValue(QStringLiteral("发证日期"))),
            ListColumn::text(QStringLiteral("null"))};
}

std::unique_ptr<QueryRows> rows(LicenceDatabase &database, const QDate &from, const QDate &to)
{
    return std::make_unique<QueryRows>(database, query(from, to), columns(), QStringLiteral("受理编号"));
}

QString templateName()
{
    return QStringLiteral("受理登记表");
}

QSet<int> numberColumns()
{
    return {0, 4};
}

} // namespace acceptanceSummary
