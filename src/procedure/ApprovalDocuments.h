#pragma once

#include <utility>

#include <QDate>
#include <QString>
#include <QStringList>

#include "procedure/ApprovalLookup.h"

// What the approval window shows, as the user typed it, for the four decision documents.
struct ApprovalForm
{
    // "文书编号": prefix and sequence of each document's number.
    QString approvalPrefix;   // 编辑框审批字
    QString approvalSequence; // 编辑框审批号
    QString grantPrefix;      // 编辑框许可字
    QString grantSequence;    // 编辑框许可号
    QString refusalPrefix;    // 编辑框不许字
    QString refusalSequence;  // 编辑框不许号
    QString receiptPrefix;    // 编辑框回执字
    QString receiptSequence;  // 编辑框回执号
    // "复议与诉讼"
    QString reviewBodyOne; // 编辑框复议一
    QString reviewBodyTwo; // 编辑框复议二
    QString court;         // 编辑框诉讼
    // "受理与核查信息"
    QString numberBox; // 编辑框受理号
    QString item;      // 编辑框项目
    QString applicant; // 编辑框申请人
    QDate applicationDate;
    QDate acceptanceDate;
    QDate checkDate; // 现场核查时间
    // "审批结果"
    bool granting = true;
    QDate decisionDate;
    // "不予许可事项"
    QString reason;    // 编辑框原由
    QString violation; // 编辑框事项
    QString basis;     // 编辑框依据
    // "送达信息"
    QString deliveredDocument; // 编辑框送达文件
    QString documentNumberBox; // 编辑框文书号
    QString deliveryMethod;    // 编辑框送达方式
    QString deliveryPlace;     // 编辑框地点
    QString deliveryPerson;    // 编辑框送达人
    QDate deliveryDate;
    QString deliveryNote; // 编辑框送达备注
};

namespace approvalDocuments {

inline const QString kApprovalFormTemplate = QStringLiteral("餐饮服务许可审批表");
inline const QString kGrantTemplate = QStringLiteral("准予行政许可决定书");
inline const QString kRefusalTemplate = QStringLiteral("不予餐饮服务许可决定书");
inline const QString kReceiptTemplate = QStringLiteral("送达回执");

// The delivery receipt's number has no "第": prefix + sequence + "号", as in （2013）172号.
QString receiptNumber(const QString &prefix, const QString &sequence);
// The number "文书编号：" shows for the selected decision: the grant number or the refusal number.
QString decisionNumber(const ApprovalForm &form);

// The refusal reason over the decision's two lines. A reason of at most 22 bytes (spaces not counted) stands
// alone on line one, padded with spaces to 22 bytes, and line two is 76 spaces. A longer one is cut after the
// last whole character within 22 bytes and line two carries the rest, so nothing of it is lost.
std::pair<QString, QString> splitRefusalReason(const QString &reason);

// The 12 texts of the approval form.
QStringList approvalFormValues(const ApprovalForm &form);
// The 15 texts of the grant decision, from the window and the first row the look-up found.
QStringList grantDecisionValues(const ApprovalForm &form, const ApprovalValues &loaded,
                                const QString &issuingAuthority);
// The 10 texts of the refusal decision.
QStringList refusalDecisionValues(const ApprovalForm &form);
// The 9 texts of the delivery receipt.
QStringList deliveryReceiptValues(const ApprovalForm &form, const QString &issuingAuthority);

} // namespace approvalDocuments
