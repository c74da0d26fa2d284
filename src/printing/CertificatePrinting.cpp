#include "printing/CertificatePrinting.h"

void printCertificate(AppContext &, RegisterController &, const CertificateValues &, QWidget *,
                      const std::function<void()> &)
{
}

void printDuplicate(AppContext &, const CertificateValues &, QWidget *)
{
}
