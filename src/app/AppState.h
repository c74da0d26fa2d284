#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "printing/PrintScheme.h"

// The pieces of the last proposed licence number.
struct LicenceNumberParts
{
    QString abbreviation;
    QString year;
    QString codeAndSerial; // region code followed by the padded serial
    QString joined() const;
};

// The one process-wide record of the running program. Created empty, never saved as a whole.
struct AppState
{
    // Login
    QString operatorName;
    QString operatorPasswordDigest;
    int failedLogins = 0;

    // Basic information of the office (基础信息)
    QString issuingAuthority;
    QString regionAbbreviation;
    QString regionCode;

    // What the register shows: empty (normal register), "查询", "过期", "延续", "变更", "注销"
    QString registerView;
    // What the licence editor opens for: "新发", "修改", "延续", "变更", "注销", "补发", "重打"
    QString editorMode;

    // Register page state
    int rowsPerPage = 22;
    int resultRows = 0;
    int currentPage = 1;
    int pageCount = 1;
    int pageStart = 0;
    int rowsOnPage = 0;
    int lastPageRows = 0;

    // General settings (cyfw.ini)
    QString printSchemeName;
    QString fixedNumberFlag;
    QString fixedStartNumber;
    QString reminderNoteFlag;
    QString reminderNote;
    QString expiryReminderFlag;
    QString annualReviewFlag;
    QString shortcutFlag;
    QString initialisedFlag; // 使用状态/是否初始化
    // A settings file that cannot be read whole or written is told once per run, not at every write.
    bool settingsTroubleTold = false;

    // Licence terms (期限)
    int validityYears = 0;
    QDateTime annualReviewDate;
    int reminderMonths = 0;

    // The print scheme in use
    PrintScheme currentPrintScheme;
    // "副本参数" as the duplicate print last read it; kept when the row cannot be read
    PrintScheme duplicateLayout;

    // Handed between windows
    LicenceNumberParts licenceNumberParts;
    QString nameSplitUnitName;
    QStringList nameSplitLines;
};
