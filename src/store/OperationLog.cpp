#include "store/OperationLog.h"

#include "app/AppContext.h"
#include "platform/Clock.h"

bool writeLog(AppContext &context, const QString &behaviour)
{
    // Values are bound, so a quote in a search text or a name no longer loses the row.
    return context.database.executeStatement(
                   QStringLiteral("insert into [历史记录](时间,登录人,行为记录) VALUES (?,?,?)"),
                   {context.clock.now(), context.state.operatorName, behaviour})
           == 1;
}
