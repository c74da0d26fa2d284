#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class LicenceDatabase;

// Which applications the approval window works on: those still open ("未发证") or those whose certificate has
// been printed ("已发证"), which are looked up together with their licence.
enum class IssueState { NotIssued, Issued };

// What one look-up row gives the approval documents: the acceptance record's values, and under "已发证" those of
// the licence issued on it.
struct ApprovalValues
{
    QString number;             // 受理编号
    QString item;               // 申请项目
    QString applicant;          // 申请人
    QString legalPerson;        // 法定人
    QString address;            // 地址
    QString legalPersonContact; // 法定人联系
    QString unitPostcode;       // 单位邮编
    QDate applicationDate;      // 申请日期
    QDate acceptanceDate;       // 受理日期
    QString category;           // 许可类别 of the licence; empty under "未发证"
    QString licenceNumber;      // 许可证号 of the licence; empty under "未发证"

    bool operator==(const ApprovalValues &) const = default;
};

// The acceptance numbers of the open (未办结) or the finished (已办结) records, in the order they were registered.
QStringList approvalNumbers(LicenceDatabase &database, IssueState state);

// The record with this acceptance number, one row for each licence issued on it under "已发证" (none without a
// licence), one row under "未发证" whatever its state; empty for an unknown number. Rows come in the order the
// licences were stored.
QList<ApprovalValues> lookUpForApproval(LicenceDatabase &database, const QString &number, IssueState state);
