#pragma once

#include <functional>

#include <QDate>
#include <QString>

class AppContext;
class RegisterController;
class QWidget;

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

// "打印许可证": prints the original with the current scheme, then records a reissue, closes the acceptance
// record (calling reloadAcceptanceNumbers when it did) and logs the print.
void printCertificate(AppContext &context, RegisterController &register_, const CertificateValues &values,
                      QWidget *parent, const std::function<void()> &reloadAcceptanceNumbers);

// "打印副本": asks for the unit-name lines, prints the duplicate with "副本参数" and logs it.
void printDuplicate(AppContext &context, const CertificateValues &values, QWidget *parent);
