/*
 * Finds and edits the package parts around a workbook's sheets. findParts follows the root
 * relationships to the workbook part, then the workbook's own relationships to its first sheet,
 * its other worksheets and its calculation chain, resolving each target against the folder of the
 * part that names it. Part wraps one XML part: it loads by name through ZipPackage, and store()
 * writes it back under the same name. rewriteContentTypes and dropCalculationChain take the
 * WorkbookParts that findParts returned and edit [Content_Types].xml, the workbook and its
 * relationships in place. dropCachedValues works on a sheet root the caller has already loaded.
 */
#include "platform/WorkbookParts.h"

#include <cstring>
#include <string>

namespace xlsx {

namespace {

// rewriteContentTypes writes one of these two into the workbook's Override entry, chosen by
// asTemplate.
const char *const kTemplateType = "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
const char *const kWorkbookType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";

// Part names in relationships are relative to the folder of the part that holds them, or absolute.
QString resolvePart(const QString &folder, const QString &target)
{
    // An absolute target loses only its leading slash, so it matches the relative names the rest
    // of this file passes to the package.
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    // An empty folder must give an empty list, not one empty element, or the join would start with
    // a slash. For example, folder "xl" and target "worksheets/sheet1.xml" give
    // "xl/worksheets/sheet1.xml".
    QStringList parts = folder.isEmpty() ? QStringList() : folder.split(QLatin1Char('/'));
    for (const QString &piece : target.split(QLatin1Char('/'))) {
        // ".." drops the last folder and "." is skipped: folder "xl" with "../customXml/item1.xml"
        // gives "customXml/item1.xml".
        if (piece == QLatin1String(".."))
            parts.removeLast();
        else if (piece != QLatin1String("."))
            parts << piece;
    }
    return parts.join(QLatin1Char('/'));
}

// Everything before the last slash; a part at the package root such as "a.xml" has an empty
// folder.
QString folderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// A part's relationships sit in a _rels folder beside it, named after the part plus ".rels":
// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and a root part "a.xml" gives
// "_rels/a.xml.rels".
QString relationshipsOf(const QString &part)
{
    const QString folder = folderOf(part);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/")
           + part.mid(folder.isEmpty() ? 0 : folder.size() + 1) + QStringLiteral(".rels");
}

// Relationship types are full URIs, so only their last segment is compared. A tail longer than the
// text is rejected before strcmp, so the pointer arithmetic stays within the text.
bool endsWith(const char *text, const char *tail)
{
    const size_t length = std::strlen(text);
    const size_t tailLength = std::strlen(tail);
    return length >= tailLength && std::strcmp(text + length - tailLength, tail) == 0;
}

} // namespace

bool Part::load(const ZipPackage &package, const QString &name, QString *error)
{
    // The name is set before reading, so store() writes back under the name that was asked for.
    m_name = name;
    const std::optional<QByteArray> bytes = package.read(name, error);
    return bytes && xmlpart::load(m_document, *bytes, name, error);
}

// Works in two hops: _rels/.rels names the workbook, and the workbook's relationships name the
// sheets. It fails with a message when either the workbook or the first sheet is absent from the
// package.
std::optional<WorkbookParts> findParts(const ZipPackage &package, QString *error)
{
    WorkbookParts parts;
    Part rootRelationships;
    if (!rootRelationships.load(package, QStringLiteral("_rels/.rels"), error))
        return std::nullopt;
    // When several relationships are office documents, the last one wins.
    for (const pugi::xml_node &relation : rootRelationships.root().children()) {
        if (endsWith(relation.attribute("Type").value(), "/officeDocument"))
            parts.workbook = resolvePart(QString(), QString::fromUtf8(relation.attribute("Target").value()));
    }
    if (parts.workbook.isEmpty() || !package.contains(parts.workbook)) {
        if (error)
            *error = QStringLiteral("the package holds no workbook");
        return std::nullopt;
    }
    Part workbook;
    Part relationships;
    if (!workbook.load(package, parts.workbook, error)
        || !relationships.load(package, relationshipsOf(parts.workbook), error))
        return std::nullopt;
    // The workbook's elements may carry a namespace prefix, so child names are built from it. Only
    // the first sheet element is read, and its r:id picks the relationship that counts as the
    // first sheet.
    const std::string prefix = xmlpart::rootPrefix(workbook.root());
    const pugi::xml_node sheet = workbook.root().child((prefix + "sheets").c_str()).child((prefix + "sheet").c_str());
    const pugi::char_t *sheetId = sheet.attribute("r:id").value();
    // A relationship either matches the first sheet's Id or, failing that, counts as another
    // worksheet if its target exists in the package. A calcChain relationship is recorded on its
    // own test. Worksheets whose target is missing are left out of otherSheets.
    for (const pugi::xml_node &relation : relationships.root().children()) {
        const QString target
                = resolvePart(folderOf(parts.workbook), QString::fromUtf8(relation.attribute("Target").value()));
        // An empty r:id matches nothing, so a workbook without one ends with no first sheet and
        // fails below.
        if (*sheetId && std::strcmp(relation.attribute("Id").value(), sheetId) == 0)
            parts.firstSheet = target;
        else if (endsWith(relation.attribute("Type").value(), "/worksheet") && package.contains(target))
            parts.otherSheets << target;
        if (endsWith(relation.attribute("Type").value(), "/calcChain"))
            parts.calcChain = target;
    }
    if (parts.firstSheet.isEmpty() || !package.contains(parts.firstSheet)) {
        if (error)
            *error = QStringLiteral("the workbook has no worksheet");
        return std::nullopt;
    }
    return parts;
}

bool rewriteContentTypes(ZipPackage &package, const WorkbookParts &parts, bool asTemplate, QString *error)
{
    Part types;
    if (!types.load(package, QStringLiteral("[Content_Types].xml"), error))
        return false;
    // Names in [Content_Types].xml are absolute, so "xl/workbook.xml" is matched as
    // "/xl/workbook.xml".
    const QByteArray workbookName = QByteArray("/") + parts.workbook.toUtf8();
    const QByteArray calcChainName = QByteArray("/") + parts.calcChain.toUtf8();
    for (pugi::xml_node entry = types.root().first_child(); entry;) {
        // next is read before the entry may be removed, because a removed node can no longer be
        // stepped from.
        const pugi::xml_node next = entry.next_sibling();
        const char *partName = entry.attribute("PartName").value();
        // An empty calcChain would give the name "/", hence the guard. Default entries have no
        // PartName and match neither name.
        if (!parts.calcChain.isEmpty() && calcChainName == partName)
            types.root().remove_child(entry);
        else if (workbookName == partName)
            entry.attribute("ContentType").set_value(asTemplate ? kTemplateType : kWorkbookType);
        entry = next;
    }
    // The types part is written back even when no entry matched.
    types.store(package);
    return true;
}

// fullCalcOnLoad is set and the workbook stored before the chain is touched, so even a workbook
// without a calcChain recalculates when it is opened.
bool dropCalculationChain(ZipPackage &package, const WorkbookParts &parts, QString *error)
{
    Part workbook;
    if (!workbook.load(package, parts.workbook, error))
        return false;
    const std::string prefix = xmlpart::rootPrefix(workbook.root());
    pugi::xml_node calcPr = workbook.root().child((prefix + "calcPr").c_str());
    // A new calcPr goes right after whichever listed element is found last in the list's order, or
    // at the end of the workbook when none is present.
    if (!calcPr) {
        // calcPr follows these in the schema's order.
        pugi::xml_node after;
        for (const char *name : {"sheets", "functionGroups", "externalReferences", "definedNames"}) {
            const pugi::xml_node found = workbook.root().child((prefix + name).c_str());
            if (found)
                after = found;
        }
        calcPr = after ? workbook.root().insert_child_after((prefix + "calcPr").c_str(), after)
                       : workbook.root().append_child((prefix + "calcPr").c_str());
    }
    // An existing fullCalcOnLoad is overwritten rather than added a second time.
    pugi::xml_attribute full = calcPr.attribute("fullCalcOnLoad");
    if (!full)
        full = calcPr.append_attribute("fullCalcOnLoad");
    full.set_value("1");
    workbook.store(package);

    if (parts.calcChain.isEmpty())
        return true;
    Part relationships;
    if (!relationships.load(package, relationshipsOf(parts.workbook), error))
        return false;
    // This uses the same stepping as rewriteContentTypes, reading next before a removal. Every
    // calcChain relationship is removed, not only the one recorded in parts.
    for (pugi::xml_node relation = relationships.root().first_child(); relation;) {
        const pugi::xml_node next = relation.next_sibling();
        if (endsWith(relation.attribute("Type").value(), "/calcChain"))
            relationships.root().remove_child(relation);
        relation = next;
    }
    relationships.store(package);
    package.remove(parts.calcChain);
    return true;
}

// Only cells that have both a formula and a value change. A formula without a cached value, or a
// value without a formula, stays as it is. Only the rows of sheetData, under the sheet's own
// prefix, are visited.
bool dropCachedValues(const pugi::xml_node &root)
{
    const std::string prefix = xmlpart::rootPrefix(root);
    const std::string row = prefix + "row", cell = prefix + "c", formula = prefix + "f", value = prefix + "v";
    bool dropped = false;
    for (const pugi::xml_node &r : root.child((prefix + "sheetData").c_str()).children(row.c_str())) {
        for (pugi::xml_node c : r.children(cell.c_str())) {
            if (!c.child(formula.c_str()) || !c.child(value.c_str()))
                continue;
            c.remove_child(value.c_str());
            // The type is the cached value's (a text, a truth value, an error).
            c.remove_attribute("t");
            dropped = true;
        }
    }
    return dropped;
}

} // namespace xlsx
