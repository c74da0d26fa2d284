/*
 * Turns an ApprovalForm, together with values loaded from the database for the grant decision,
 * into the ordered value lists the approval-stage templates are filled from. Document numbers go
 * through documentNumber, except the delivery receipt's, which is prefix, sequence and 号 joined
 * with nothing between.
 */
#include "procedure/ApprovalDocuments.h"

#include "platform/Gbk.h"
#include "procedure/AcceptanceForm.h"
#include "store/Texts.h"

namespace approvalDocuments {

namespace {

// The first line of the refusal reason holds 11 Chinese characters; a short reason leaves the blank second line
// as wide as the printed line.
constexpr int kLineOneBytes = 22;
constexpr int kBlankLineTwo = 76;

// Splits a date into three unpadded numbers, so month 3 gives "3", not "03".
QStringList dayParts(const QDate &date)
{
    return {QString::number(date.year()), QString::number(date.month()), QString::number(date.day())};
}

} // namespace

QString receiptNumber(const QString &prefix, const QString &sequence)
{
    return prefix + sequence + QStringLiteral("号");
}

QString decisionNumber(const ApprovalForm &form)
{
    return form.granting ? documentNumber(form.grantPrefix, form.grantSequence)
                         : documentNumber(form.refusalPrefix, form.refusalSequence);
}

std::pair<QString, QString> splitRefusalReason(const QString &reason)
{
    // The test measures GBK bytes with spaces removed, 2 per Chinese character. A short reason is
    // padded to 22 bytes: 5 characters are 10 bytes, so 12 spaces follow, and line two is 76
    // spaces. Padding counts the spaces but the test does not, so 10 characters plus 4 spaces (24
    // bytes) still pass as short and get no padding.
    if (gbk::byteLength(QString(reason).remove(QLatin1Char(' '))) <= kLineOneBytes) {
        const int pad = std::max(0, kLineOneBytes - gbk::byteLength(reason));
        return {reason + QString(pad, QLatin1Char(' ')), QString(kBlankLineTwo, QLatin1Char(' '))};
    }
    // A longer reason is cut at 22 bytes; the rest, taken by character count after line one,
    // becomes line two.
    const QString lineOne = gbk::leftBytes(reason, kLineOneBytes);
    return {lineOne, reason.mid(lineOne.size())};
}

QStringList approvalFormValues(const ApprovalForm &form)
{
    // The number, applicant and item, then year, month and day of three dates: twelve values in
    // all.
    return QStringList{documentNumber(form.approvalPrefix, form.approvalSequence), form.applicant, form.item}
           + dayParts(form.applicationDate) + dayParts(form.acceptanceDate) + dayParts(form.checkDate);
}

QStringList grantDecisionValues(const ApprovalForm &form, const ApprovalValues &loaded, const QString &issuingAuthority)
{
    return {form.documentNumberBox,
            form.applicant,
            loaded.legalPerson,
            loaded.address,
            loaded.legalPersonContact,
            loaded.unitPostcode,
            DateText(loaded.applicationDate),
            form.item,
            form.numberBox,
            DateText(loaded.acceptanceDate),
            DateText(form.checkDate),
            loaded.category,
            loaded.licenceNumber,
            DateText(form.decisionDate),
            issuingAuthority};
}

QStringList refusalDecisionValues(const ApprovalForm &form)
{
    const auto [lineOne, lineTwo] = splitRefusalReason(form.reason);
    return {documentNumber(form.refusalPrefix, form.refusalSequence),
            form.applicant,
            lineOne,
            lineTwo,
            form.violation,
            form.basis,
            form.reviewBodyOne,
            form.reviewBodyTwo,
            form.court,
            DateText(form.decisionDate)};
}

QStringList deliveryReceiptValues(const ApprovalForm &form, const QString &issuingAuthority)
{
    // The delivered document's name and the document number share one value, joined by a space.
    return {receiptNumber(form.receiptPrefix, form.receiptSequence),
            form.applicant,
            form.deliveryMethod,
            issuingAuthority,
            form.deliveredDocument + QLatin1Char(' ') + form.documentNumberBox,
            form.deliveryPlace,
            form.deliveryPerson,
            DateText(form.deliveryDate),
            form.deliveryNote};
}

} // namespace approvalDocuments
