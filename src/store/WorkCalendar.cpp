/*
 * Keeps the office calendar of 休 and 班 days in the table 节假日 and counts working days against it.
 * Stored days are read into a WorkCalendar, a hash from date to kind whose entries override the
 * plain Monday-to-Friday rule. workingDaysBetween and addWorkingDays count by stepping one day at
 * a time through isWorkingDay. Writes that touch several rows run inside a Transaction, so a
 * failure part way through leaves the table as it was. parseCalendarFile turns a file into
 * CalendarDay values, which replaceCalendarYears stores year by year.
 */
#include "store/WorkCalendar.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include "platform/Gbk.h"
#include "store/Query.h"
#include "store/Texts.h"
#include "store/Transaction.h"

namespace {

const QString kOff = QStringLiteral("休");
const QString kWorking = QStringLiteral("班");

QList<CalendarDay> readDays(LicenceDatabase &database, const QString &where, const QVariantList &values)
{
    QList<CalendarDay> days;
    Query query(database);
    // A failed query gives an empty list, just like a table with no days. Rows whose date or kind
    // cannot be read are passed over.
    if (!query.exec(QStringLiteral("select 日期, 类别 from 节假日 %1 order by 日期").arg(where), values))
        return days;
    while (query.next()) {
        const QDate date = parseStoredDateTime(query.text(0)).date();
        if (const std::optional<DayKind> kind = dayKindFromText(query.text(1)); kind && date.isValid())
            days << CalendarDay{date, *kind};
    }
    return days;
}

// Each year adds two bound values, its first and last second in stored form. For 2025 these are
// "2025-01-01 00:00:00" and "2025-12-31 23:59:59". The ranges are joined by "or", and an empty
// list gives an empty condition.
QString yearsCondition(const QList<int> &years, QVariantList &values)
{
    QStringList ranges;
    for (int year : years) {
        ranges << QStringLiteral("日期 between ? and ?");
        values << dayStart(QDate(year, 1, 1)) << dayEnd(QDate(year, 12, 31));
    }
    return ranges.join(QStringLiteral(" or "));
}

} // namespace

QString dayKindText(DayKind kind)
{
    return kind == DayKind::Off ? kOff : kWorking;
}

std::optional<DayKind> dayKindFromText(const QString &text)
{
    if (text == kOff)
        return DayKind::Off;
    if (text == kWorking)
        return DayKind::Working;
    return std::nullopt;
}

WorkCalendar::WorkCalendar(const QList<CalendarDay> &days)
{
    for (const CalendarDay &day : days)
        m_days.insert(day.date, day.kind);
}

bool WorkCalendar::isWorkingDay(const QDate &day) const
{
    if (const auto it = m_days.constFind(day); it != m_days.constEnd())
        return *it == DayKind::Working;
    // Qt numbers Monday 1 to Sunday 7, so a day before Saturday (6) is Monday to Friday.
    return day.dayOfWeek() < Qt::Saturday;
}

int WorkCalendar::workingDaysBetween(const QDate &from, const QDate &to) const
{
    if (!from.isValid() || !to.isValid())
        return 0;
    const bool backwards = to < from;
    const QDate first = backwards ? to : from;
    const QDate last = backwards ? from : to;
    int count = 0;
    // Counting starts the day after the earlier date and includes the later one, so Monday to
    // Wednesday of a plain week gives 2.
    for (QDate day = first.addDays(1); day <= last; day = day.addDays(1)) {
        if (isWorkingDay(day))
            ++count;
    }
    return backwards ? -count : count;
}

WorkingDayLimit addWorkingDays(const WorkCalendar &calendar, const QDate &start, int workingDays, int maxSteps)
{
    int counted = 0;
    QDate day = start;
    // A Friday start with one working day to count ends on Monday after three steps. A count of 0
    // or less returns start as complete; a maxSteps of 0 with a positive count returns start as
    // incomplete.
    for (int step = 0; step < maxSteps && counted < workingDays; ++step) {
        day = day.addDays(1);
        if (calendar.isWorkingDay(day))
            ++counted;
    }
    return {day, counted >= workingDays};
}

WorkCalendar loadWorkCalendar(LicenceDatabase &database)
{
    return WorkCalendar(readDays(database, {}, {}));
}

QList<CalendarDay> calendarDaysOfYear(LicenceDatabase &database, int year)
{
    QVariantList values;
    const QString where = yearsCondition({year}, values);
    return readDays(database, QStringLiteral("where ") + where, values);
}

