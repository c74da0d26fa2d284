#pragma once

#include <QString>

// What the licence editor opens for; set before it opens and read once while it is created.
enum class EditorMode {
    New,     // 新发
    Modify,  // 修改
    Renew,   // 延续
    Change,  // 变更
    Cancel,  // 注销
    Reissue, // 补发
    Reprint, // 重打
};

// The mode's given text.
QString editorModeText(EditorMode mode);

// What the register grid shows.
enum class RegisterView {
    Normal,              // "" : every licence in force
    Query,               // 查询: the criteria of the query panel
    Expired,             // 过期
    RenewalArchive,      // 延续: 延续备份
    ChangeArchive,       // 变更: 变更备份
    CancellationArchive, // 注销: 注销存档
};

// The view's given text; empty for the normal register.
QString registerViewText(RegisterView view);

// What the register says it shows: "当前：正常", "当前：查询结果", "当前：过期", "当前：延续存档", "当前：变更存档" or
// "当前：注销存档".
QString registerViewCaption(RegisterView view);

// The expired list and the three archives show licences no editor command works on.
bool showsArchiveOrExpired(RegisterView view);
