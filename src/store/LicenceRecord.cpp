/*
 * Maps each LicenceColumn to its table name and storage kind through one table, kColumns, indexed
 * by the enum's value. On that table it builds the name lists used in SQL and the get and set of
 * each LicenceRecord column. A compile-time check keeps the table in enum order, so the index
 * lookups in info() and columnName() are the column itself. value() and setValue() dispatch on the
 * column's kind first, so they only reach textField or dateField for a column of that kind.
 */
#include "store/LicenceRecord.h"

#include <iterator>

#include <QStringList>

#include "store/Recordset.h"

namespace {

struct ColumnInfo
{
    LicenceColumn column;
    const char *name;
    ColumnKind kind;
};

// The one place that names the licence columns.
constexpr ColumnInfo kColumns[] = {
        {LicenceColumn::UnitName, "单位名称", ColumnKind::Text},
        {LicenceColumn::LicenceNumber, "许可证号", ColumnKind::Text},
        {LicenceColumn::LegalPerson, "法定人", ColumnKind::Text},
        {LicenceColumn::Address, "单位地址", ColumnKind::Text},
        {LicenceColumn::Category, "许可类别", ColumnKind::Text},
        {LicenceColumn::ScopeNote, "范围备注", ColumnKind::Text},
        {LicenceColumn::Telephone, "联系电话", ColumnKind::Text},
        {LicenceColumn::IssueDate, "发证日期", ColumnKind::DateTime},
        {LicenceColumn::IssueKind, "发证备注", ColumnKind::Text},
        {LicenceColumn::StartDate, "起始时间", ColumnKind::DateTime},
        {LicenceColumn::EndDate, "终止时间", ColumnKind::DateTime},
        {LicenceColumn::Region, "所属区域", ColumnKind::Text},
        {LicenceColumn::Nature, "单位性质", ColumnKind::Text},
        {LicenceColumn::BusinessArea, "营业面积", ColumnKind::Real},
        {LicenceColumn::AcceptanceNumber, "受理编号", ColumnKind::Text},
};

// Entry i must hold the enumerator whose value is i; for example, entry 7 must be IssueDate. A
// swapped or misplaced row fails the static_assert below.
constexpr bool inEnumOrder()
{
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        if (static_cast<int>(kColumns[i].column) != i)
            return false;
    }
    return true;
}
static_assert(inEnumOrder(), "the column table follows the order of LicenceColumn");

// No range check: the column must be one of the enumerators, each of which has a row.
const ColumnInfo &info(LicenceColumn column)
{
    return kColumns[static_cast<int>(column)];
}

// The member that holds a column of the kind; nullptr for a column of another kind.
template<class Record>
auto textField(Record &r, LicenceColumn column) -> decltype(&r.unitName)
{
    switch (column) {
    case LicenceColumn::UnitName:
        return &r.unitName;
    case LicenceColumn::LicenceNumber:
        return &r.licenceNumber;
    case LicenceColumn::LegalPerson:
        return &r.legalPerson;
    case LicenceColumn::Address:
        return &r.address;
    case LicenceColumn::Category:
        return &r.category;
    case LicenceColumn::ScopeNote:
        return &r.scopeNote;
    case LicenceColumn::Telephone:
        return &r.telephone;
    case LicenceColumn::IssueKind:
        return &r.issueKind;
    case LicenceColumn::Region:
        return &r.region;
    case LicenceColumn::Nature:
        return &r.nature;
    case LicenceColumn::AcceptanceNumber:
        return &r.acceptanceNumber;
    case LicenceColumn::IssueDate:
    case LicenceColumn::StartDate:
    // With no default, adding a column to LicenceColumn lets the compiler's switch warning point
    // to this function.
    case LicenceColumn::EndDate:
    case LicenceColumn::BusinessArea:
        break;
    }
    return nullptr;
}

// The return type follows &r.issueDate, so a const Record gives a const QDateTime pointer, which
// value() const needs.
template<class Record>
auto dateField(Record &r, LicenceColumn column) -> decltype(&r.issueDate)
{
    switch (column) {
    case LicenceColumn::IssueDate:
        return &r.issueDate;
    case LicenceColumn::StartDate:
        return &r.startDate;
    case LicenceColumn::EndDate:
        return &r.endDate;
    case LicenceColumn::UnitName:
    case LicenceColumn::LicenceNumber:
    case LicenceColumn::LegalPerson:
    case LicenceColumn::Address:
    case LicenceColumn::Category:
    case LicenceColumn::ScopeNote:
    case LicenceColumn::Telephone:
    case LicenceColumn::IssueKind:
    case LicenceColumn::Region:
    case LicenceColumn::Nature:
    case LicenceColumn::BusinessArea:
    case LicenceColumn::AcceptanceNumber:
        break;
    }
    return nullptr;
}

} // namespace

const QString &columnName(LicenceColumn column)
{
    // Built on the first call, so the returned reference stays valid for the rest of the program.
    static const QList<QString> names = [] {
        QList<QString> list;
        for (const ColumnInfo &c : kColumns)
            list << QString::fromUtf8(c.name);
        return list;
    }();
    return names.at(static_cast<int>(column));
}

ColumnKind columnKind(LicenceColumn column)
{
    return info(column).kind;
}

const QList<LicenceColumn> &licenceColumns()
{
    static const QList<LicenceColumn> columns = [] {
        QList<LicenceColumn> list;
        for (const ColumnInfo &c : kColumns)
            list << c.column;
        return list;
    }();
    return columns;
}

QString licenceColumnList()
{
    QStringList names;
    for (LicenceColumn column : licenceColumns())
        names << columnName(column);
    // With the table as it stands, this gives 单位名称,许可证号,…,受理编号: fifteen names in the order that
    // values() binds them.
    return names.join(QLatin1Char(','));
}

LicenceRecord LicenceRecord::fromRow(Recordset &row)
{
    LicenceRecord r;
    for (LicenceColumn column : licenceColumns()) {
        const QString &name = columnName(column);
        switch (columnKind(column)) {
        case ColumnKind::Text:
            r.setValue(column, row.readText(name));
            break;
        case ColumnKind::DateTime:
            r.setValue(column, row.readDateTime(name));
            break;
        case ColumnKind::Real:
            // A NULL area reaches setValue as an invalid QVariant and clears businessArea, rather
            // than storing 0.
            r.setValue(column, row.isNull(name) ? QVariant() : QVariant(row.readReal(name)));
            break;
        }
    }
    return r;
}

void LicenceRecord::setValue(LicenceColumn column, const QVariant &value)
{
    switch (columnKind(column)) {
    case ColumnKind::Text:
        *textField(*this, column) = value.toString();
        break;
    case ColumnKind::DateTime:
        *dateField(*this, column) = value.toDateTime();
        break;
    case ColumnKind::Real:
        if (value.isNull() || !value.isValid())
            businessArea.reset();
        else
            businessArea = value.toDouble();
        break;
    }
}

QVariant LicenceRecord::value(LicenceColumn column) const
{
    switch (columnKind(column)) {
    case ColumnKind::Text:
        return *textField(*this, column);
    case ColumnKind::DateTime:
        return *dateField(*this, column);
    case ColumnKind::Real:
        // An empty optional binds as NULL, so an area of 0 stays distinct from no area.
        return businessArea ? QVariant(*businessArea) : QVariant();
    }
    return {};
}

// The default list gives all fifteen columns in table order, matching the column list of
// insertLicence.
QVariantList LicenceRecord::values(const QList<LicenceColumn> &columns) const
{
    QVariantList list;
    for (LicenceColumn column : columns)
        list << value(column);
    return list;
}