StoreResult setCalendarDay(LicenceDatabase &database, const CalendarDay &day)
{
    // The delete clears every row for the date before the single insert, and both share one
    // transaction. A failed insert therefore returns before commit, and the destructor restores
    // the old row.
    Transaction transaction(database);
    if (!transaction.begun())
        return transaction.begun();
    if (const StoreResult removed = removeCalendarDay(database, day.date); !removed)
        return removed;
    if (const StoreResult inserted = database.write(QStringLiteral("insert into 节假日(日期, 类别) values (?, ?)"),
                                                    {day.date, dayKindText(day.kind)});
        !inserted)
        return inserted;
    return transaction.commit();
}

StoreResult removeCalendarDay(LicenceDatabase &database, const QDate &day)
{
    return database.write(QStringLiteral("delete from 节假日 where 日期=?"), {day});
}

QList<std::pair<int, int>> calendarYearsHeld(LicenceDatabase &database, const QList<int> &years)
{
    QList<std::pair<int, int>> held;
    for (int year : years) {
        const int days = static_cast<int>(calendarDaysOfYear(database, year).size());
        if (days > 0)
            held.append({year, days});
    }
    return held;
}

StoreResult replaceCalendarYears(LicenceDatabase &database, const QList<CalendarDay> &days)
{
    QList<int> years;
    // Years come from the list itself, so a year the list never mentions keeps its stored days. An
    // empty list deletes nothing and commits an empty transaction.
    for (const CalendarDay &day : days) {
        if (!years.contains(day.date.year()))
            years << day.date.year();
    }
    Transaction transaction(database);
    if (!transaction.begun())
        return transaction.begun();
    if (!years.isEmpty()) {
        QVariantList values;
        const QString where = yearsCondition(years, values);
        // Every stored day of those years goes, including days the list leaves out, and then each
        // listed day is inserted. Any failure returns before commit, and the Transaction
        // destructor undoes the delete.
        if (const StoreResult cleared = database.write(QStringLiteral("delete from 节假日 where ") + where, values);
            !cleared)
            return cleared;
    }
    for (const CalendarDay &day : days) {
        if (const StoreResult inserted = database.write(QStringLiteral("insert into 节假日(日期, 类别) values (?, ?)"),
                                                        {day.date, dayKindText(day.kind)});
            !inserted)
            return inserted;
    }
    return transaction.commit();
}

QList<int> CalendarFile::years() const
{
    QList<int> list;
    for (const CalendarDay &day : days) {
        if (!list.contains(day.date.year()))
            list << day.date.year();
    }
    // Each year appears once, in ascending order, whatever order the days came in.
    std::sort(list.begin(), list.end());
    return list;
}

CalendarFile parseCalendarFile(const QByteArray &bytes)
{
    CalendarFile file;
    // One line holds a four-digit year, a month and day of one or two digits, and a comma,
    // full-width comma or tab with optional blanks around it. Then come the kind and an optional
    // closing comma. The pattern accepts 2025-2-30, which QDate rejects, so that line counts as
    // bad.
    static const QRegularExpression line(
            QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*[,，\\t]\\s*([^\\s,，]+)\\s*[,，]?\\s*$"));
    const QStringList lines = gbk::decodeFileText(bytes).split(QLatin1Char('\n'));
    QHash<QDate, qsizetype> at; // where a date stands in the list, so that a second line for it replaces the first
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return that a CRLF file leaves after splitting on
        // newlines.
        const QString text = lines.at(i).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const auto m = line.match(text);
        const QDate date
                = m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
        const std::optional<DayKind> kind = m.hasMatch() ? dayKindFromText(m.captured(4)) : std::nullopt;
        if (!date.isValid() || !kind) {
            // A first line that names the columns is not a day.
            if (file.days.isEmpty() && file.badLines.isEmpty() && !text.front().isDigit())
                continue;
            // Line numbers count every line of the file from 1, including skipped blank lines and
            // # lines.
            file.badLines << static_cast<int>(i + 1);
            file.badLineTexts << text;
            continue;
        }
        // A repeated date changes the kind of its first entry, which keeps its place in the list.
        if (const auto it = at.constFind(date); it != at.constEnd()) {
            file.days[*it].kind = *kind;
        } else {
            at.insert(date, file.days.size());
            file.days << CalendarDay{date, *kind};
        }
    }
    return file;
}
