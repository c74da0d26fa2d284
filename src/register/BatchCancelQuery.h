#pragma once

#include <QDate>
#include <QString>

#include <optional>

#include "store/ResultIndex.h"

// The conditions of the batch cancellation window, as it holds them when "开始查询" is pressed.
struct BatchCancelCriteria
{
    enum class DateColumn { None, Start, End }; // 起始时间, 终止时间
    QString unitName;
    QString licenceNumber;
    DateColumn dateColumn = DateColumn::None;
    QString comparison; // "等于", "早于", "晚于" or "介于", as the combo box shows it
    QDate first;
    QDate second; // the end of "介于"
};

// The licences the conditions find. A box counts as empty when nothing but blanks is in it; a given box finds the
// texts that contain it (likePattern). A date is compared with the day's beginning, as stored, and "介于" takes
// both days' beginnings as its bounds. With no box and no date every licence is listed in licence-number order;
// otherwise in the order of the table. Cancelled licences are never listed.
//
// nullopt when a date column is chosen with a comparison that is none of the four: the window then lists again
// what its last query found. Also nullopt, with the message for the user in refusal, when a box holds more than
// the engine can search for.
std::optional<RowQuery> batchCancelQuery(const BatchCancelCriteria &criteria, QString *refusal = nullptr);

// "超期数据显示": the licences in force whose validity ends on or before today, in licence-number order.
RowQuery overdueQuery(const QDate &today);
