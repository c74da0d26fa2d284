#pragma once

#include <functional>

#include <QString>

class AppContext;
class QWidget;
struct LicenceRecord;

// "打印许可证": prints the original of the licence as the editor shows it, with the current scheme and the
// editor's issuing authority, then records a reissue (calling refreshRegister when it did), closes the acceptance
// record (calling reloadAcceptanceNumbers when it did) and logs the print, the three kept together or not at all.
void printCertificate(AppContext &context, const LicenceRecord &licence, const QString &issuingAuthority,
                      QWidget *parent, const std::function<void()> &refreshRegister,
                      const std::function<void()> &reloadAcceptanceNumbers);

// "打印副本": asks for the unit-name lines, prints the duplicate with "副本参数" and logs it.
void printDuplicate(AppContext &context, const LicenceRecord &licence, const QString &issuingAuthority,
                    QWidget *parent);
