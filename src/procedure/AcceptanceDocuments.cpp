#include "procedure/AcceptanceDocuments.h"

#include "store/Texts.h"

namespace acceptanceDocuments {

namespace {

const QString kChecked = QStringLiteral("█");
const QString kUnchecked = QStringLiteral("□");
// Stands for a missing agent and for the agent's contact.
const QString kNoAgent = QStringLiteral("无     ");

QString mark(bool checked)
{
    return checked ? kChecked : kUnchecked;
}

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

std::optional<QString> identityDigits(const QString &typed)
{
    QString digits = typed;
    // A Chinese input method types the full-width space; it is as much a space as the ASCII one.
    digits.remove(QLatin1Char(' ')).remove(QChar(0x3000));
    if (digits.size() != 15 && digits.size() != 18)
        return std::nullopt;
    // Half-width only: a Chinese character is one character here, though it would be two bytes of the old
    // GBK count and then pass for two digits.
    for (const QChar c : digits) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return std::nullopt;
    }
    return digits;
}

QString gender(const QString &digits)
{
    const QChar sex = digits.size() == 18 ? digits.at(16) : digits.size() == 15 ? digits.at(14) : QChar(u'0');
    const int value = sex >= u'0' && sex <= u'9' ? sex.unicode() - u'0' : 0;
    return value % 2 == 1 ? QStringLiteral("男") : QStringLiteral("女");
}

std::optional<QStringList> materialsReceiptValues(const AcceptanceForm &form)
{
    const std::optional<QString> digits = identityDigits(form.legalPersonId);
    if (!digits)
        return std::nullopt;
    const bool hasAgent = !blank(form.agent);
    QStringList values = {
            documentNumber(form.materialsPrefix, form.materialsSequence),
            form.applicant,
            form.address,
            form.legalPerson,
            form.legalPersonPosition,
            form.unitPostcode,
            form.legalPersonContact,
            form.legalPerson,
            gender(*digits),
            form.legalPersonId,
            form.legalPersonAddress,
            form.legalPersonPostcode,
            hasAgent ? form.agent : kNoAgent,
            hasAgent ? form.agentContact : kNoAgent,
    };
    for (ReceptionMode mode : {ReceptionMode::InPerson, ReceptionMode::Letter, ReceptionMode::Network})
        values << mark(form.receptionMode == mode) + receptionModeCaption(mode);
    // The text of "其他" is printed whether the button is checked or not.
    values << mark(form.receptionMode == ReceptionMode::Other) + receptionModeCaption(ReceptionMode::Other)
                      + form.otherReception;
    values << form.item;
    const QStringList &captions = materials::captions();
    for (int item = 1; item < materials::kItems; ++item)
        values << mark(form.materials.isChecked(item)) + captions.at(item - 1);
    const bool other = form.materials.isChecked(materials::kItems);
    values << mark(other) + captions.last() + (other ? form.materials.otherText : QString());
    values << DateText(form.applicationDate) << DateText(form.applicationDate);
    return values;
}

QStringList acceptanceDecisionValues(const AcceptanceForm &form)
{
    return {form.numberBox,
            form.applicant,
            form.item,
            QString::number(form.timeLimit.year()),
            QString::number(form.timeLimit.month()),
            QString::number(form.timeLimit.day()),
            DateText(form.acceptanceDate)};
}

} // namespace acceptanceDocuments
