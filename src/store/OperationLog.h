#pragma once

#include <QString>

class AppContext;

// Appends one row to 历史记录: the clock's time, the logged-in operator and what was done. Silent on failure.
void writeLog(AppContext &context, const QString &behaviour);
