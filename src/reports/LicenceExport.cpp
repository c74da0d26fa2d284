/*
 * Streams every licence not marked 注销, by licence number, into a workbook without building a
 * QString or QDateTime for each cell. When progress is wanted, writeAllLicences first counts the
 * rows. It then opens a forward cursor on statement() and gives each column a kind by matching its
 * name against licenceColumns. Each row becomes byte views: text as stored, dates through
 * writeDateText and reals at 13 significant digits. Progress, and with it cancellation, is checked
 * every 256 rows and once more at the end.
 */
#include "reports/LicenceExport.h"

#include <QList>
#include <QVarLengthArray>

#include <charconv>

#include "platform/WorkbookStream.h"
#include "store/ForwardCursor.h"
#include "store/LicenceRecord.h"
#include "store/Texts.h"

namespace licenceExport {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Two or four digits at a place of the stored form.
int number(QByteArrayView text, qsizetype at, int digits)
{
    int value = 0;
    // Does no checking itself; the caller must have checked the digits. For "2014-03-05 …", at 5
    // with 2 digits gives 3.
    for (int i = 0; i < digits; ++i)
        value = value * 10 + (text.at(at + i) - '0');
    return value;
}

void appendNumber(QByteArray &out, int value)
{
    // Twelve bytes hold any 32-bit int with its sign.
    char buffer[12];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end - buffer);
}

// DateText of the stored form into out, reusing what out holds.
void writeDateText(QByteArray &out, QByteArrayView stored);

} // namespace

QString statement()
{
    return QStringLiteral("select * from 发证数据 where 发证备注<>'注销' order by 许可证号 asc");
}

QString countStatement()
{
    return QStringLiteral("select count(*) from 发证数据 where 发证备注<>'注销'");
}

QByteArray dateTextUtf8(QByteArrayView stored)
{
    QByteArray out;
    writeDateText(out, stored);
    return out;
}

namespace {

void writeDateText(QByteArray &out, QByteArrayView stored)
{
    // The stored form is always YYYY-MM-DD HH:MM:SS; anything else takes the long way.
    static constexpr char kPattern[] = "dddd-dd-dd dd:dd:dd";
    // "2014-03-05 00:00:00" passes the check. "2014-3-5" fails the length test and is parsed
    // through parseStoredDateTime instead.
    bool plain = stored.size() == 19;
    for (qsizetype i = 0; plain && i < 19; ++i)
        plain = kPattern[i] == 'd' ? isDigit(stored.at(i)) : stored.at(i) == kPattern[i];
    // resize(0) keeps the capacity, so each column's buffer is reused row after row.
    out.resize(0);
    if (!plain) {
        const QDateTime parsed = parseStoredDateTime(QString::fromUtf8(stored));
        // A text that does not parse is written back exactly as stored.
        out = parsed.isValid() ? DateText(parsed).toUtf8() : QByteArray(stored.data(), stored.size());
        return;
    }
    const int hour = number(stored, 11, 2);
    const int minute = number(stored, 14, 2);
    const int second = number(stored, 17, 2);
    out.reserve(40);
    appendNumber(out, number(stored, 0, 4));
    out.append("年");
    appendNumber(out, number(stored, 5, 2));
    out.append("月");
    appendNumber(out, number(stored, 8, 2));
    out.append("日");
    // As DateText: the time of day only as far as it is not zero.
    if (second != 0 || minute != 0 || hour != 0) {
        appendNumber(out, hour);
        out.append("时");
        if (second != 0 || minute != 0) {
            appendNumber(out, minute);
            out.append("分");
            if (second != 0) {
                appendNumber(out, second);
                out.append("秒");
            }
        }
    }
}

} // namespace

