#include "lifecycle/EditorDates.h"

QDate validityEnd(const QDate &start, int years)
{
    // QDate::addYears already moves 29 February to 28 February in a year without it.
    return start.addYears(years).addDays(-1);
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
