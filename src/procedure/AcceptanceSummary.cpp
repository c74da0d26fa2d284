#include "procedure/AcceptanceSummary.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QStringView>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <vector>

#include "store/ForwardCursor.h"
#include "store/Texts.h"

namespace acceptanceSummary {

namespace {

// The period's registrations, each with its licence when exactly one licence carries its acceptance number: a
// licence that has another beside it matches nothing, and the registration keeps one row with empty licence columns.
const QString kStatement = QStringLiteral(
        "select a.受理日期, a.申请人, a.法定人, a.申请项目, a.受理编号, b.许可证号, b.营业面积, b.发证日期 "
        "from 受理信息 a left join 发证数据 b on b.受理编号 = a.受理编号 and not exists (select 1 from 发证数据 c "
        "where c.受理编号 = a.受理编号 and c.rowid <> b.rowid) "
        "where a.受理日期 between ? and ? order by a.受理日期, a.rowid");

// The day of a stored date-time ("2026-03-05 14:30:00"), read from its text alone: a local date-time would look the
// time zone up for every cell of a long list.
QDate storedDay(QByteArrayView text)
{
    if (text.size() < 10)
        return {};
    const auto digits = [&text](qsizetype from, qsizetype n, int *value) {
        *value = 0;
        for (qsizetype i = from; i < from + n; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            *value = *value * 10 + (text[i] - '0');
        }
        return true;
    };
    int year = 0, month = 0, day = 0;
    if (digits(0, 4, &year) && digits(5, 2, &month) && digits(8, 2, &day))
        return QDate::isValid(year, month, day) ? QDate(year, month, day) : QDate();
    // Anything but plain digits is read as the number it shows, as a text box would.
    const QString wide = QString::fromUtf8(text);
    return QDate(QStringView(wide).mid(0, 4).toInt(), QStringView(wide).mid(5, 2).toInt(),
                 QStringView(wide).mid(8, 2).toInt());
}

// DateText of a day of the years 1 to 9999, written out directly: the list shows one or two of them a row.
QString dayText(const QDate &day)
{
    if (day.year() < 1 || day.year() > 9999)
        return DateText(day);
    char16_t text[16];
    int n = 0;
    const auto number = [&](int value) {
        char16_t digits[4];
        int count = 0;
        do {
            digits[count++] = static_cast<char16_t>(u'0' + value % 10);
            value /= 10;
        } while (value > 0);
        while (count > 0)
            text[n++] = digits[--count];
    };
    int year = 0, month = 0, dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    number(year);
    text[n++] = u'年';
    number(month);
    text[n++] = u'月';
    number(dayOfMonth);
    text[n++] = u'日';
    return QString(reinterpret_cast<const QChar *>(text), n);
}

// NumberText of an area already rounded to two decimals, written from its hundredths; other values as NumberText.
QString areaText(double value)
{
    const double hundredths = std::round(value * 100);
    if (value == 0 || !(std::fabs(hundredths) < 1e12) || hundredths / 100 != value)
        return NumberText(value);
    auto whole = static_cast<long long>(std::fabs(hundredths));
    char text[24];
    int n = 0;
    const int fraction = static_cast<int>(whole % 100);
    whole /= 100;
    char digits[16];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (value < 0)
        text[n++] = '-';
    while (count > 0)
        text[n++] = digits[--count];
    if (fraction != 0) {
        text[n++] = '.';
        text[n++] = static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0)
            text[n++] = static_cast<char>('0' + fraction % 10);
    }
    return QString::fromLatin1(text, n);
}

// The period's rows, read by one statement straight from the engine when the list is opened and kept as the
// engine's UTF-8 bytes; a row becomes the summary's ten texts only when the grid asks for it. A year of an office's
// registrations is a few megabytes, and one pass costs far less than reading it a block at a time.
class SummaryRows : public RowSource
{
public:
    // 受理日期, 申请人, 法定人, 申请项目, 受理编号, 许可证号, 营业面积, 发证日期.
    static constexpr int kRead = 8;

    bool open(LicenceDatabase &database, const QDate &from, const QDate &to, QString *error)
    {
        Statement statement{kStatement, query(from, to).values};
        ForwardCursor cursor(database);
        if (!cursor.open(statement)) {
            if (error)
                *error = cursor.error();
            return false;
        }
        m_bytes.reserve(1 << 20);
        m_ends.push_back(0);
        while (cursor.next()) {
            for (int c = 0; c < kRead; ++c) {
                m_bytes.append(cursor.text(c));
                m_ends.push_back(static_cast<qsizetype>(m_bytes.size()));
            }
            m_hasLicence.push_back(!cursor.isNull(5));
        }
        if (!cursor.error().isEmpty()) {
            if (error)
                *error = cursor.error();
            m_bytes.clear();
            m_ends.clear();
            m_hasLicence.clear();
            return false;
        }
        return true;
    }

    int rowCount() const override { return static_cast<int>(m_hasLicence.size()); }
    int columnCount() const override { return static_cast<int>(headers().size()); }
    QList<QStringList> rows(int first, int n) override
    {
        QList<QStringList> rows;
        const int last = std::min(rowCount(), first + n);
        if (first < 0 || first >= last)
            return rows;
        rows.reserve(last - first);
        for (int row = first; row < last; ++row) {
            const QDate accepted = storedDay(bytes(row, 0));
            // What the grid shows of the licence: 营业场所面积, 许可证号, 办结日期; nothing without the one licence.
            QString area;
            QString number;
            QString issued;
            if (m_hasLicence[static_cast<std::size_t>(row)]) {
                bool isNumber = false;
                const double value
                        = QByteArray::fromRawData(bytes(row, 6).data(), bytes(row, 6).size()).toDouble(&isNumber);
                if (isNumber)
                    area = areaText(roundHalfAway(value, 2));
                number = text(row, 5);
                const QDate day = storedDay(bytes(row, 7));
                if (day.isValid())
                    issued = dayText(day);
            }
            // A registration without its acceptance day reads as the store's zero date, as everywhere.
            rows.append({QString::number(row + 1), dayText(accepted.isValid() ? accepted : zeroDateTime().date()),
                         text(row, 1), text(row, 2), area, text(row, 3), text(row, 4), number, issued, QString()});
        }
        return rows;
    }
    bool forEachKey(const QList<std::pair<int, int>> &ranges,
                    const std::function<bool(const QString &key)> &visit) override
    {
        for (const auto &[first, last] : ranges) {
            for (int row = std::max(first, 0); row <= last && row < rowCount(); ++row) {
                if (!visit(text(row, 4)))
                    return true;
            }
        }
        return true;
    }

private:
    QByteArrayView bytes(int row, int column) const
    {
        const std::size_t i = static_cast<std::size_t>(row) * kRead + static_cast<std::size_t>(column);
        return QByteArrayView(m_bytes.constData() + m_ends[i], m_ends[i + 1] - m_ends[i]);
    }
    QString text(int row, int column) const { return QString::fromUtf8(bytes(row, column)); }

    QByteArray m_bytes;
    std::vector<qsizetype> m_ends; // where each value ends in m_bytes, after a leading 0
    std::vector<bool> m_hasLicence;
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
    auto summary = std::make_unique<SummaryRows>();
    if (!summary->open(database, from, to, error))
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
