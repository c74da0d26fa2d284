#pragma once

#include <functional>

#include "printing/CertificateValues.h"

class AppContext;
class RegisterController;
class QWidget;

// "打印许可证": prints the original with the current scheme, then records a reissue, closes the acceptance
// record (calling reloadAcceptanceNumbers when it did) and logs the print.
void printCertificate(AppContext &context, RegisterController &register_, const CertificateValues &values,
                      QWidget *parent, const std::function<void()> &reloadAcceptanceNumbers);

// "打印副本": asks for the unit-name lines, prints the duplicate with "副本参数" and logs it.
void printDuplicate(AppContext &context, const CertificateValues &values, QWidget *parent);
