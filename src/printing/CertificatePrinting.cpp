#include "printing/CertificatePrinting.h"

#include <QDateTime>
#include <QPrinter>

#include "context/AppContext.h"
#include "widgets/CertificatePainter.h"
#include "platform/Prompter.h"
#include "printing/CertificateLayout.h"
#include "printing/NameSplitWindow.h"
#include "store/Acceptance.h"
#include "store/LicenceStore.h"
#include "store/SaveFailure.h"

namespace {

// Fits the items on the paper, asks about any that still run past its edge, then shows the printer dialog preset to
// the paper and prints when the user confirms it. What follows a print runs whatever the answers, so "否" or a
// cancelled dialog only means nothing is printed.
void printOnPaper(AppContext &context, const QList<PrintItem> &items, const QStringList &names,
                  QPageSize::PageSizeId paper, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    CertificatePainter::preparePrinter(printer, paper, QPageLayout::Landscape);
    // Measured on the preset paper, so that the clerk is asked before choosing the printer, not after.
    const TextMeasure measure{
            [&printer](const PrintItem &item) { return CertificatePainter::textWidth(printer, item); },
            [&printer](const PrintItem &item) {
                return CertificatePainter::lineHeight(printer, item);
            }};
    const FittedItems fitted = fitItems(items, names, CertificatePainter::paperWidth(printer), measure);
    if (!fitted.past.isEmpty()
        && !context.prompter.ask(
                fitted.past.join(QStringLiteral("、"))
                        + QStringLiteral("太长，超出了纸张的边缘，超出的部分打印不出来。\n仍然打印吗？"),
                Prompter::tipTitle(), parent))
        return;
    if (!context.prompter.choosePrinter(printer, parent))
        return;
    if (!CertificatePainter::print(printer, fitted.items))
        context.prompter.inform(QStringLiteral("打印机未能开始打印，请检查打印机后重新打印。"), Prompter::tipTitle(),
                                parent, Prompter::Icon::Warning);
}

} // namespace

void printCertificate(AppContext &context, const LicenceRecord &licence, const QString &issuingAuthority,
                      QWidget *parent, const std::function<void()> &refreshRegister,
                      const std::function<void()> &reloadAcceptanceNumbers)
{
    AppState &state = context.state;
    state.issuingAuthority = issuingAuthority;
    QStringList names;
    const QList<PrintItem> items
            = certificateItems(state.currentPrintScheme, licence, issuingAuthority, state.reminderNote, &names);
    printOnPaper(context, items, names, QPageSize::A3, parent);

    // A failed update is silent: only the refresh or the reload that would follow it is left out. The updates
    // that went through are kept only together with the log row.
    bool reissued = false;
    bool finished = false;
    const QString behaviour = QStringLiteral("打印了“") + licence.licenceNumber + QStringLiteral("”许可证");
    // What changes is kept only with its rows of 修改明细.
    const StoreResult kept = writeWithLog(context, behaviour, [&] {
        const ChangeAuthor author = changeAuthor(context);
        if (licence.issueKind == QStringLiteral("补发")) {
            const QList<LicenceColumn> columns = {LicenceColumn::IssueDate, LicenceColumn::IssueKind};
            const std::optional<LicenceRecord> before = storedLicence(context.database, licence.licenceNumber);
            reissued = updateLicence(context.database, licence, columns).ok;
            if (reissued && before) {
                if (const StoreResult detailed = writeLicenceChanges(context.database, author, licence.licenceNumber,
                                                                     licenceChanges(*before, licence, columns));
                    !detailed)
                    return detailed;
            }
        }
        return finishAcceptanceWithDetails(context.database, author, licence.acceptanceNumber, &finished);
    });
    if (!kept) {
        context.prompter.inform(withSaveFailureReason(QStringLiteral("打印后的数据没有保存"), context.database),
                                Prompter::tipTitle(), parent, Prompter::Icon::Warning);
        return;
    }
    if (reissued && refreshRegister)
        refreshRegister();
    if (finished && reloadAcceptanceNumbers)
        reloadAcceptanceNumbers();
}

void printDuplicate(AppContext &context, const LicenceRecord &licence, const QString &issuingAuthority, QWidget *parent)
{
    AppState &state = context.state;
    state.nameSplitUnitName = licence.unitName;
    {
        NameSplitWindow window(context, parent);
        context.prompter.runDialog(window);
    }
    if (state.nameSplitLines.isEmpty())
        return;

    loadPrintSchemeRow(context.database, QStringLiteral("副本参数"), state.duplicateLayout);
    state.issuingAuthority = issuingAuthority;
    QStringList names;
    const QList<PrintItem> items = duplicateItems(state.duplicateLayout, state.currentPrintScheme.overlay, licence,
                                                  state.nameSplitLines, &names);
    printOnPaper(context, items, names, QPageSize::A4, parent);
    writeLog(context, QStringLiteral("打印了“") + licence.licenceNumber + QStringLiteral("”许可证的副本证"));
}
