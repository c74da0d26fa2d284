#pragma once

#include <QString>

class AppContext;
class RegisterController;
class QWidget;

// The commands of MainWindow that open the licence editor.
enum class EditorCommand {
    IssueNew,   // "发放新证", toolbar "许可证管理", "发新证": mode "新发"
    Reprint,    // "新证重打": "重打"
    Renew,      // "许可证延续", "延续": "延续"
    Change,     // "许可证变更", "变更": "变更"
    Cancel,     // "单个注销", "注销": "注销"
    Reissue,    // "补发许可证", toolbar "补发许可证": "补发"
    Modify,     // "修改数据", toolbar "数据修改": "修改"
    DoubleClick // double click on the register: "修改"
};

// Runs the command's checks and, when they pass, sets EditorMode and opens the licence editor modally.
void runEditorCommand(AppContext &context, RegisterController &register_, QWidget *parent, EditorCommand command,
                      bool welcomeVisible);
