/*
 * Turns dates, times and numbers into the program's display texts and into the fixed stored form,
 * reads stored date-times back, and builds escaped LIKE values. A stored date-time can be read in
 * two ways. parseStoredDateTime reads fields by position into a QDateTime. plainStoredDateTime
 * accepts only the exact 19-character form and hands bare parts to appendDateText or dayText, so
 * long lists never build a QDateTime. DateText(QDate) and appendDateText write their digits by
 * hand for the same reason. likeContains and likeCondition belong together, because the escape
 * character one adds is the one the other declares.
 */
#include "store/Texts.h"

#include <cmath>
#include <cstdio>

QString DateText(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString text = QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
    // The finest unit that is not zero decides how much of the time is written: 14:30:00 gives
    // 14时30分, 9:00:07 gives 9时0分7秒, and midnight gives the date alone.
    if (t.second() != 0)
        text += QStringLiteral("%1时%2分%3秒").arg(t.hour()).arg(t.minute()).arg(t.second());
    else if (t.minute() != 0)
        text += QStringLiteral("%1时%2分").arg(t.hour()).arg(t.minute());
    else if (t.hour() != 0)
        text += QStringLiteral("%1时").arg(t.hour());
    return text;
}

QString DateText(const QDate &value)
{
    // Straight from the date, and written out digit by digit: a local date-time would look the time zone up, and
    // QString::arg parse its pattern, for every cell of a long list.
    int year = 0, month = 0, day = 0;
    value.getDate(&year, &month, &day);
    // The hand-written path below only handles non-negative parts of at most four digits, so any
    // other year goes through QString::arg. Inside the range the text is at most 11 characters
    // (4+1+2+1+2+1), which fits the buffer.
    if (year < 1 || year > 9999)
        return QStringLiteral("%1年%2月%3日").arg(year).arg(month).arg(day);
    char16_t text[16];
    int n = 0;
    // Collects the digits last first and then copies them in reading order: 2014 is gathered as 4,
    // 1, 0, 2.
    const auto number = [&](int part) {
        char16_t digits[4];
        int count = 0;
        do {
            digits[count++] = static_cast<char16_t>(u'0' + part % 10);
            part /= 10;
        } while (part > 0);
        while (count > 0)
            text[n++] = digits[--count];
    };
    number(year);
    text[n++] = u'年';
    number(month);
    text[n++] = u'月';
    number(day);
    text[n++] = u'日';
    return QString(reinterpret_cast<const QChar *>(text), n);
}

QString QueryDateText(const QDate &value)
{
    return QStringLiteral("%1-%2-%3").arg(value.year()).arg(value.month()).arg(value.day());
}

QString NumberText(double value)
{
    char buffer[64];
    // Thirteen significant digits hide binary noise: 0.1+0.2, held as 0.30000000000000004, prints
    // as 0.3.
    std::snprintf(buffer, sizeof buffer, "%.13g", value);
    return QString::fromLatin1(buffer);
}

QDateTime zeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString storedDateTime(const QDateTime &value)
{
    const QDate d = value.date();
    // An invalid time is written as midnight, so the time part still takes its eight characters.
    const QTime t = value.time().isValid() ? value.time() : QTime(0, 0);
    // Formatted by hand: QDate::toString pads years below 1000 inconsistently across locales.
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second());
}

