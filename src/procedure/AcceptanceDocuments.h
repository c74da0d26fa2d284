#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "procedure/AcceptanceForm.h"

// The two documents the office hands the applicant at acceptance, built from what the acceptance window shows.
namespace acceptanceDocuments {

inline const QString kReceiptTemplate = QStringLiteral("餐饮服务许可申请材料接收单");
inline const QString kDecisionTemplate = QStringLiteral("餐饮服务许可申请受理决定书");
inline const QString kBadIdentityNumber = QStringLiteral("身份证号码信息输入有误，请检查");

// The identity card number without its spaces (half-width and full-width), when it is 15 or 18 half-width
// characters; nothing otherwise.
std::optional<QString> identityDigits(const QString &typed);

// "男" or "女" from the sex digit of an identity number without spaces (the 15th of 15, the 17th of 18): odd is
// male; even, or not a digit, female.
QString gender(const QString &digits);

// The 38 texts of the materials receipt; nothing when the identity card number is not 15 or 18 characters.
std::optional<QStringList> materialsReceiptValues(const AcceptanceForm &form);

// The 7 texts of the acceptance decision. It prints the number box as it stands.
QStringList acceptanceDecisionValues(const AcceptanceForm &form);

} // namespace acceptanceDocuments
