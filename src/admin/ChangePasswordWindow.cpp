/*
 * A dialog for the logged-in operator to change their own password, with three masked boxes that
 * change checks in order: a blank new password, a mismatch, then the store write. The write goes
 * through writeWithLog with a log text, and only on success does the digest held in the state
 * change and the dialog accept.
 */
#include "admin/ChangePasswordWindow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "context/AppContext.h"
#include "platform/Prompter.h"
#include "store/Blanks.h"
#include "store/Operators.h"
#include "store/SaveFailure.h"
#include "widgets/NamedControl.h"

ChangePasswordWindow::ChangePasswordWindow(AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("ChangePasswordWindow"));
    setWindowTitle(QStringLiteral("修改密码"));

    auto *form = new QFormLayout;
    auto *name = new QLabel(m_context.state.operatorName, this);
    name->setObjectName(QStringLiteral("操作员姓名"));
    form->addRow(QStringLiteral("操作员："), name);
    // Makes a masked box and adds its row at once, so the rows stand in the order of the calls:
    // old, new, confirm.
    const auto password = [this, form](const QString &objectName, const QString &label) {
        QLineEdit *box = namedEdit(objectName, this);
        box->setEchoMode(QLineEdit::Password);
        form->addRow(label, box);
        return box;
    };
    m_old = password(QStringLiteral("编辑框原密码"), QStringLiteral("原密码："));
    m_new = password(QStringLiteral("编辑框新密码"), QStringLiteral("新密码："));
    m_confirm = password(QStringLiteral("编辑框确认密码"), QStringLiteral("再次输入新密码："));

    QPushButton *ok = nonDefaultButton(QStringLiteral("确定"), this);
    QPushButton *cancel = nonDefaultButton(QStringLiteral("取消"), this);
    connect(ok, &QPushButton::clicked, this, &ChangePasswordWindow::change);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(360);
    m_old->setFocus();
}

// With a box given, it is cleared and focused after the message; nullptr leaves every box as
// typed.
void ChangePasswordWindow::tell(const QString &text, QLineEdit *focus)
{
    m_context.prompter.inform(text, Prompter::tipTitle(), this);
    if (focus) {
        focus->clear();
        focus->setFocus();
    }
}

void ChangePasswordWindow::change()
{
    // A blank new password and a mismatch both clear the new and confirm boxes, so the two are
    // typed again together.
    if (blanks::isBlank(m_new->text())) {
        tell(QStringLiteral("对不起，新密码不能为空"), m_new);
        m_confirm->clear();
        return;
    }
    if (m_new->text() != m_confirm->text()) {
        tell(QStringLiteral("两次输入的新密码不一致，请重新输入！"), m_new);
        m_confirm->clear();
        return;
    }
    AppState &state = m_context.state;
    // The password as typed, blanks and all, as the login hashes what is typed.
    const StoreResult changed = writeWithLog(m_context, QStringLiteral("修改了登录密码"), [&] {
        return changeOperatorPassword(m_context.database, state.operatorName, m_old->text(), m_new->text());
    });
    if (!changed) {
        // A wrong old password is told apart from other failures by its message text, and then
        // only the old box is cleared.
        if (changed.message == wrongOldPasswordText())
            tell(changed.message, m_old);
        else
            tell(withSaveFailureReason(QStringLiteral("不小心失败了,嘻嘻"), m_context.database), nullptr);
        return;
    }
    // The state's digest changes only after a successful store, so the user tab's box, refilled
    // from the state, shows the new one.
    state.operatorPasswordDigest = passwordDigest(m_new->text());
    m_context.prompter.inform(QStringLiteral("密码修改成功，下次登录请使用新密码。"), Prompter::tipTitle(), this);
    accept();
}

void openChangePassword(AppContext &context, QWidget *parent)
{
    ChangePasswordWindow window(context, parent);
    context.prompter.runDialog(window);
}