QDateTime parseStoredDateTime(const QString &text)
{
    // Fields are read by position and the separators are not checked. "2014-03-05" gives midnight
    // of that day, and so does any text of 10 to 18 characters; the time is read only when all 19
    // are there.
    if (text.size() < 10)
        return {};
    bool ok[6] = {};
    const int year = text.mid(0, 4).toInt(&ok[0]);
    const int month = text.mid(5, 2).toInt(&ok[1]);
    const int day = text.mid(8, 2).toInt(&ok[2]);
    int hour = 0, minute = 0, second = 0;
    ok[3] = ok[4] = ok[5] = true;
    if (text.size() >= 19) {
        hour = text.mid(11, 2).toInt(&ok[3]);
        minute = text.mid(14, 2).toInt(&ok[4]);
        second = text.mid(17, 2).toInt(&ok[5]);
    }
    // A field that is not a number voids the whole result. A number out of range, such as month
    // 13, leaves the QDate inside the returned value invalid.
    for (bool b : ok) {
        if (!b)
            return {};
    }
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

namespace {

template<typename Char>
std::optional<StoredDateTimeParts> plainParts(const Char *text, qsizetype size)
{
    // Each 'd' demands an ASCII digit and every other character must match exactly, so "2014-3-05
    // …" or a trailing character is refused. Comparing as char32_t lets the same code serve bytes
    // and UTF-16 units.
    static constexpr char kPattern[] = "dddd-dd-dd dd:dd:dd";
    if (size != 19)
        return std::nullopt;
    for (qsizetype i = 0; i < 19; ++i) {
        const auto c = static_cast<char32_t>(text[i]);
        if (kPattern[i] == 'd' ? (c < u'0' || c > u'9') : c != static_cast<char32_t>(kPattern[i]))
            return std::nullopt;
    }
    const auto number = [text](int at, int digits) {
        int value = 0;
        for (int i = 0; i < digits; ++i)
            value = value * 10 + static_cast<int>(text[at + i] - '0');
        return value;
    };
    StoredDateTimeParts p;
    p.year = number(0, 4);
    p.month = number(5, 2);
    p.day = number(8, 2);
    p.hour = number(11, 2);
    p.minute = number(14, 2);
    p.second = number(17, 2);
    // The digit check alone would let month 13 or 25:00:00 through; these calls refuse them.
    if (!QDate::isValid(p.year, p.month, p.day) || !QTime::isValid(p.hour, p.minute, p.second))
        return std::nullopt;
    return p;
}

// Parts from plainParts have at most four digits each, which is what the digits buffer holds.
void appendNumber(QByteArray &out, int value)
{
    char digits[4];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 4);
    while (count > 0)
        out.append(digits[--count]);
}

} // namespace

std::optional<StoredDateTimeParts> plainStoredDateTime(QByteArrayView text)
{
    return plainParts(text.data(), text.size());
}

std::optional<StoredDateTimeParts> plainStoredDateTime(QStringView text)
{
    return plainParts(text.utf16(), text.size());
}

void appendDateText(QByteArray &utf8, const StoredDateTimeParts &parts)
{
    appendNumber(utf8, parts.year);
    utf8.append("年");
    appendNumber(utf8, parts.month);
    utf8.append("月");
    appendNumber(utf8, parts.day);
    utf8.append("日");
    // The nesting matches DateText(QDateTime): the hour is written when any time part is non-zero,
    // the minute when minute or second is, and the second only when it is non-zero.
    if (parts.second != 0 || parts.minute != 0 || parts.hour != 0) {
        appendNumber(utf8, parts.hour);
        utf8.append("时");
        if (parts.second != 0 || parts.minute != 0) {
            appendNumber(utf8, parts.minute);
            utf8.append("分");
            if (parts.second != 0) {
                appendNumber(utf8, parts.second);
                utf8.append("秒");
            }
        }
    }
}

QString dayText(const StoredDateTimeParts &parts)
{
    return DateText(QDate(parts.year, parts.month, parts.day));
}

QString dayStart(const QDate &day)
{
    return storedDateTime(QDateTime(day, QTime(0, 0)));
}

QString dayEnd(const QDate &day)
{
    return storedDateTime(QDateTime(day, QTime(23, 59, 59)));
}

QString likeContains(const QString &text)
{
    // The backslash is doubled first, because doubling it last would also double the backslashes
    // added for % and _. "50%_a" becomes "%50\%\_a%".
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QStringLiteral("%") + escaped + QStringLiteral("%");
}

QString likeCondition(const QString &column)
{
    return column + QStringLiteral(" like ? escape '\\'");
}

bool likePatternFits(const QString &pattern, QString *refusal)
{
    // SQLite's SQLITE_MAX_LIKE_PATTERN_LENGTH as built by Debian.
    constexpr qsizetype kMaxPatternBytes = 50000;
    // A character takes at most three bytes, so only a long pattern needs counting.
    if (pattern.size() * 3 <= kMaxPatternBytes || pattern.toUtf8().size() <= kMaxPatternBytes)
        return true;
    if (refusal)
        *refusal = QStringLiteral("查询内容太长");
    return false;
}

double roundHalfAway(double value, int decimals)
{
    static constexpr double kScales[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    // Decimals 0 to 9 take an exact scale from the table. Any other value, negative ones included,
    // uses pow, so -1 rounds to tens.
    const double scale = decimals >= 0 && decimals < 10 ? kScales[decimals] : std::pow(10.0, decimals);
    // The small nudge keeps values such as 12.345 (stored as 12.3449999…) rounding as the office reads them.
    const double scaled = value * scale;
    // With 2 decimals, 12.345 scales to about 1234.4999…, the nudge lifts it past 1234.5, and
    // std::round rounds away from zero to 1235, giving 12.35.
    const double rounded = std::round(scaled + (scaled >= 0 ? 1e-9 : -1e-9));
    return rounded / scale;
}
