#pragma once

#include <QDate>

class AppContext;
class RegisterController;
class QWidget;
struct LicenceFields;

// "保存" of the licence editor for the current EditorMode: the front checks, then the mode's statements, with
// every message, the register refresh and the log row. True when the mode's work was saved.
// A "新发" that saved switches EditorMode to "修改"; a "注销" that saved switches the register to the query view.
bool saveLicence(AppContext &context, RegisterController &register_, const LicenceFields &fields,
                 const QDate &cancellationDate, QWidget *parent);
