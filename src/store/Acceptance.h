#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "store/LicenceDatabase.h"

// What the licence editor and the certificate print need of the acceptance records (受理信息).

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
