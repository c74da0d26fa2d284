/*
 * Builds the archive catalogue document for the row chosen in the register grid. filingYearText
 * moves a four-digit year in full-width brackets to the front of the licence number.
 * catalogueValues orders the four template texts. produceForSelectedRow checks the welcome view,
 * the selection and the licence number before handing the texts to the template producer.
 */
#include "procedure/ArchiveCatalogue.h"

#include <algorithm>

#include "context/AppContext.h"
#include "widgets/Grid.h"
#include "platform/Prompter.h"
#include "platform/TemplateDocument.h"
#include "procedure/ProcedureDocuments.h"

namespace archiveCatalogue {

namespace {

// The register's columns of the unit's name and the licence number.
constexpr int kUnitNameColumn = 1;
constexpr int kLicenceNumberColumn = 2;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString filingYearText(const QString &licenceNumber)
{
    // Only the first full-width "（" is considered, and "）" must sit exactly five characters after
    // it. The size check keeps at(open + 5) in range.
    const qsizetype open = licenceNumber.indexOf(u'（');
    if (open < 0 || open + 5 >= licenceNumber.size() || licenceNumber.at(open + 5) != u'）')
        return licenceNumber;
    const QString year = licenceNumber.mid(open + 1, 4);
    // The four characters between the brackets must all be ASCII digits; otherwise the number
    // comes back unchanged.
    if (!std::all_of(year.begin(), year.end(), isAsciiDigit))
        return licenceNumber;
    // Example: "餐证（2013）0012" has open = 2, year "2013" and closing bracket at 7. The result is
    // "2013年度" + "餐证" + "0012" = "2013年度餐证0012".
    return year + QStringLiteral("年度") + licenceNumber.left(open) + licenceNumber.mid(open + 6);
}

QStringList catalogueValues(const QString &licenceNumber, const QString &unitName, const QString &issuingAuthority)
{
    // The unit name fills two template slots, so it appears twice in the list.
    return {filingYearText(licenceNumber), unitName, unitName, issuingAuthority};
}

void produceForSelectedRow(AppContext &context, const Grid &registerGrid, bool welcomeVisible, QWidget *parent)
{
    if (welcomeVisible)
        return;
    // A row of 0 is treated as no selection and answered with a tip.
    const int row = registerGrid.selectedDataRow();
    if (row == 0) {
        context.prompter.inform(kNoRowSelected, Prompter::tipTitle(), parent);
        return;
    }
    const QString licenceNumber = registerGrid.cell(row, kLicenceNumberColumn);
    // A selected row without a licence number produces nothing and shows no message.
    if (licenceNumber.isEmpty())
        return;
    produceTemplateDocument(
            procedureDocumentContext(context), kTemplate,
            catalogueValues(licenceNumber, registerGrid.cell(row, kUnitNameColumn), context.state.issuingAuthority),
            parent);
}

} // namespace archiveCatalogue
