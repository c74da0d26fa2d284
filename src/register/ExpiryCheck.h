#pragma once

#include <QDate>
#include <QString>

#include "platform/Progress.h"
#include "store/ResultIndex.h"

class LicenceDatabase;

// The licences in force that have expired or expire within the reminder window, written as two list files.
//
// A licence whose validity ends today, or within 30 × reminderMonths days, expires soon; one whose validity ended
// before today, or that has no end date, has expired. Lines are 单位名称 TAB 许可证号 TAB DateText of 终止时间,
// each ended by CR LF, in licence-number order, GB18030, with the notice line straight after the last line.
namespace expiry {

// "即将到期文件清单.xls" and "过期文件清单.xls" in the data folder.
QString soonFileName();
QString expiredFileName();

// The one statement: the licences in force whose end date is missing or lies no later than the reminder limit,
// with the unit name, the number and the end date, in licence-number order.
Statement statement(const QDate &today, int reminderMonths);

struct ListFile
{
    QString path;
    int count = 0;        // licences in the group
    bool written = false; // the file now holds this run's list
    QString error;        // why it could not be written; empty when it was, or when the group is empty
};

struct Result
{
    bool read = false; // false: the engine refused the statement (readError), or the user cancelled; no file touched
    bool cancelled = false;
    QString readError;
    ListFile soon;
    ListFile expired;
};

// Reads the licences once and streams each group into its file in dataDir. A group with no licence writes no
// file and leaves an earlier one as it was; a file is replaced only when it was written whole. With a progress
// report, the licences to read are counted first and the report hears how many are done; when it answers to stop,
// both files are left as they were.
Result run(LicenceDatabase &database, const QDate &today, int reminderMonths, const QString &dataDir,
           const Progress &progress = {});

} // namespace expiry
