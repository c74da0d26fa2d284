#pragma once

#include "context/RegisterRefresh.h"

class AppContext;
class QAction;
class QWidget;

// "发证数据初始化": after the user's Yes, a backup of the database, then the licences, their archives, the
// applications and the log emptied together; the register shows the empty list, the workstation is marked as
// initialised (menuItem goes), and the basic-information window opens for the office's own data. Nothing is
// deleted unless the backup is complete.
void initialiseData(AppContext &context, QWidget *mainWindow, const RegisterRefresh &refresh, QAction *menuItem);
