#pragma once

#include <optional>

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include "store/LicenceDatabase.h"

// The office's working days: Monday to Friday, except the days the calendar 节假日 marks 休 (the statutory holidays),
// and besides the Saturdays and Sundays it marks 班 (调休, the days worked in their place). Time limits are counted
// in these days.

enum class DayKind {
    Off,    // 休
    Working // 班
};
// "休" or "班", as the table and the files hold them.
QString dayKindText(DayKind kind);
std::optional<DayKind> dayKindFromText(const QString &text);

struct CalendarDay
{
    QDate date;
    DayKind kind = DayKind::Off;

    bool operator==(const CalendarDay &) const = default;
};

class WorkCalendar
{
public:
    WorkCalendar() = default;
    explicit WorkCalendar(const QList<CalendarDay> &days);

    // A day the calendar says 班, or a Monday to Friday it does not say 休.
    bool isWorkingDay(const QDate &day) const;

    // The working days after `from` up to and including `to`; negative, counting the working days after `to` up to
    // and including `from`, when `to` lies before `from`. From a Friday to the Monday after is 1, from a day to
    // itself 0.
    int workingDaysBetween(const QDate &from, const QDate &to) const;

    bool isEmpty() const { return m_days.isEmpty(); }

private:
    QHash<QDate, DayKind> m_days;
};

// The last day of a time limit counted in working days, and whether the count came to its end within the days it
// may look at.
struct WorkingDayLimit
{
    QDate day;
    bool complete = true;
};

// Steps one day at a time from `start`, at most maxSteps days, until `workingDays` working days are counted; the
// limit is the day reached. A calendar that takes more days off than maxSteps leaves room for stops short of the
// count, and says so (complete false) rather than giving an early day as if it were right.
WorkingDayLimit addWorkingDays(const WorkCalendar &calendar, const QDate &start, int workingDays, int maxSteps);

// The table 节假日.

// Every day of the calendar, for the counting.
WorkCalendar loadWorkCalendar(LicenceDatabase &database);
// The days of one year, in date order.
QList<CalendarDay> calendarDaysOfYear(LicenceDatabase &database, int year);
// Sets one day to 休 or 班, replacing what the calendar said of it.
StoreResult setCalendarDay(LicenceDatabase &database, const CalendarDay &day);
// Takes the day out of the calendar: it is a working day again from Monday to Friday, a day off on a weekend.
StoreResult removeCalendarDay(LicenceDatabase &database, const QDate &day);
// The years among these whose days the calendar holds already, with how many days each.
QList<std::pair<int, int>> calendarYearsHeld(LicenceDatabase &database, const QList<int> &years);
// Replaces every day of the years the list covers by the days of the list, in one transaction: an office's yearly
// arrangement read from a file stands as the file says, whatever was typed for those years before.
StoreResult replaceCalendarYears(LicenceDatabase &database, const QList<CalendarDay> &days);

// A calendar file: one day a line, "2025-10-01,休" or "2025-09-28,班" (a month or a day may lack its leading zero),
// in UTF-8 or GBK. Empty lines, lines starting with "#" and a first line of headers (日期,类别) are passed over; a
// full-width comma or a tab serves as the comma.
struct CalendarFile
{
    QList<CalendarDay> days;  // in the order of the file; a date given twice, the last one
    QList<int> badLines;      // the numbers (from 1) of the lines that could not be read
    QStringList badLineTexts; // their texts, in the same order
    QList<int> years() const; // the years the days fall in, in order
};
CalendarFile parseCalendarFile(const QByteArray &bytes);
