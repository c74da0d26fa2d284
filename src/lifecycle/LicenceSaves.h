#pragma once

#include <QDate>
#include <QString>

#include "context/RegisterRefresh.h"

class AppContext;
class QWidget;
struct LicenceRecord;

// "保存" of the licence editor for the current EditorMode: the front checks, then the mode's writes together with
// their log row in one transaction, then every message and the register refresh. licence is what the editor
// shows, areaText the area as typed. True when the mode's work was saved.
// A "新发" that saved switches EditorMode to "修改"; a "注销" that saved switches the register to the query view.
bool saveLicence(AppContext &context, const LicenceRecord &licence, const QString &areaText,
                 const QDate &cancellationDate, const RegisterRefresh &refresh, QWidget *parent);
