#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "context/Modes.h"
#include "store/PrintScheme.h"
#include "store/Settings.h"

// The pieces of the last proposed licence number.
struct LicenceNumberParts
{
    QString abbreviation;
    QString year;
    QString codeAndSerial; // region code followed by the padded serial
    QString joined() const;
};

// The one process-wide record of the running program. Created empty, never saved as a whole. The general settings
// of cyfw.ini (rows per page among them) are its GeneralSettings part.
struct AppState : GeneralSettings
{
    // Login
    QString operatorName;
    QString operatorPasswordDigest;
    int failedLogins = 0;

    // Basic information of the office (基础信息)
    QString issuingAuthority;
    QString regionAbbreviation;
    QString regionCode;

    RegisterView registerView = RegisterView::Normal;
    EditorMode editorMode = EditorMode::New;

    // Register page state; rowsPerPage comes with the settings
    int resultRows = 0;
    int currentPage = 1;
    int pageCount = 1;
    int pageStart = 0;
    int rowsOnPage = 0;
    int lastPageRows = 0;

    // A settings file that cannot be read whole or written is told once per run, not at every write.
    bool settingsTroubleTold = false;
    // The stored serial last told as not a number; a licence number then takes the counted serial.
    QString unreadableSerialTold;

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
