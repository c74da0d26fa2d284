#include "platform/Clock.h"

QDateTime SystemClock::now() const
{
    // Whole seconds: the store keeps date-times to the second.
    const QDateTime current = QDateTime::currentDateTime();
    return QDateTime(current.date(), QTime(current.time().hour(), current.time().minute(), current.time().second()));
}
