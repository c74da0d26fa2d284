#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

class Recordset;

// The fifteen columns of a licence, in the order shared by 发证数据 and its three archives.
enum class LicenceColumn {
    UnitName,
    LicenceNumber,
    LegalPerson,
    Address,
    Category,
    ScopeNote,
    Telephone,
    IssueDate,
    IssueKind,
    StartDate,
    EndDate,
    Region,
    Nature,
    BusinessArea,
    AcceptanceNumber,
};

// How the store keeps a column's values.
enum class ColumnKind { Text, DateTime, Real };

// The column's name in the tables (单位名称 …) and its kind.
const QString &columnName(LicenceColumn column);
ColumnKind columnKind(LicenceColumn column);

// Every column, in table order.
const QList<LicenceColumn> &licenceColumns();
// The column names in table order, joined by commas, for statements that list them.
QString licenceColumnList();

// One row of 发证数据 or of an archive table.
struct LicenceRecord
{
    QString unitName;
    QString licenceNumber;
    QString legalPerson;
    QString address;
    QString category;
    QString scopeNote;
    QString telephone;
    QDateTime issueDate;
    QString issueKind; // 发证备注: 新发, 延续, 变更, 补发, or 注销 once cancelled
    QDateTime startDate;
    QDateTime endDate;
    QString region;
    QString nature;
    std::optional<double> businessArea; // none: no value stored
    QString acceptanceNumber;

    // The row the cursor stands on; a column the result lacks, or NULL, gives the empty value of its kind.
    static LicenceRecord fromRow(Recordset &row);

    // The value of a column as it is bound: texts as they are, date-times, the area as a number or NULL.
    QVariant value(LicenceColumn column) const;
    QVariantList values(const QList<LicenceColumn> &columns = licenceColumns()) const;
    // Sets a column from a value of its kind; an invalid or null value gives the empty value (no area).
    void setValue(LicenceColumn column, const QVariant &value);

    bool operator==(const LicenceRecord &) const = default;
};
