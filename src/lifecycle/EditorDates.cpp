#include "lifecycle/EditorDates.h"

#include <QRegularExpression>

QDate validityEnd(const QDate &start, int years)
{
    // QDate::addYears already moves 29 February to 28 February in a year without it.
    return start.addYears(years).addDays(-1);
}

QDate parseDateText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,4})年(\\d{1,2})月(\\d{1,2})日"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

DateCheck checkDates(const QDate &issue, const QDate &start, const QDate &end, int years)
{
    if (start != issue)
        return DateCheck::IssueDiffersFromStart;
    if (start > end)
        return DateCheck::StartAfterEnd;
    if (end.year() - start.year() != years)
        return DateCheck::TermDiffers;
    return DateCheck::Passed;
}
