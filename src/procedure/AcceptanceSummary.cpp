#include "procedure/AcceptanceSummary.h"

#include <QDateTime>
#include <QStringView>
#include <QTime>

#include "store/Texts.h"

namespace acceptanceSummary {

namespace {

// The registration's only licence in one value: its number, area and issue date joined by a unit separator, from
// the one licence row that carries the acceptance number; NULL when there is none or more than one. One look-up
// a row instead of one for each of the three values.
const QString kLicence = QStringLiteral(
        "(select case when count(*) = 1 then 许可证号 || char(31) || ifnull(营业面积, '') || char(31) || "
        "ifnull(发证日期, '') end from 发证数据 where 发证数据.受理编号 = 受理信息.受理编号)");
constexpr QChar kSeparator(0x1f);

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

// What the grid shows of the licence: 营业场所面积, 许可证号, 办结日期; nothing without the one licence.
struct LicenceCells
{
    QString area;
    QString number;
    QString issued;
};

LicenceCells licenceCells(const QString &joined)
{
    const QList<QStringView> parts = QStringView(joined).split(kSeparator);
    if (parts.size() != 3)
        return {};
    LicenceCells cells;
    bool isNumber = false;
    const double area = parts.at(1).toDouble(&isNumber);
    if (isNumber)
        cells.area = NumberText(roundHalfAway(area, 2));
    cells.number = parts.at(0).toString();
    const QDate issued = storedDay(parts.at(2).toString());
    if (issued.isValid())
        cells.issued = DateText(issued);
    return cells;
}

// The rows as the list reads them (序号, 受理日期, 申请人, 法定人, 申请项目, 受理编号, the licence), laid out in
// the summary's ten columns.
class SummaryRows : public RowSource
{
public:
    explicit SummaryRows(std::unique_ptr<QueryRows> read)
        : m_read(std::move(read))
    {}

    bool open(QString *error) { return m_read->open(error); }
    int rowCount() const override { return m_read->rowCount(); }
    int columnCount() const override { return static_cast<int>(headers().size()); }
    QList<QStringList> rows(int first, int n) override
    {
        QList<QStringList> rows = m_read->rows(first, n);
        for (QStringList &row : rows) {
            const LicenceCells licence = licenceCells(row.at(6));
            row = {row.at(0), row.at(1), row.at(2),      row.at(3),      licence.area,
                   row.at(4), row.at(5), licence.number, licence.issued, QString()};
        }
        return rows;
    }
    bool forEachKey(const QList<std::pair<int, int>> &ranges,
                    const std::function<bool(const QString &key)> &visit) override
    {
        return m_read->forEachKey(ranges, visit);
    }

private:
    std::unique_ptr<QueryRows> m_read;
};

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
    q.keepRowIds = true;
    return q;
}

std::unique_ptr<RowSource> rows(LicenceDatabase &database, const QDate &from, const QDate &to, QString *error)
{
    const QList<ListColumn> read = {ListColumn::runningNumber(),
                                    acceptanceDay(QStringLiteral("受理日期")),
                                    ListColumn::text(QStringLiteral("申请人")),
                                    ListColumn::text(QStringLiteral("法定人")),
                                    ListColumn::text(QStringLiteral("申请项目")),
                                    ListColumn::text(QStringLiteral("受理编号")),
                                    ListColumn::text(kLicence)};
    auto summary = std::make_unique<SummaryRows>(
            std::make_unique<QueryRows>(database, query(from, to), read, QStringLiteral("受理编号")));
    if (!summary->open(error))
        return nullptr;
    return summary;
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
