#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/XmlPart.h"
#include "platform/ZipPackage.h"

// The parts of a workbook package around its sheets, for the template filler: the workbook and its sheets found
// through the relationships, the content types, and what a spreadsheet application computed and cached.
namespace xlsx {

// One XML part loaded from the package and written back when changed.
class Part
{
public:
    bool load(const ZipPackage &package, const QString &name, QString *error);
    void store(ZipPackage &package) const { package.write(m_name, xmlpart::save(m_document)); }
    QByteArray save() const { return xmlpart::save(m_document); }
    const QString &name() const { return m_name; }
    pugi::xml_node root() const { return m_document.document_element(); }

private:
    QString m_name;
    pugi::xml_document m_document;
};

// The workbook part and its sheets, found through the package's relationships.
struct WorkbookParts
{
    QString workbook;
    QString firstSheet;
    QStringList otherSheets;
    QString calcChain; // empty when there is none
};

std::optional<WorkbookParts> findParts(const ZipPackage &package, QString *error);

// Marks the workbook part as a workbook or a template in [Content_Types].xml, and drops the calculation chain's
// entry when there is one.
bool rewriteContentTypes(ZipPackage &package, const WorkbookParts &parts, bool asTemplate, QString *error);

// Without the calculation chain the spreadsheet application must recalculate every formula when it opens the
// workbook, so that the office's own totals see the new rows.
bool dropCalculationChain(ZipPackage &package, const WorkbookParts &parts, QString *error);

// Drops the values a spreadsheet application cached for the formulas of a sheet, which the template's empty rows
// gave (a total of 0). fullCalcOnLoad alone does not do: LibreOffice shows a cached value as it is, and computes
// only a formula that has none. False when the sheet has no formula with a cached value.
bool dropCachedValues(const pugi::xml_node &worksheetRoot);

} // namespace xlsx
