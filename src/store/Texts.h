#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The program's text forms of dates and numbers, shared by every window and statement.

// 2014年3月5日, 2014年3月5日9时, 2014年3月5日14时30分, 2014年3月5日9时5分7秒.
QString DateText(const QDateTime &value);
QString DateText(const QDate &value);

// 2014-3-5: four-digit year, month and day without leading zeros.
QString QueryDateText(const QDate &value);

// At most 13 significant digits, no trailing zeros, no point for a whole number (printf's %.13g).
QString NumberText(double value);

// The zero date of the store: a NULL date-time reads as 30 December 1899, 00:00:00.
QDateTime zeroDateTime();

// The stored form of a date-time: always 19 characters, "YYYY-MM-DD HH:MM:SS", so text order is time order.
QString storedDateTime(const QDateTime &value);
QDateTime parseStoredDateTime(const QString &text);

// A stored date-time read digit by digit, for lists that read many: only a text in the exact stored form that
// names a real day and time gives parts, anything else nothing (parseStoredDateTime then decides). Reading them
// needs no time zone, which a local QDateTime looks up (a file's status included) for every value it is built from.
struct StoredDateTimeParts
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
std::optional<StoredDateTimeParts> plainStoredDateTime(QByteArrayView text);
std::optional<StoredDateTimeParts> plainStoredDateTime(QStringView text);
// DateText of the parts (the time only as far as it is not zero), appended as UTF-8.
void appendDateText(QByteArray &utf8, const StoredDateTimeParts &parts);
// DateText of the day alone, as DateText(const QDate &) gives it.
QString dayText(const StoredDateTimeParts &parts);

// A day's bounds in stored form: 00:00:00 and 23:59:59 of the day.
QString dayStart(const QDate &day);
QString dayEnd(const QDate &day);

// Rounds half away from zero to the given number of decimals.
double roundHalfAway(double value, int decimals);

// A bound LIKE value that finds the text anywhere: the text between "%" signs, with a "%", "_" or "\\" the user
// typed escaped by "\\", so that it is searched for as it is. It must be used through likeCondition.
QString likeContains(const QString &text);
// "column like ? escape '\\'": the condition that matches likeContains and the patterns made from it.
QString likeCondition(const QString &column);
// Whether the engine takes the pattern: it refuses one of more than 50,000 bytes of UTF-8 with a message the
// clerk cannot read, so a query builder refuses a longer one itself; refusal then receives "查询内容太长".
bool likePatternFits(const QString &pattern, QString *refusal = nullptr);
// The longest text a search box takes: far below what the engine takes, far above any name or number.
constexpr int kSearchBoxLength = 200;
