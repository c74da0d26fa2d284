#pragma once

#include <optional>

#include <QDate>
#include <QString>
#include <QVariantList>

#include "context/Modes.h"
#include "store/ResultIndex.h"
#include "store/Texts.h"

// The criteria of the query panel, as the panel holds them at the moment of a refresh.
struct QueryCriteria
{
    enum class Field {
        None,
        LicenceNumber,
        UnitName,
        Address,
        LegalPerson,
        Category,
        IssueKind,
        ScopeNote,
        Area,
        IssueDate,
        Validity
    };
    Field field = Field::None;
    QString text;     // the search text of a text criterion, or the typed area
    QString areaSign; // the comparison chosen for the area, as the combo box shows it (" >", " <", " =")
    QDate from;
    QDate to;
};

// The search pattern of a "contains" criterion, as a bound LIKE value: the text between "%" signs, with every
// blank turned into "%", so that "东 街" finds 东街 and 东大街. A "%" or "_" the user typed is searched for as it
// is: it is escaped with "\\", so the pattern must be used through likeCondition.
QString likePattern(const QString &text);

// How a date range of the query finds its licences. The engine takes every range to be narrow and sorts what it
// finds through the date's index; a wide range (rangeIsWide) is read faster along the register's own order.
enum class DateRangeRead { ThroughDateIndex, InRegisterOrder };

// The rows of a register view: the table, the condition with its bound values, ordered by 许可证号. For the query
// view the criteria decide; when they cannot give a statement, refusal receives the message for the user and the
// result is empty.
std::optional<RowQuery> registerQuery(RegisterView view, const QueryCriteria &criteria, const QDate &today,
                                      QString *refusal, DateRangeRead dates = DateRangeRead::ThroughDateIndex);

// The date column and day bounds a criterion ranges over; none for the other criteria.
struct DateRange
{
    QString column;
    QString from;
    QString to;
};
std::optional<DateRange> criterionDateRange(const QueryCriteria &criteria);

// The operation-log text of a query, or an empty text when the query writes none.
QString queryLogText(const QueryCriteria &criteria);
