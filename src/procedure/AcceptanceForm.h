#pragma once

#include <utility>

#include <QDate>
#include <QString>

#include "procedure/MaterialsList.h"
#include "store/Acceptance.h"
#include "store/WorkCalendar.h"

// How an application arrived; None when no button of "接受方式：" is checked.
enum class ReceptionMode { None, InPerson, Letter, Network, Other };

// The caption of a reception mode's button ("来人", "来函", "网络", "其他"); empty for None.
QString receptionModeCaption(ReceptionMode mode);

// What the acceptance window shows, as the user typed it: the record's boxes, the counter boxes of "文书编号" and
// the acceptance number box.
struct AcceptanceForm
{
    QString numberBox; // 编辑框受理编号
    QString item;
    QString applicant;
    QString address;
    QString unitPostcode;
    QString legalPerson;
    QString legalPersonPosition;
    QString legalPersonContact;
    QString legalPersonPostcode;
    QString legalPersonId;
    QString legalPersonAddress;
    QString agent;
    QString agentContact;
    ReceptionMode receptionMode = ReceptionMode::None;
    QString otherReception; // 编辑框1, beside "其他"
    QDate applicationDate;
    QDate timeLimit;
    QDate acceptanceDate;
    materials::Selection materials;
    QString materialsPrefix;   // 编辑框材料编号
    QString materialsSequence; // 编辑框材料号
    QString decisionPrefix;    // 编辑框决定编号
    QString decisionSequence;  // 编辑框决定号

    bool operator==(const AcceptanceForm &) const = default;
};

// A document number: prefix + "第" + sequence + "号", as in （2013）第188号.
QString documentNumber(const QString &prefix, const QString &sequence);
// The prefix before the first "第" and the sequence between it and the "号" after it. A text without "第" is all
// prefix.
std::pair<QString, QString> splitDocumentNumber(const QString &number);

// The number in a counter box: empty or unreadable text counts as 0.
int counterValue(const QString &text);
// The counter box's text after its up (+1) or down (−1) button.
QString stepCounter(const QString &text, int step);

// The last day of the procedure: 14 working days after the acceptance date, counted in the office's calendar
// (without one, Saturdays and Sundays are the days off). At most kTimeLimitSteps days are looked at, enough for
// 14 working days across the Spring Festival and more; a calendar with so many days off that the count does not
// come to its end there gives the last day looked at, with complete false.
constexpr int kTimeLimitSteps = 120;
QDate computeTimeLimit(const QDate &acceptanceDate, const WorkCalendar &calendar = {}, bool *complete = nullptr);
// What the clerk is told when the count did not come to its end.
QString incompleteTimeLimitText();

// 接受方式 as stored: the caption, "其他" followed by the text, or empty when no button is checked.
QString receptionModeText(ReceptionMode mode, const QString &otherText);
// The stored text back into the buttons: 来人, 来函 and 网络 check theirs, an empty text none, and anything else
// "其他" with the text after a leading "其他".
std::pair<ReceptionMode, QString> parseReceptionMode(const QString &stored);

// The record the form saves. Its number comes from the decision counter, not from the number box, and its
// materials number from the materials counter.
AcceptanceRecord recordFromForm(const AcceptanceForm &form);
// The form a stored record fills: every box, the counters split from the two numbers, the materials decoded.
AcceptanceForm formFromRecord(const AcceptanceRecord &record);
