#pragma once

#include <QDate>
#include <QString>

// What the licence editor shows when a print button is pressed.
struct CertificateValues
{
    QString unitName;
    QString licenceNumber;
    QString legalPerson;
    QString address;
    QString category;
    QString scopeNote;
    QString issuingAuthority;
    QString issueKind; // the text shown by the 发证备注 list
    QDate issueDate;
    QDate startDate;
    QDate endDate;
    QString acceptanceNumber;
};
