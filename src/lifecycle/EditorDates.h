#pragma once

#include <QDate>
#include <QString>

// The last day of validity for a start date and a term in whole years: the same month and day T years on
// (29 February becomes 28 February in a year without it), then one day earlier.
QDate validityEnd(const QDate &start, int years);

enum class DateCheck {
    Passed,
    IssueDiffersFromStart, // "发证日期与生效日期不一致"
    StartAfterEnd,         // "对不起，时间设置错了，请更改"
    TermDiffers,           // the question "许可证有效期与设定的不一致，确认保存吗？"
};

// The date checks of a save, in their order; T compares calendar years only.
DateCheck checkDates(const QDate &issue, const QDate &start, const QDate &end, int years);
