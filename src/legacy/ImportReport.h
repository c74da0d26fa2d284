#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct ImportOutcome;
struct SettingsPlan;

// What the office reads about an import: the summary shown before it decides, and the report file kept in the data
// folder (UTF-8, as every text editor of the desktop reads it, with CR LF line ends).

// "导入报告-20260305-093000.txt"
QString importReportName(const QDateTime &now);

QString importSummary(const ImportOutcome &outcome, const SettingsPlan &settings, const QString &reportPath);

// applied: whether the data is in place; a report written before the office's decision says that nothing is
// imported yet.
QByteArray importReportBytes(const ImportOutcome &outcome, const SettingsPlan &settings, const QDateTime &now,
                             bool applied);

// Writes the report, as not yet applied, into the data folder; returns its path, or an empty text when it cannot
// be written. commitImport puts the applied one in its place together with the data.
QString writeImportReport(const ImportOutcome &outcome, const SettingsPlan &settings, const QString &dataDir,
                          const QDateTime &now, QString *error = nullptr);
