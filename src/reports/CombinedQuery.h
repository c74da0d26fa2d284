#pragma once

#include <QDate>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

#include "store/QueryRows.h"

class LicenceDatabase;

// The combined query: the licences in force that meet every ticked criterion.

// The five value criteria, in the order their conditions enter the statement.
enum class Criterion { Region, Nature, IssueKind, Category, Remark };
constexpr int kCriteria = 5;

struct CombinedCriteria
{
    // The edit box's text of each ticked value criterion, as typed; nothing when its box is not ticked.
    std::array<std::optional<QString>, kCriteria> values;
    // The issue period and the validity period, when ticked: first day, last day.
    std::optional<std::pair<QDate, QDate>> issuePeriod;
    std::optional<std::pair<QDate, QDate>> validity;

    std::optional<QString> &operator[](Criterion c) { return values[static_cast<size_t>(c)]; }
    const std::optional<QString> &operator[](Criterion c) const { return values[static_cast<size_t>(c)]; }
};

// The rows of the result by licence number, the register's own order: a value criterion matches its column exactly (the
// remark is contained in 范围备注, the typed text taken literally), the issue period takes the issue dates from the
// first day 00:00:00 to the last day 23:59:59, the validity period the licences valid from the first day on and ending
// by the last day 23:59:59; cancelled licences are left out. Every value is bound. None, with the message for the
// user in refusal, when the remark is more than the engine can search for.
std::optional<RowQuery> combinedQuery(const CombinedCriteria &criteria, QString *refusal = nullptr);

// The fifteen columns of 高级表格综合查询 and what each shows; a 营业面积 never entered shows as "0".
QStringList combinedQueryHeaders();
QList<int> combinedQueryWidths();
QList<ListColumn> combinedQueryColumns();

// "“L1，L2，L3，L4，L5”并进行了显示。", with the label of each ticked value criterion and an empty text for the rest.
QString combinedQueryLogText(const CombinedCriteria &criteria);

// The values the choice list offers for a criterion: the non-empty values of its lookup column. Nothing when the
// engine refused the statement, with its message in error.
std::optional<QStringList> choiceValues(LicenceDatabase &database, Criterion criterion, QString *error = nullptr);

// Where the choice list stands, in the tab's frame, when the criterion's box was ticked last.
QPoint choiceListPosition(Criterion criterion);
