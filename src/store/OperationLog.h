#pragma once

#include <QDateTime>
#include <QString>

class LicenceDatabase;

// Appends one row to 历史记录: the time, the operator and what was done. Silent on failure; false when the row could
// not be written.
bool writeLog(LicenceDatabase &database, const QDateTime &time, const QString &operatorName, const QString &behaviour);
