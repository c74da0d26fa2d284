#pragma once

#include <QDate>
#include <QString>

#include "context/RegisterRefresh.h"

class AppContext;
class QWidget;
struct LicenceRecord;

#include "store/LicenceDatabase.h"

// "保存" of the licence editor for the current EditorMode: the front checks, then the mode's writes together with
// their log row in one transaction, then every message and the register refresh. licence is what the editor
// shows, areaText the area as typed; loaded is the licence as it was read when the editor opened. True when the
// mode's work was saved.
// Several workstations may work on one register. A new licence whose proposed number another workstation issued
// meanwhile is saved under the next free number, which licence then carries. A change of a licence that another
// workstation changed since it was loaded is refused, and the other's change stays.
// A "新发" that saved switches EditorMode to "修改"; a "注销" that saved switches the register to the query view.
bool saveLicence(AppContext &context, LicenceRecord &licence, const LicenceRecord &loaded, const QString &areaText,
                 const QDate &cancellationDate, const RegisterRefresh &refresh, QWidget *parent);

// Issues a new licence with its log row in one transaction that holds the office-wide write lock. When
// numberProposed (the number is the state's proposal) and it is issued already, the next free number after it is
// taken instead: licence receives it and renumbered is set.
StoreResult issueLicence(AppContext &context, LicenceRecord &licence, bool numberProposed, bool *renumbered = nullptr);

// What a workstation is told when the licence it loaded was changed by another since.
QString changedElsewhereText();
