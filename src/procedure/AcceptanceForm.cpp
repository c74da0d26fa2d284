/*
 * Converts between the acceptance window's form and the stored acceptance record, and derives the
 * values the form shows. documentNumber and splitDocumentNumber are inverses for texts shaped
 * prefix第sequence号. In the same way, receptionModeText and parseReceptionMode map the reception
 * buttons to their stored text and back. computeTimeLimit counts working days through
 * addWorkingDays, and incompleteTimeLimitText reports when that count ran out of days.
 */
#include "procedure/AcceptanceForm.h"

namespace {

constexpr int kWorkingDays = 14;

} // namespace

QString receptionModeCaption(ReceptionMode mode)
{
    switch (mode) {
    case ReceptionMode::None:
        return {};
    case ReceptionMode::InPerson:
        return QStringLiteral("来人");
    case ReceptionMode::Letter:
        return QStringLiteral("来函");
    case ReceptionMode::Network:
        return QStringLiteral("网络");
    case ReceptionMode::Other:
        return QStringLiteral("其他");
    }
    // Reached only for a value outside the enum's five cases.
    return {};
}

QString documentNumber(const QString &prefix, const QString &sequence)
{
    return prefix + QStringLiteral("第") + sequence + QStringLiteral("号");
}

std::pair<QString, QString> splitDocumentNumber(const QString &number)
{
    // Only the first "第" counts. A later "第" stays in the sequence.
    const qsizetype di = number.indexOf(QStringLiteral("第"));
    if (di < 0)
        return {number, QString()};
    const qsizetype hao = number.indexOf(QStringLiteral("号"), di + 1);
    // Example: "（2013）第188号" splits into "（2013）" and "188". Without a "号" after the "第", the
    // sequence is everything after the "第".
    return {number.left(di), number.mid(di + 1, hao < 0 ? -1 : hao - di - 1)};
}

int counterValue(const QString &text)
{
    bool ok = false;
    // Surrounding spaces are ignored, so " 12 " reads as 12. Text that is not a whole integer,
    // such as "12a", reads as 0.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString stepCounter(const QString &text, int step)
{
    // Unreadable text starts from 0: "abc" stepped down gives "-1".
    return QString::number(counterValue(text) + step);
}

QDate computeTimeLimit(const QDate &acceptanceDate, const WorkCalendar &calendar, bool *complete)
{
    const WorkingDayLimit limit = addWorkingDays(calendar, acceptanceDate, kWorkingDays, kTimeLimitSteps);
    // complete may be null when the caller does not need to know whether the count ran out.
    if (complete)
        *complete = limit.complete;
    return limit.day;
}

QString incompleteTimeLimitText()
{
    // The first placeholder takes kTimeLimitSteps and the second kWorkingDays, in that order.
    return QStringLiteral("节假日设置中的休息日太多，受理日期后%1天内数不满%2个工作日，许可时限没有算完，"
                          "请检查“基础信息设置”中的节假日设置。")
            .arg(kTimeLimitSteps)
            .arg(kWorkingDays);
}

QString receptionModeText(ReceptionMode mode, const QString &otherText)
{
    return mode == ReceptionMode::Other ? receptionModeCaption(mode) + otherText : receptionModeCaption(mode);
}

std::pair<ReceptionMode, QString> parseReceptionMode(const QString &stored)
{
    if (stored.isEmpty())
        return {ReceptionMode::None, QString()};
    for (ReceptionMode mode : {ReceptionMode::InPerson, ReceptionMode::Letter, ReceptionMode::Network}) {
        if (stored == receptionModeCaption(mode))
            return {mode, QString()};
    }
    const QString other = receptionModeCaption(ReceptionMode::Other);
    // "其他外卖" gives Other with "外卖". A text that does not start with "其他", such as "邮寄", becomes
    // Other with the whole text. Saving it again then stores "其他邮寄".
    return {ReceptionMode::Other, stored.startsWith(other) ? stored.mid(other.size()) : stored};
}

AcceptanceRecord recordFromForm(const AcceptanceForm &form)
{
    AcceptanceRecord r;
    r.number = documentNumber(form.decisionPrefix, form.decisionSequence);
    r.item = form.item;
    r.applicant = form.applicant;
    r.address = form.address;
    r.unitPostcode = form.unitPostcode;
    r.legalPerson = form.legalPerson;
    r.legalPersonPosition = form.legalPersonPosition;
    r.legalPersonContact = form.legalPersonContact;
    r.legalPersonPostcode = form.legalPersonPostcode;
    r.legalPersonId = form.legalPersonId;
    r.legalPersonAddress = form.legalPersonAddress;
    r.agent = form.agent;
    r.agentContact = form.agentContact;
    r.receptionMode = receptionModeText(form.receptionMode, form.otherReception);
    r.applicationDate = form.applicationDate;
    r.timeLimit = form.timeLimit;
    r.acceptanceDate = form.acceptanceDate;
    r.materialsNumber = documentNumber(form.materialsPrefix, form.materialsSequence);
    r.materials = materials::encode(form.materials);
    // Every record built from a form starts as not finished, whatever the stored record said
    // before.
    r.finishedFlag = QStringLiteral("未办结");
    return r;
}

AcceptanceForm formFromRecord(const AcceptanceRecord &r)
{
    AcceptanceForm form;
    // The stored number goes to the number box. The decision counters are split from the same
    // number at the end, so a record loaded and saved again rebuilds its number when it has the
    // 第…号 shape.
    form.numberBox = r.number;
    form.item = r.item;
    form.applicant = r.applicant;
    form.address = r.address;
    form.unitPostcode = r.unitPostcode;
    form.legalPerson = r.legalPerson;
    form.legalPersonPosition = r.legalPersonPosition;
    form.legalPersonContact = r.legalPersonContact;
    form.legalPersonPostcode = r.legalPersonPostcode;
    form.legalPersonId = r.legalPersonId;
    form.legalPersonAddress = r.legalPersonAddress;
    form.agent = r.agent;
    form.agentContact = r.agentContact;
    std::tie(form.receptionMode, form.otherReception) = parseReceptionMode(r.receptionMode);
    form.applicationDate = r.applicationDate;
    form.timeLimit = r.timeLimit;
    form.acceptanceDate = r.acceptanceDate;
    form.materials = materials::decode(r.materials);
    std::tie(form.materialsPrefix, form.materialsSequence) = splitDocumentNumber(r.materialsNumber);
    std::tie(form.decisionPrefix, form.decisionSequence) = splitDocumentNumber(r.number);
    return form;
}