namespace {

// Reported every so many rows: often enough for a moving bar, seldom enough to cost nothing.
constexpr qint64 kRowsPerReport = 256;

// -1 when the engine cannot count them.
qint64 countLicences(LicenceDatabase &database)
{
    ForwardCursor count(database);
    if (!count.open({countStatement(), {}}) || !count.next())
        return -1;
    bool ok = false;
    // The count is read from the cursor's text; a text that does not parse gives -1.
    const qint64 n = count.text(0).toByteArray().toLongLong(&ok);
    return ok ? n : -1;
}

} // namespace

Outcome writeAllLicences(LicenceDatabase &database, WorkbookStream &workbook, QString *error, qint64 *rows,
                         const Progress &progress)
{
    qint64 written = 0;
    if (rows)
        *rows = 0;
    const auto failed = [&](Outcome outcome, const QString &why) {
        if (error)
            *error = why;
        return outcome;
    };
    qint64 total = 0;
    if (progress) {
        // An unknown count becomes 0. Later reports pass max(total, written), so the total never
        // falls below the rows written.
        total = std::max<qint64>(0, countLicences(database));
        if (!progress(0, total))
            return Outcome::Cancelled;
    }
    ForwardCursor cursor(database);
    if (!cursor.open({statement(), {}}))
        return failed(Outcome::ReadFailed, cursor.error());
    const int columns = cursor.columnCount();
    QStringList names;
    QList<ColumnKind> kinds;
    for (int c = 0; c < columns; ++c) {
        names << cursor.columnName(c);
        ColumnKind kind = ColumnKind::Text;
        // Matched by name, not position, so the column order of select * does not matter; a name
        // that is no licence column stays Text.
        for (LicenceColumn column : licenceColumns()) {
            if (columnName(column) == names.constLast())
                kind = columnKind(column);
        }
        kinds << kind;
    }
    if (!workbook.writeHeader(names))
        return failed(Outcome::WriteFailed, workbook.errorString());
    // The cells point into the cursor's row, or into a converted text kept here until the row is written.
    QVarLengthArray<QByteArrayView, 16> cells(columns);
    // Each column keeps its converted text here, so the view in cells stays valid until appendRow
    // has written the row.
    QVarLengthArray<QByteArray, 16> converted(columns);
    while (cursor.next()) {
        for (int c = 0; c < columns; ++c) {
            if (cursor.isNull(c)) {
                // A null cell is written as an empty view.
                cells[c] = {};
                continue;
            }
            switch (kinds.at(c)) {
            case ColumnKind::Text:
                cells[c] = cursor.text(c);
                break;
            case ColumnKind::DateTime:
                writeDateText(converted[c], cursor.text(c));
                cells[c] = converted[c];
                break;
            case ColumnKind::Real: {
                // As NumberText: %.13g, without the cost of printf.
                char buffer[64];
                // General format with precision 13; for example, 120.5 gives "120.5" and 0.1 gives
                // "0.1".
                const auto end
                        = std::to_chars(buffer, buffer + sizeof buffer, cursor.real(c), std::chars_format::general, 13)
                                  .ptr;
                converted[c] = QByteArray(buffer, end - buffer);
                cells[c] = converted[c];
                break;
            }
            }
        }
        // A failed write stops at once; *rows still holds the rows written before it.
        if (!workbook.appendRow(std::span<const QByteArrayView>(cells.constData(), cells.size())))
            return failed(Outcome::WriteFailed, workbook.errorString());
        ++written;
        if (rows)
            *rows = written;
        if (progress && written % kRowsPerReport == 0 && !progress(written, std::max(total, written)))
            return Outcome::Cancelled;
    }
    // next() returning false does not say why, so the cursor's error tells a read failure from the
    // end of the rows.
    if (!cursor.error().isEmpty())
        return failed(Outcome::ReadFailed, cursor.error());
    // A final report, so the bar reaches its end even when the count is not a multiple of 256.
    if (progress && !progress(written, std::max(total, written)))
        return Outcome::Cancelled;
    return Outcome::Written;
}

} // namespace licenceExport
