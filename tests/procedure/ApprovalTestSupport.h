#pragma once

#include <functional>

#include "store/Acceptance.h"
#include "store/LicenceRecord.h"
#include "support/DataTest.h"

// Three applications as the approval window meets them: one still open, one issued, and one with two licences
// carrying its number.
struct ApprovalFixtureData
{
    static QString openNumber() { return QStringLiteral("（2026）第18号"); }
    static QString issuedNumber() { return QStringLiteral("（2026）第19号"); }
    static QString twiceIssuedNumber() { return QStringLiteral("（2026）第20号"); }

    static AcceptanceRecord application(const QString &number, const QString &applicant, int day)
    {
        AcceptanceRecord r;
        r.number = number;
        r.item = QStringLiteral("餐饮服务许可（新办）");
        r.applicant = applicant;
        r.address = applicant + QStringLiteral("的地址");
        r.unitPostcode = QStringLiteral("3610%1").arg(day, 2, 10, QLatin1Char('0'));
        r.legalPerson = applicant + QStringLiteral("的法人");
        r.legalPersonContact = QStringLiteral("139059212%1").arg(day, 2, 10, QLatin1Char('0'));
        r.applicationDate = QDate(2026, 3, day);
        r.acceptanceDate = QDate(2026, 3, day + 1);
        r.timeLimit = QDate(2026, 3, day + 19);
        return r;
    }
};

// Stores the three applications, the issued ones finished and with their licences.
inline void storeApplications(LicenceDatabase &database,
                              const std::function<void(const LicenceRecord &)> &insertLicence)
{
    using D = ApprovalFixtureData;
    const AcceptanceRecord records[] = {D::application(D::openNumber(), QStringLiteral("东街红星饭店"), 2),
                                        D::application(D::issuedNumber(), QStringLiteral("西街面馆"), 3),
                                        D::application(D::twiceIssuedNumber(), QStringLiteral("南街小吃"), 4)};
    for (const AcceptanceRecord &r : records)
        ASSERT_TRUE(saveAcceptance(database, r, AcceptanceWrite::Insert, {}));
    ASSERT_TRUE(finishAcceptance(database, D::issuedNumber()));
    ASSERT_TRUE(finishAcceptance(database, D::twiceIssuedNumber()));

    LicenceRecord issued = testLicence(QStringLiteral("西街面馆"), QStringLiteral("某餐证字（2026）123456000057号"));
    issued.category = QStringLiteral("小型餐馆");
    issued.acceptanceNumber = D::issuedNumber();
    insertLicence(issued);
    for (const char *number : {"某餐证字（2026）123456000058号", "某餐证字（2026）123456000059号"}) {
        LicenceRecord twice = testLicence(QStringLiteral("南街小吃") + QString::fromUtf8(number).right(3),
                                          QString::fromUtf8(number));
        twice.category = QStringLiteral("快餐店");
        twice.acceptanceNumber = D::twiceIssuedNumber();
        insertLicence(twice);
    }
}
