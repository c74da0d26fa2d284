#include "register/ExpiryCheck.h"

#include <QDir>
#include <QStringEncoder>

#include <algorithm>

#include "platform/FallbackTableFile.h"
#include "platform/WholeFile.h"
#include "store/ForwardCursor.h"
#include "store/LicenceDatabase.h"
#include "store/Texts.h"

namespace expiry {

namespace {

constexpr qsizetype kChunkBytes = 64 * 1024;

// One list file, written as the rows come: opened at the first line, so that an empty group leaves no file, and
// committed with the notice line, so that a failed write leaves the earlier file as it was. Lines are gathered as
// the engine's UTF-8 and encoded a buffer at a time, not a cell at a time.
class ListWriter
{
public:
    explicit ListWriter(ListFile &list)
        : m_list(list)
        , m_file(list.path)
        , m_encoder("GB18030")
    {
        m_text.reserve(kChunkBytes + 1024);
    }

    void add(QByteArrayView unitName, QByteArrayView licenceNumber, QByteArrayView endDate)
    {
        ++m_list.count;
        if (m_file.failed())
            return;
        appendCell(unitName);
        m_text.append('\t');
        appendCell(licenceNumber);
        m_text.append('\t');
        appendCell(endDate);
        m_text.append("\r\n");
        if (m_text.size() >= kChunkBytes)
            flush();
    }

    // Writes the notice and puts the file in place; nothing for an empty group.
    void finish()
    {
        if (m_list.count == 0)
            return;
        m_text += FallbackTableFile::noticeText().toUtf8();
        flush();
        if (!m_file.commit()) {
            m_list.error = m_file.errorString();
            return;
        }
        m_list.written = true;
    }

    // The run stopped: the earlier file stays.
    void abandon() { m_file.cancel(); }

private:
    // A TAB, CR or LF inside a cell would shift the columns or split the line; in UTF-8 those bytes are never part
    // of another character.
    void appendCell(QByteArrayView cell)
    {
        const qsizetype start = m_text.size();
        m_text.append(cell);
        char *c = m_text.data() + start;
        char *const end = m_text.data() + m_text.size();
        for (; c != end; ++c) {
            if (*c == '\t' || *c == '\r' || *c == '\n')
                *c = ' ';
        }
    }

    void flush()
    {
        m_file.write(m_encoder.encode(QString::fromUtf8(m_text)));
        m_text.clear();
    }

    ListFile &m_list;
    WholeFileWriter m_file;
    QStringEncoder m_encoder;
    QByteArray m_text;
};

QDate limitDay(const QDate &today, int reminderMonths)
{
    // A month counts as 30 days. The statement reads up to the later of the limit and yesterday, since every
    // licence that ended before today is listed whatever the window.
    return std::max(today.addDays(30LL * reminderMonths), today.addDays(-1));
}

// The licences the lists hold. "+" keeps the file's engine off the end date's own index, which would seek every row
// it finds, and on the index of the licences in force, which holds the end dates.
const QString kListed = QStringLiteral("发证备注<>'注销' and (+终止时间 is null or +终止时间 < ?)");

} // namespace

QString soonFileName()
{
    return QStringLiteral("即将到期文件清单.xls");
}

QString expiredFileName()
{
    return QStringLiteral("过期文件清单.xls");
}

Statement statement(const QDate &today, int reminderMonths)
{
    return {QStringLiteral("select 单位名称, 许可证号, 终止时间 from 发证数据 where ") + kListed
                    + QStringLiteral(" order by 许可证号 asc"),
            {dayStart(limitDay(today, reminderMonths).addDays(1))}};
}

Result run(LicenceDatabase &database, const QDate &today, int reminderMonths, const QString &dataDir,
           const Progress &progress)
{
    Result result;
    result.soon.path = QDir(dataDir).filePath(soonFileName());
    result.expired.path = QDir(dataDir).filePath(expiredFileName());

    // The licences to read, counted for the bar along the same index as the read.
    qint64 total = 0;
    if (progress) {
        auto counted = database.read({QStringLiteral("select count(*) from 发证数据 where ") + kListed,
                                      statement(today, reminderMonths).values});
        if (counted && counted->next())
            total = counted->integer(0);
        if (!progress(0, total)) {
            result.cancelled = true;
            return result;
        }
    }
    constexpr qint64 kReportEvery = 4096;
    qint64 done = 0;

    ForwardCursor cursor(database);
    if (!cursor.open(statement(today, reminderMonths))) {
        result.readError = cursor.error();
        return result;
    }

    // Stored date-times are 19-character texts, so text order is time order.
    const QByteArray todayStart = dayStart(today).toUtf8();
    const QByteArray zeroDate = DateText(zeroDateTime()).toUtf8();
    ListWriter soon(result.soon);
    ListWriter expired(result.expired);
    QByteArray endText;
    while (cursor.next()) {
        if (++done % kReportEvery == 0 && progress && !progress(done, std::max(total, done))) {
            soon.abandon();
            expired.abandon();
            result.soon.count = result.expired.count = 0;
            result.cancelled = true;
            return result;
        }
        const QByteArrayView unitName = cursor.text(0);
        const QByteArrayView number = cursor.text(1);
        if (cursor.isNull(2)) {
            expired.add(unitName, number, zeroDate);
            continue;
        }
        const QByteArrayView stored = cursor.text(2);
        endText.clear();
        if (const std::optional<StoredDateTimeParts> parts = plainStoredDateTime(stored)) {
            appendDateText(endText, *parts);
        } else {
            const QDateTime endTime = parseStoredDateTime(QString::fromUtf8(stored));
            endText = endTime.isValid() ? DateText(endTime).toUtf8() : zeroDate;
        }
        if (stored < QByteArrayView(todayStart))
            expired.add(unitName, number, endText);
        else
            soon.add(unitName, number, endText);
    }
    if (!cursor.error().isEmpty()) {
        soon.abandon();
        expired.abandon();
        result.readError = cursor.error();
        result.soon.count = result.expired.count = 0;
        return result;
    }
    result.read = true;
    soon.finish();
    expired.finish();
    return result;
}

} // namespace expiry
