#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "store/LicenceDatabase.h"

// The office's identity (基础信息, one row).
struct BasicInfo
{
    QString regionAbbreviation; // 地区简称
    QString regionCode;         // 行政区域代码
    QString issuingAuthority;   // 发证机关
};

// The licence terms (期限, one row).
struct LicenceTerms
{
    int validityYears = 0;      // 许可证有效期
    QDateTime annualReviewDate; // 年审日期
    int reminderMonths = 0;     // 到期提醒
};

// The last row of the table, as the office's one row is read; nothing when the table is empty.
std::optional<BasicInfo> readBasicInfo(LicenceDatabase &database);
std::optional<LicenceTerms> readLicenceTerms(LicenceDatabase &database);

// The one row of each table replaced by a new one, together: a value the engine refuses keeps the old row.
StoreResult replaceBasicInfo(LicenceDatabase &database, const BasicInfo &info);
StoreResult replaceLicenceTerms(LicenceDatabase &database, const LicenceTerms &terms);

// A first start: the office's identity replaces whatever 基础信息 held, and the first operator is added, together
// or not at all.
StoreResult setUpOffice(LicenceDatabase &database, const BasicInfo &info, const QString &operatorName,
                        const QString &password);
