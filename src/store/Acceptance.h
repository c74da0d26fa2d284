#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "store/ChangeDetails.h"
#include "store/LicenceDatabase.h"

// The acceptance records (受理信息): one row per application, keyed by 受理编号.

// One row of 受理信息, its twenty columns in table order.
struct AcceptanceRecord
{
    QString number;              // 受理编号
    QString item;                // 申请项目
    QString applicant;           // 申请人
    QString address;             // 地址
    QString unitPostcode;        // 单位邮编
    QString legalPerson;         // 法定人
    QString legalPersonPosition; // 法定人职务
    QString legalPersonContact;  // 法定人联系
    QString legalPersonPostcode; // 法定人邮编
    QString legalPersonId;       // 法定人身份证
    QString legalPersonAddress;  // 法定人住址
    QString agent;               // 委托代理人
    QString agentContact;        // 委托人联系
    QString receptionMode;       // 接受方式: 来人, 来函, 网络, 其他 + text, or empty
    QDate applicationDate;       // 申请日期
    QDate timeLimit;             // 受理时限
    QDate acceptanceDate;        // 受理日期
    QString materialsNumber;     // 材料编号
    QString materials;           // 材料项目号, a MaterialsList
    QString finishedFlag;        // 办结标志: 未办结 or 已办结

    // The twenty values in table order, as the store binds them.
    QVariantList values() const;
    bool operator==(const AcceptanceRecord &) const = default;
};

// The twenty column names of 受理信息, in table order.
const QStringList &acceptanceColumns();

// Whether 受理信息 holds a record with exactly this number.
bool acceptanceExists(LicenceDatabase &database, const QString &number);

// The record with this number; nothing for an unknown number. A NULL date reads as the store's zero date.
std::optional<AcceptanceRecord> loadAcceptance(LicenceDatabase &database, const QString &number);

enum class AcceptanceWrite {
    Insert, // a new number
    Update  // overwrite every column of the record with this number
};

// Writes the record with 办结标志 "未办结", whatever the record says, in a transaction of its own. Succeeds only
// once the commit has; on failure nothing is changed and the result carries the engine's message. An update given
// the record as it was loaded is refused (acceptanceChangedText) when another workstation changed it since. An
// update writes a row of 修改明细 for each column whose value it changes, in the same transaction.
StoreResult saveAcceptance(LicenceDatabase &database, const AcceptanceRecord &record, AcceptanceWrite write,
                           const ChangeAuthor &author, const AcceptanceRecord *loaded = nullptr);
QString acceptanceChangedText();

// One record found by the applicant query.
struct ApplicantEntry
{
    QString number; // 受理编号, by which the chosen entry is loaded
    QDate applicationDate;
    QString applicant;
};

// The records whose 申请人 contains the text, in the order they were registered. "%" and "_" in the text are
// searched for as they are. A text longer than the engine can search for finds nothing and leaves the message
// for the user in refusal.
QList<ApplicantEntry> queryApplicants(LicenceDatabase &database, const QString &text, QString *refusal = nullptr);

// What the licence editor and the certificate print need of the acceptance records.

// The acceptance numbers of the records not yet finished, in the order the store returns them.
QStringList loadOpenAcceptanceNumbers(LicenceDatabase &database);

// What "查询" takes over from an acceptance record.
struct ApplicantData
{
    QString unitName;    // 申请人
    QString address;     // 地址
    QString legalPerson; // 法定人
    QString telephone;   // 法定人联系
};

// The applicant of the acceptance record with this number; the last row wins; nothing for an unknown number.
std::optional<ApplicantData> applicantData(LicenceDatabase &database, const QString &acceptanceNumber);

// Marks the acceptance record finished (办结标志 "已办结"). A number that no record has changes nothing.
StoreResult finishAcceptance(LicenceDatabase &database, const QString &acceptanceNumber);
// The same inside the caller's transaction, with the row of 修改明细 when the flag changes. finished tells whether
// the flag's update went through; the result fails only when the update went through and its detail row could
// not be written, so that the caller keeps neither.
StoreResult finishAcceptanceWithDetails(LicenceDatabase &database, const ChangeAuthor &author,
                                        const QString &acceptanceNumber, bool *finished);
