#pragma once

#include <QDateTime>
#include <QString>

#include "store/LicenceRecord.h"

// The one licence of the tests: complete, valid for a new issue, dates whole days. A test names what its case is
// about and changes only that.
inline LicenceRecord testLicence(const QString &unitName = QStringLiteral("东街饭店"),
                                 const QString &licenceNumber = QStringLiteral("某餐证字（2025）123456000001号"))
{
    return {
            .unitName = unitName,
            .licenceNumber = licenceNumber,
            .legalPerson = QStringLiteral("张三"),
            .address = QStringLiteral("城关镇东街1号"),
            .category = QStringLiteral("小型餐馆"),
            .scopeNote = QStringLiteral("含凉菜"),
            .telephone = QStringLiteral("0123-4567890"),
            .issueDate = QDateTime(QDate(2025, 3, 5), QTime(0, 0)),
            .issueKind = QStringLiteral("新发"),
            .startDate = QDateTime(QDate(2025, 3, 5), QTime(0, 0)),
            .endDate = QDateTime(QDate(2028, 3, 4), QTime(0, 0)),
            .region = QStringLiteral("城关镇"),
            .nature = QStringLiteral("个体"),
            .businessArea = 80.0,
            .acceptanceNumber = QStringLiteral("2025001"),
    };
}
