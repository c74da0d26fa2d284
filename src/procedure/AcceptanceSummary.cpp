#include "procedure/AcceptanceSummary.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QStringView>

#include <algorithm>
#include <bit>
#include <functional>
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

// The period's rows, read by one statement straight from the engine when the list is opened. What differs from row
// to row (申请人, 法定人, 受理编号, 许可证号) is kept as the engine's UTF-8 bytes and becomes text only when the grid
// asks for the row; what repeats (the days, the areas, the few kinds of application) is read once, and each distinct
// value's text is made once and shared by every row that shows it. A year of an office's registrations is a
// megabyte or two, and one pass costs far less than reading it a block at a time.
class SummaryRows : public RowSource
{
public:
    bool open(LicenceDatabase &database, const QDate &from, const QDate &to, QString *error)
    {
        Statement statement{kStatement, {dayStart(from), dayEnd(to)}};
        ForwardCursor cursor(database);
        if (!cursor.open(statement)) {
            if (error)
                *error = cursor.error();
            return false;
        }
        // The statement's columns: 受理日期, 申请人, 法定人, 申请项目, 受理编号, 许可证号, 营业面积, 发证日期.
        while (cursor.next()) {
            Row row;
            // A registration without its acceptance day reads as the store's zero date, as everywhere.
            const QDate accepted = storedDay(cursor.text(0));
            row.accepted = sharedDayText(accepted.isValid() ? accepted : zeroDateTime().date());
            row.project = sharedProjectText(cursor.text(3));
            // What the grid shows of the licence: 营业场所面积, 许可证号, 办结日期; nothing without the one licence.
            const bool hasLicence = !cursor.isNull(5);
            if (hasLicence) {
                // The column holds reals only, read as the engine keeps them rather than through their text.
                if (!cursor.isNull(6))
                    row.area = sharedAreaText(roundHalfAway(cursor.real(6), 2));
                const QDate issued = storedDay(cursor.text(7));
                if (issued.isValid())
                    row.issued = sharedDayText(issued);
            }
            keep(cursor.text(1));
            keep(cursor.text(2));
            keep(cursor.text(4));
            keep(hasLicence ? cursor.text(5) : QByteArrayView());
            m_rows.push_back(row);
        }
        if (!cursor.error().isEmpty()) {
            if (error)
                *error = cursor.error();
            m_rows.clear();
            return false;
        }
        return true;
    }

    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    int columnCount() const override { return kColumns; }
    QList<QStringList> rows(int first, int n) override
    {
        QList<QStringList> rows;
        const int last = std::min(rowCount(), first + n);
        if (first < 0 || first >= last)
            return rows;
        rows.reserve(last - first);
        for (int i = first; i < last; ++i) {
            const Row &row = m_rows[static_cast<std::size_t>(i)];
            QStringList texts;
            texts.reserve(kColumns);
            texts << QString::number(i + 1) << m_texts[row.accepted] << kept(i, kApplicant) << kept(i, kLegalPerson)
                  << m_texts[row.area] << m_texts[row.project] << kept(i, kAcceptanceNumber)
                  << kept(i, kLicenceNumber) << m_texts[row.issued] << QString();
            rows.append(std::move(texts));
        }
        return rows;
    }
    bool forEachKey(const QList<std::pair<int, int>> &ranges,
                    const std::function<bool(const QString &key)> &visit) override
    {
        for (const auto &[first, last] : ranges) {
            for (int row = std::max(first, 0); row <= last && row < rowCount(); ++row) {
                if (!visit(kept(row, kAcceptanceNumber)))
                    return true;
            }
        }
        return true;
    }

private:
    static constexpr int kColumns = 10;
    // The texts kept as bytes, in the order they are kept for each row.
    enum KeptText { kApplicant, kLegalPerson, kAcceptanceNumber, kLicenceNumber, kKeptTexts };

    // A row's shared texts, by their place in m_texts; 0 is the empty text.
    struct Row
    {
        int accepted = 0;
        int project = 0;
        int area = 0;
        int issued = 0;
    };

    void keep(QByteArrayView bytes)
    {
        m_bytes.append(bytes);
        m_ends.push_back(m_bytes.size());
    }
    QString kept(int row, KeptText text) const
    {
        const std::size_t i = static_cast<std::size_t>(row) * kKeptTexts + text;
        const qsizetype from = i == 0 ? 0 : m_ends[i - 1];
        return QString::fromUtf8(QByteArrayView(m_bytes.constData() + from, m_ends[i] - from));
    }

    int share(QString text)
    {
        m_texts.append(std::move(text));
        return static_cast<int>(m_texts.size()) - 1;
    }
    int sharedDayText(const QDate &day)
    {
        auto it = m_dayTexts.constFind(day.toJulianDay());
        if (it == m_dayTexts.cend())
            it = m_dayTexts.insert(day.toJulianDay(), share(DateText(day)));
        return *it;
    }
    int sharedAreaText(double area)
    {
        const auto key = std::bit_cast<qint64>(area);
        auto it = m_areaTexts.constFind(key);
        if (it == m_areaTexts.cend())
            it = m_areaTexts.insert(key, share(NumberText(area)));
        return *it;
    }
    int sharedProjectText(QByteArrayView bytes)
    {
        // The engine's bytes serve as the key for the look-up without being copied.
        auto it = m_projectTexts.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (it == m_projectTexts.cend())
            it = m_projectTexts.insert(bytes.toByteArray(), share(QString::fromUtf8(bytes)));
        return *it;
    }

    std::vector<Row> m_rows;
    QByteArray m_bytes;
    std::vector<qsizetype> m_ends; // where each kept text ends in m_bytes
    QStringList m_texts{QString()};
    QHash<qint64, int> m_dayTexts;  // by Julian day
    QHash<qint64, int> m_areaTexts; // by the rounded area's bits
    QHash<QByteArray, int> m_projectTexts;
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
