/*
 * Converts values read from old Jet tables into values for our columns, and into the text the
 * import report shows. mapJetValue first looks at the target column kind and then at the Jet kind,
 * using the small parsers here for numbers, yes/no texts and dates. A conversion that fails
 * becomes a refused result, not an error. Dates are formatted by jetDateText, whether they come as
 * Jet day numbers or as typed text that parseOldDateText has read.
 */
#include "legacy/LegacyValues.h"

#include <cmath>

#include <QRegularExpression>

#include "store/Texts.h"

namespace {

constexpr double kFirstJetDay = -657434.0; // 100-01-01
constexpr double kLastJetDay = 2958465.0;  // 9999-12-31

// Accepts only finite doubles with no fraction: 3.0 gives 3, while 3.5 and NaN give nothing. The
// 9e15 bound stays under 2^53, where every whole double is exact, so the cast to qint64 cannot
// lose digits or overflow.
std::optional<qint64> wholeNumber(double value)
{
    if (!std::isfinite(value) || value != std::trunc(value) || std::fabs(value) > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(value);
}

// Blanks around the text are ignored, and a parse that yields infinity or NaN counts as no number.
std::optional<double> numberFromText(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Case and surrounding blanks are ignored, and both 1 and -1 read as yes. A text in neither list
// gives nothing, which the caller refuses.
std::optional<bool> booleanFromText(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QStringLiteral("是") || t == QStringLiteral("true") || t == QStringLiteral("yes")
        || t == QStringLiteral("1") || t == QStringLiteral("-1"))
        return true;
    if (t == QStringLiteral("否") || t == QStringLiteral("false") || t == QStringLiteral("no")
        || t == QStringLiteral("0"))
        return false;
    return std::nullopt;
}

// An invalid QVariant flagged as refused: the row goes in with this field NULL and the report
// lists the original value.
MappedValue refused()
{
    return {QVariant(), true};
}

MappedValue storedDate(const std::optional<QString> &text)
{
    if (!text)
        return refused();
    return {*text, false};
}

// A parsed date-time reaches the stored form through storedDateTime; a missing one is refused.
MappedValue storedDate(const std::optional<QDateTime> &dateTime)
{
    if (!dateTime)
        return refused();
    return {storedDateTime(*dateTime), false};
}

} // namespace

// The fraction is measured forward from the whole day, so negative days keep a forward time. For
// example, -1.25 gives whole -1 and 0.25 of a day, which is 21600 seconds, so the result is
// 1899-12-29 06:00:00.
std::optional<QString> jetDateText(double days)
{
    if (!std::isfinite(days) || days < kFirstJetDay || days >= kLastJetDay + 1.0)
        return std::nullopt;
    const double whole = std::trunc(days);
    qint64 seconds = std::llround(std::fabs(days - whole) * 86400.0);
    qint64 day = static_cast<qint64>(whole);
    // Rounding to the second can reach a full day: 0.9999999 rounds to 86400 seconds and becomes
    // 00:00:00 of the next day.
    if (seconds >= 86400) {
        seconds -= 86400;
        day += 1;
    }
    // Formatted by hand: going through QDateTime would consult the time zone for every value.
    int year = 0, month = 0, dayOfMonth = 0;
    QDate(1899, 12, 30).addDays(day).getDate(&year, &month, &dayOfMonth);
    // Rounding up from the last day of 9999 lands in year 10000. That year is refused here, even
    // though the range check above let the value through.
    if (year < 100 || year > 9999)
        return std::nullopt;
    const int parts[6] = {year,
                          month,
                          dayOfMonth,
                          static_cast<int>(seconds / 3600),
                          static_cast<int>(seconds / 60 % 60),
                          static_cast<int>(seconds % 60)};
    char text[19];
    // Writes the value into the given number of places from the right, padded with zeros, so year
    // 100 becomes 0100. The buffer has no terminator, so fromLatin1 is given the length.
    const auto put = [&](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = static_cast<char>('0' + value % 10);
    };
    put(0, parts[0], 4);
    text[4] = '-';
    put(5, parts[1], 2);
    text[7] = '-';
    put(8, parts[2], 2);
    text[10] = ' ';
    put(11, parts[3], 2);
    text[13] = ':';
    put(14, parts[4], 2);
    text[16] = ':';
    put(17, parts[5], 2);
    return QString::fromLatin1(text, 19);
}

std::optional<QDateTime> parseOldDateText(const QString &text)
{
    static const QRegularExpression numeric(QStringLiteral(
            R"(^\s*(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    static const QRegularExpression chinese(QStringLiteral(
            R"(^\s*(\d{4})年(\d{1,2})月(\d{1,2})日(?:(\d{1,2})时(?:(\d{1,2})分(?:(\d{1,2})秒)?)?)?\s*$)"));
    // The numeric pattern is tried first, and the Chinese one only when it fails. A missing time
    // part captures nothing and toInt gives 0, so 2014年3月5日 is midnight and 2014/3/5 14:30 has 0
    // seconds.
    QRegularExpressionMatch m = numeric.match(text);
    if (!m.hasMatch())
        m = chinese.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // Impossible dates such as 2014-2-30 and times such as 25:00 are refused, and so are years
    // below 100.
    if (!date.isValid() || !time.isValid() || date.year() < 100)
        return std::nullopt;
    return QDateTime(date, time);
}

MappedValue mapJetValue(const JetValue &v, TargetKind kind)
{
    using K = JetValue::Kind;
    // NULL maps to the default MappedValue: an invalid QVariant that is not refused, so it is
    // stored as NULL and not reported. Binary is refused for every target.
    if (v.kind == K::Null)
        return {};
    if (v.kind == K::Binary)
        return refused();
    switch (kind) {
    case TargetKind::Text:
        switch (v.kind) {
        case K::Text:
            return {v.text, false}; // UTF-8, bound as it is
        case K::Integer:
            return {QString::number(v.integer), false};
        case K::Real:
            return std::isfinite(v.real) ? MappedValue{NumberText(v.real), false} : refused();
        case K::Boolean:
            return {v.integer ? QStringLiteral("是") : QStringLiteral("否"), false};
        case K::DateTime:
            return storedDate(jetDateText(v.real));
        default:
            return refused();
        }
    case TargetKind::Integer:
        switch (v.kind) {
        case K::Integer:
        case K::Boolean:
            return {v.integer, false};
        case K::Real:
            // 3.0 is stored as 3; 3.5 is refused, not rounded.
            if (const auto whole = wholeNumber(v.real))
                return {*whole, false};
            return refused();
        case K::Text:
            // " 42 " gives 42; "4.2" parses as a number but has a fraction, so it is refused.
            if (const auto number = numberFromText(v.string()))
                if (const auto whole = wholeNumber(*number))
                    return {*whole, false};
            return refused();
        default:
            return refused();
        }
    case TargetKind::Real:
        switch (v.kind) {
        case K::Integer:
            return {static_cast<double>(v.integer), false};
        case K::Real:
            return std::isfinite(v.real) ? MappedValue{v.real, false} : refused();
        case K::Text:
            if (const auto number = numberFromText(v.string()))
                return {*number, false};
            return refused();
        default:
            return refused();
        }
    case TargetKind::Boolean:
        switch (v.kind) {
        case K::Boolean:
        case K::Integer:
            // Any nonzero integer, for example 5, is stored as 1.
            return {v.integer != 0 ? 1 : 0, false};
        case K::Text:
            if (const auto yes = booleanFromText(v.string()))
                return {*yes ? 1 : 0, false};
            return refused();
        default:
            return refused();
        }
    case TargetKind::DateTime:
        switch (v.kind) {
        case K::DateTime:
        case K::Real:
            return storedDate(jetDateText(v.real));
        case K::Integer:
            // An integer is read as a whole Jet day count, so 0 becomes 1899-12-30 00:00:00.
            return storedDate(jetDateText(static_cast<double>(v.integer)));
        case K::Text:
            return storedDate(parseOldDateText(v.string()));
        default:
            return refused();
        }
    }
    // Reached only for a kind value outside the enumerators.
    return refused();
}

// Unlike mapJetValue, every kind gives some text, so a refused value always has something to show
// in the report.
QString originalText(const JetValue &v)
{
    switch (v.kind) {
    case JetValue::Kind::Null:
        return QStringLiteral("(空值)");
    case JetValue::Kind::Text:
        return v.string();
    case JetValue::Kind::Integer:
        return QString::number(v.integer);
    case JetValue::Kind::Boolean:
        return v.integer ? QStringLiteral("是") : QStringLiteral("否");
    case JetValue::Kind::Real:
        // 17 significant digits show the double exactly as it was read, not a rounded form.
        return QString::number(v.real, 'g', 17);
    case JetValue::Kind::DateTime:
        if (const auto text = jetDateText(v.real))
            return *text;
        // A day number outside years 100 to 9999 is shown as the raw number with a label.
        return QStringLiteral("日期数值 %1").arg(QString::number(v.real, 'g', 17));
    case JetValue::Kind::Binary:
        return QStringLiteral("二进制 %1").arg(v.string());
    }
    return {};
}
