#pragma once

#include <QString>

class AppContext;

// Appends one row to 历史记录: the clock's time, the logged-in operator and what was done. Silent on failure;
// false when the row could not be written.
bool writeLog(AppContext &context, const QString &behaviour);
