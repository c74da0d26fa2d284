#include "reports/LicenceExport.h"

#include <QList>

#include <cstdio>

#include "platform/SpreadsheetWriter.h"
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
    for (int i = 0; i < digits; ++i)
        value = value * 10 + (text.at(at + i) - '0');
    return value;
}

void appendNumber(QByteArray &out, int value)
{
    char buffer[12];
    const int n = std::snprintf(buffer, sizeof buffer, "%d", value);
    out.append(buffer, n);
}

} // namespace

QString statement()
{
    return QStringLiteral("select * from 发证数据 where 发证备注<>'注销' order by 许可证号 asc");
}

QByteArray dateTextUtf8(QByteArrayView stored)
{
    // The stored form is always YYYY-MM-DD HH:MM:SS; anything else takes the long way.
    static constexpr char kPattern[] = "dddd-dd-dd dd:dd:dd";
    bool plain = stored.size() == 19;
    for (qsizetype i = 0; plain && i < 19; ++i)
        plain = kPattern[i] == 'd' ? isDigit(stored.at(i)) : stored.at(i) == kPattern[i];
    if (!plain) {
        const QDateTime parsed = parseStoredDateTime(QString::fromUtf8(stored));
        return parsed.isValid() ? DateText(parsed).toUtf8() : QByteArray(stored.data(), stored.size());
    }
    const int hour = number(stored, 11, 2);
    const int minute = number(stored, 14, 2);
    const int second = number(stored, 17, 2);
    QByteArray out;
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
    return out;
}

Outcome writeAllLicences(LicenceDatabase &database, SpreadsheetWriter &writer, QString *error, qint64 *rows)
{
    qint64 written = 0;
    if (rows)
        *rows = 0;
    ForwardCursor cursor(database);
    if (!cursor.open({statement(), {}})) {
        if (error)
            *error = cursor.error();
        return Outcome::ReadFailed;
    }
    const int columns = cursor.columnCount();
    QStringList names;
    QList<ColumnKind> kinds;
    for (int c = 0; c < columns; ++c) {
        names << cursor.columnName(c);
        ColumnKind kind = ColumnKind::Text;
        for (LicenceColumn column : licenceColumns()) {
            if (columnName(column) == names.constLast())
                kind = columnKind(column);
        }
        kinds << kind;
    }
    if (!writer.writeHeader(names)) {
        if (error)
            *error = writer.errorString();
        return Outcome::WriteFailed;
    }
    QList<QByteArray> cells(columns);
    while (cursor.next()) {
        for (int c = 0; c < columns; ++c) {
            if (cursor.isNull(c)) {
                cells[c].clear();
                continue;
            }
            switch (kinds.at(c)) {
            case ColumnKind::Text:
                cells[c] = cursor.text(c).toByteArray();
                break;
            case ColumnKind::DateTime:
                cells[c] = dateTextUtf8(cursor.text(c));
                break;
            case ColumnKind::Real: {
                char buffer[64];
                const int n = std::snprintf(buffer, sizeof buffer, "%.13g", cursor.real(c));
                cells[c] = QByteArray(buffer, n);
                break;
            }
            }
        }
        if (!writer.appendRow(cells)) {
            if (error)
                *error = writer.errorString();
            return Outcome::WriteFailed;
        }
        ++written;
        if (rows)
            *rows = written;
    }
    if (!cursor.error().isEmpty()) {
        if (error)
            *error = cursor.error();
        return Outcome::ReadFailed;
    }
    return Outcome::Written;
}

} // namespace licenceExport
