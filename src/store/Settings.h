#pragma once

#include <QString>

class Ini;

// Sections and keys of cyfw.ini.
namespace settingsKeys {
inline const QString printSection = QStringLiteral("打印方案");
inline const QString savedScheme = QStringLiteral("已保存方案");
inline const QString usageSection = QStringLiteral("使用状态");
inline const QString initialised = QStringLiteral("是否初始化");
inline const QString otherSection = QStringLiteral("其他管理");
inline const QString rowsPerPage = QStringLiteral("每页行数");
inline const QString fixedNumber = QStringLiteral("是否指定号码");
inline const QString fixedStartNumber = QStringLiteral("指定许可证开始号码");
inline const QString reminderNote = QStringLiteral("提醒文字备注");
inline const QString reminderNoteFlag = QStringLiteral("是否提醒");
inline const QString expiryReminder = QStringLiteral("到期提醒");
inline const QString annualReview = QStringLiteral("年审提醒");
inline const QString shortcut = QStringLiteral("显示快捷");
inline const QString yes = QStringLiteral("是");
} // namespace settingsKeys

// The general settings of cyfw.ini, as the program holds them while it runs.
struct GeneralSettings
{
    QString printSchemeName;
    QString fixedNumberFlag;
    QString fixedStartNumber;
    QString reminderNoteFlag;
    QString reminderNote;
    QString expiryReminderFlag;
    QString annualReviewFlag;
    QString shortcutFlag;
    QString initialisedFlag; // 使用状态/是否初始化
    int rowsPerPage = 22;
};

// Copies the general settings from the file. A missing file is created holding only the scheme "方案一".
void loadSettings(Ini &settings, GeneralSettings &state);

// More rows than this on one page would take the grid gigabytes.
constexpr int kMaxRowsPerPage = 1000;

// The rows per page as the settings give them: a text that is not a whole number from 1 to kMaxRowsPerPage
// gives 22.
int rowsPerPageFrom(const QString &text);
