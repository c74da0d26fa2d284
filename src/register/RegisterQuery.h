#pragma once

#include <optional>

#include <QDate>
#include <QString>
#include <QVariantList>

#include "context/Modes.h"
#include "store/ResultIndex.h"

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

// "column like ? escape '\\'": the condition that matches a likePattern.
QString likeCondition(const QString &column);

// The statement for a register view. For the query view the criteria decide; when they cannot give a statement,
// refusal receives the message for the user and the result is empty.
std::optional<Statement> registerStatement(RegisterView view, const QueryCriteria &criteria, const QDate &today,
                                           QString *refusal);

// The operation-log text of a query, or an empty text when the query writes none.
QString queryLogText(const QueryCriteria &criteria);

// The normal register: every licence in force, by number.
extern const QString kNormalRegisterSql;
