/*
 * Maps the editor modes and register views to the Chinese texts shown to the user. It also sorts
 * the views into those the editor commands work on and those they do not. Each switch lists every
 * enumerator and has no default; the return after a switch is reached only by a value outside the
 * enum.
 */
#include "context/Modes.h"

QString editorModeText(EditorMode mode)
{
    switch (mode) {
    case EditorMode::New:
        return QStringLiteral("新发");
    case EditorMode::Modify:
        return QStringLiteral("修改");
    case EditorMode::Renew:
        return QStringLiteral("延续");
    case EditorMode::Change:
        return QStringLiteral("变更");
    case EditorMode::Cancel:
        return QStringLiteral("注销");
    case EditorMode::Reissue:
        return QStringLiteral("补发");
    case EditorMode::Reprint:
        return QStringLiteral("重打");
    }
    return {};
}

QString registerViewText(RegisterView view)
{
    switch (view) {
    case RegisterView::Normal:
        // The normal register has no view text, yet its caption still reads 当前：正常.
        return {};
    case RegisterView::Query:
        return QStringLiteral("查询");
    case RegisterView::Expired:
        return QStringLiteral("过期");
    case RegisterView::RenewalArchive:
        // The renewal and change archives share their texts with the Renew and Change editor
        // modes.
        return QStringLiteral("延续");
    case RegisterView::ChangeArchive:
        return QStringLiteral("变更");
    case RegisterView::CancellationArchive:
        return QStringLiteral("注销");
    }
    return {};
}

QString registerViewCaption(RegisterView view)
{
    switch (view) {
    case RegisterView::Normal:
        return QStringLiteral("当前：正常");
    case RegisterView::Query:
        return QStringLiteral("当前：查询结果");
    case RegisterView::Expired:
        return QStringLiteral("当前：过期");
    case RegisterView::RenewalArchive:
        return QStringLiteral("当前：延续存档");
    case RegisterView::ChangeArchive:
        return QStringLiteral("当前：变更存档");
    case RegisterView::CancellationArchive:
        return QStringLiteral("当前：注销存档");
    }
    return {};
}

bool showsArchiveOrExpired(RegisterView view)
{
    switch (view) {
    case RegisterView::Normal:
    case RegisterView::Query:
        return false;
    case RegisterView::Expired:
    case RegisterView::RenewalArchive:
    case RegisterView::ChangeArchive:
    case RegisterView::CancellationArchive:
        return true;
    }
    return false;
}
