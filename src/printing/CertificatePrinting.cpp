#include "printing/CertificatePrinting.h"

#include <QDateTime>
#include <QPrinter>

#include "app/AppContext.h"
#include "platform/CertificatePainter.h"
#include "platform/Prompter.h"
#include "printing/CertificateLayout.h"
#include "printing/NameSplitWindow.h"
#include "register/RegisterController.h"
#include "store/OperationLog.h"

namespace {

// Shows the printer dialog preset to the paper and prints the items when the user confirms it. What follows a
// print runs whatever the answer, so a cancelled dialog only means nothing is printed.
void printOnPaper(AppContext &context, const QList<PrintItem> &items, const QStringList &names,
                  QPageSize::PageSizeId paper, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    CertificatePainter::preparePrinter(printer, paper, QPageLayout::Landscape);
    if (!context.prompter.choosePrinter(printer, parent))
        return;
    // A text longer than the form has room for would be cut at the paper's edge without a word; the clerk decides
    // on the paper actually chosen.
    const QStringList past = itemsPastTheEdge(
            items, names, CertificatePainter::paperWidth(printer),
            [&printer](const PrintItem &item) { return CertificatePainter::textWidth(printer, item); });
    if (!past.isEmpty()
        && !context.prompter.ask(
                past.join(QStringLiteral("、"))
                        + QStringLiteral("太长，超出了纸张的边缘，超出的部分打印不出来。\n仍然打印吗？"),
                Prompter::tipTitle(), parent))
        return;
    if (!CertificatePainter::print(printer, items))
        context.prompter.inform(QStringLiteral("打印机未能开始打印，请检查打印机后重新打印。"), Prompter::tipTitle(),
                                parent, Prompter::Icon::Warning);
}

} // namespace

void printCertificate(AppContext &context, RegisterController &register_, const CertificateValues &values,
                      QWidget *parent, const std::function<void()> &reloadAcceptanceNumbers)
{
    AppState &state = context.state;
    state.issuingAuthority = values.issuingAuthority;
    QStringList names;
    const QList<PrintItem> items = certificateItems(state.currentPrintScheme, values, state.reminderNote, &names);
    printOnPaper(context, items, names, QPageSize::A3, parent);

    if (values.issueKind == QStringLiteral("补发")) {
        if (context.database.executeStatement(
                    QStringLiteral("update 发证数据 set 发证日期=?,发证备注=? where 许可证号=?"),
                    {QDateTime(values.issueDate, QTime(0, 0)), values.issueKind, values.licenceNumber}))
            register_.refreshRegister();
    }
    if (context.database.executeStatement(QStringLiteral("update 受理信息 set 办结标志='已办结' where 受理编号=?"),
                                          {values.acceptanceNumber})
        && reloadAcceptanceNumbers)
        reloadAcceptanceNumbers();
    writeLog(context, QStringLiteral("打印了“") + values.licenceNumber + QStringLiteral("”许可证"));
}

void printDuplicate(AppContext &context, const CertificateValues &values, QWidget *parent)
{
    AppState &state = context.state;
    state.nameSplitUnitName = values.unitName;
    {
        NameSplitWindow window(context, parent);
        context.prompter.runDialog(window);
    }
    if (state.nameSplitLines.isEmpty())
        return;

    loadPrintSchemeRow(context.mainRecordset, QStringLiteral("副本参数"), state.duplicateLayout);
    state.issuingAuthority = values.issuingAuthority;
    QStringList names;
    const QList<PrintItem> items = duplicateItems(state.duplicateLayout, state.currentPrintScheme.overlay, values,
                                                  state.nameSplitLines, &names);
    printOnPaper(context, items, names, QPageSize::A4, parent);
    writeLog(context, QStringLiteral("打印了“") + values.licenceNumber + QStringLiteral("”许可证的副本证"));
}
