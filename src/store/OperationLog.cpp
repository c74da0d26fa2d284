#include "store/OperationLog.h"

#include "store/LicenceDatabase.h"

bool writeLog(LicenceDatabase &database, const QDateTime &time, const QString &operatorName, const QString &behaviour)
{
    // Values are bound, so a quote in a search text or a name no longer loses the row.
    return database.executeStatement(QStringLiteral("insert into [历史记录](时间,登录人,行为记录) VALUES (?,?,?)"),
                                     {time, operatorName, behaviour})
           == 1;
}
