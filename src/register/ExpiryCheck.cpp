#include "register/ExpiryCheck.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringEncoder>

#include <algorithm>

#include "platform/FallbackTableFile.h"
#include "store/LicenceDatabase.h"
#include "store/Texts.h"

namespace expiry {

namespace {

constexpr qsizetype kChunkChars = 32 * 1024;

// One list file, written as the rows come: opened at the first line, so that an empty group leaves no file, and
// committed with the notice line, so that a failed write leaves the earlier file as it was.
class ListWriter
{
public:
    explicit ListWriter(ListFile &list)
        : m_list(list)
        , m_file(list.path)
        , m_encoder("GB18030")
    {}

    void add(const QString &unitName, const QString &licenceNumber, const QString &endDate)
    {
        ++m_list.count;
        if (m_failed)
            return;
        if (!m_file.isOpen() && !m_file.open(QIODevice::WriteOnly)) {
            fail();
            return;
        }
        appendCell(unitName);
        m_text += u'\t';
        appendCell(licenceNumber);
        m_text += u'\t';
        m_text += endDate;
        m_text += QStringLiteral("\r\n");
        if (m_text.size() >= kChunkChars)
            flush();
    }

    // Writes the notice and puts the file in place; nothing for an empty group.
    void finish()
    {
        if (m_list.count == 0 || m_failed)
            return;
        m_text += FallbackTableFile::noticeText();
        flush();
        if (m_failed)
            return;
        if (!m_file.commit()) {
            fail();
            return;
        }
        if (!QFile::setPermissions(m_list.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            m_list.error = QStringLiteral("无法设置文件的访问权限");
            return;
        }
        m_list.written = true;
    }

    // The run stopped: the earlier file stays.
    void abandon()
    {
        if (m_file.isOpen())
            m_file.cancelWriting();
    }

private:
    // A TAB or a line break inside a cell would shift the columns or split the line.
    void appendCell(const QString &cell)
    {
        const qsizetype start = m_text.size();
        m_text += cell;
        for (qsizetype i = start; i < m_text.size(); ++i) {
            const QChar c = m_text.at(i);
            if (c == u'\t' || c == u'\r' || c == u'\n')
                m_text[i] = u' ';
        }
    }

    void flush()
    {
        const QByteArray bytes = m_encoder.encode(m_text);
        m_text.clear();
        if (m_file.write(bytes) != bytes.size())
            fail();
    }

    void fail()
    {
        m_failed = true;
        m_list.error = m_file.errorString();
        if (m_file.isOpen())
            m_file.cancelWriting();
    }

    ListFile &m_list;
    QSaveFile m_file;
    QStringEncoder m_encoder;
    QString m_text;
    bool m_failed = false;
};

QDate limitDay(const QDate &today, int reminderMonths)
{
    // A month counts as 30 days. The statement reads up to the later of the limit and yesterday, since every
    // licence that ended before today is listed whatever the window.
    return std::max(today.addDays(30LL * reminderMonths), today.addDays(-1));
}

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
    return {QStringLiteral("select 单位名称, 许可证号, 终止时间 from 发证数据 where 发证备注<>'注销' and "
                           "(终止时间 is null or 终止时间 < ?) order by 许可证号 asc"),
            {dayStart(limitDay(today, reminderMonths).addDays(1))}};
}

Result run(LicenceDatabase &database, const QDate &today, int reminderMonths, const QString &dataDir)
{
    Result result;
    result.soon.path = QDir(dataDir).filePath(soonFileName());
    result.expired.path = QDir(dataDir).filePath(expiredFileName());

    const Statement s = statement(today, reminderMonths);
    QSqlQuery query(database.connection());
    query.setForwardOnly(true);
    bool ok = query.prepare(s.sql);
    for (int i = 0; ok && i < s.values.size(); ++i)
        query.bindValue(i, LicenceDatabase::bindable(s.values.at(i)));
    if (!ok || !query.exec()) {
        result.readError = query.lastError().text();
        return result;
    }

    // Stored date-times are 19-character texts, so text order is time order.
    const QString todayStart = dayStart(today);
    const QString zeroDate = DateText(zeroDateTime());
    ListWriter soon(result.soon);
    ListWriter expired(result.expired);
    while (query.next()) {
        const QVariant end = query.value(2);
        const QString unitName = query.value(0).toString();
        const QString number = query.value(1).toString();
        if (end.isNull()) {
            expired.add(unitName, number, zeroDate);
            continue;
        }
        const QString stored = end.toString();
        const QDateTime endTime = parseStoredDateTime(stored);
        const QString endText = endTime.isValid() ? DateText(endTime) : zeroDate;
        if (stored < todayStart)
            expired.add(unitName, number, endText);
        else
            soon.add(unitName, number, endText);
    }
    if (query.lastError().isValid()) {
        soon.abandon();
        expired.abandon();
        result.readError = query.lastError().text();
        result.soon.count = result.expired.count = 0;
        return result;
    }
    result.read = true;
    soon.finish();
    expired.finish();
    return result;
}

} // namespace expiry
