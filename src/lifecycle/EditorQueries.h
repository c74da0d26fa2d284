#pragma once

#include <optional>

#include <QString>
#include <QStringList>

class AppContext;

// The acceptance numbers of the records not yet finished, in the order the store returns them.
QStringList loadOpenAcceptanceNumbers(AppContext &context);

// What "查询" takes over from an acceptance record.
struct ApplicantData
{
    QString unitName;    // 申请人
    QString address;     // 地址
    QString legalPerson; // 法定人
    QString telephone;   // 法定人联系
};

// The applicant of the acceptance record with this number; the last row wins; nothing for an unknown number.
std::optional<ApplicantData> applicantData(AppContext &context, const QString &acceptanceNumber);

// The 发证备注 entries of 发证类别, in table order.
QStringList issueKinds(AppContext &context);

// One column of a lookup table for a picker, in the order returned; skipEmpty leaves out empty values.
QStringList pickerEntries(AppContext &context, const QString &sql, const QString &column, bool skipEmpty);

// The regions for the "所属区域：" picker: those of the lookup list, then those the register already uses that the
// list lacks, so that a new database, whose list is still empty, offers something.
QStringList regionEntries(AppContext &context);

// What a double click in a picker makes of the box: 范围备注 collects entries joined by "、", 法定人 adds the
// chosen role in full-width brackets.
QString composeScopeNote(const QString &current, const QString &entry);
QString composeLegalPerson(const QString &current, const QString &entry);
