/*
 * The login dialog: a banner cut into two pictures, a combo box of operator names and a password
 * box. Each login attempt looks up the chosen name and loads the office's basic information. The
 * password must be non-empty and its digest must equal the stored one. A success writes the first
 * log entry and accepts. The third wrong password reports, clears the operator and rejects with
 * m_refused set. The window closes only through a login or "取消(&X)": the close box and Escape are
 * ignored.
 */
#include "app/LoginWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "context/AppContext.h"
#include "context/Startup.h"
#include "platform/Prompter.h"
#include "store/SaveFailure.h"
#include "store/Operators.h"

namespace {

// The banner scaled to the window's width; the two pictures along the top are its left and right parts.
QPixmap bannerPart(const QPixmap &banner, int width, int height, int left, int partWidth)
{
    // A missing banner gives empty pictures, not a failure.
    if (banner.isNull())
        return {};
    // Scaled to cover width×height, then cut at the given left edge and centred vertically. A
    // 400×200 banner scales by 0.8125 to about 325×163, and each part starts (163−70)/2 = 46
    // pixels down.
    const QPixmap scaled = banner.scaled(width, height, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy(left, (scaled.height() - height) / 2, partWidth, height);
}

QLabel *picture(const QPixmap &pixmap, const QSize &size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(size);
    label->setPixmap(pixmap);
    return label;
}

} // namespace

LoginWindow::LoginWindow(AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setWindowTitle(QStringLiteral("Veskaro"));
    // The width of 325 matches the banner's scaled width, the 245 + 80 of its two parts.
    setFixedSize(325, 228);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);

    // The pictures run from edge to edge; the fields and buttons keep clear of the window's edges.
    auto *layout = new QVBoxLayout(this);
    // No margins, so the pictures touch the edges. Only the bottom keeps 10 pixels for the
    // buttons.
    layout->setContentsMargins(0, 0, 0, 10);
    // Two pictures along the top: the banner of the program and its emblem.
    const QPixmap bt(context.paths.imageFile(QStringLiteral("bt.jpg")));
    auto *banner = picture(bannerPart(bt, 325, 70, 0, 245), QSize(245, 70), this);
    auto *emblem = picture(bannerPart(bt, 325, 70, 245, 80), QSize(80, 70), this);
    auto *top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(banner);
    top->addWidget(emblem);
    layout->addLayout(top);

    auto *userLabel = new QLabel(QStringLiteral("用户姓名"), this);
    m_operators = new QComboBox(this);
    m_operators->setObjectName(QStringLiteral("用户组合框"));
    auto *passwordLabel = new QLabel(QStringLiteral("用户口令"), this);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("口令编辑框"));
    m_password->setEchoMode(QLineEdit::Password);
    // Two decorative picture buttons beside the fields.
    auto *userIcon = new QPushButton(this);
    auto *keyIcon = new QPushButton(this);
    for (QPushButton *b : {userIcon, keyIcon}) {
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(24, 24);
    }
    userIcon->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    keyIcon->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    auto *fields = new QGridLayout;
    fields->setContentsMargins(10, 0, 24, 0);
    fields->setVerticalSpacing(10);
    fields->addWidget(userIcon, 0, 0, Qt::AlignRight);
    fields->addWidget(userLabel, 0, 1);
    fields->addWidget(m_operators, 0, 2);
    fields->addWidget(keyIcon, 1, 0, Qt::AlignRight);
    fields->addWidget(passwordLabel, 1, 1);
    fields->addWidget(m_password, 1, 2);
    fields->setColumnStretch(2, 1);
    layout->addStretch();
    layout->addLayout(fields);
    layout->addStretch();

    m_login = new QPushButton(QStringLiteral("登录(&I)"), this);
    m_login->setObjectName(QStringLiteral("登录(&I)"));
    m_login->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消(&X)"), this);
    m_cancel->setObjectName(QStringLiteral("取消(&X)"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_login);
    buttons->addWidget(m_cancel);
    buttons->addSpacing(24);
    layout->addLayout(buttons);

    m_operators->addItems(operatorNames(m_context.database));
    // The first operator is preselected. An empty database leaves no selection, and login then
    // cannot succeed.
    m_operators->setCurrentIndex(m_operators->count() > 0 ? 0 : -1);
    m_password->setFocus();

    connect(m_login, &QPushButton::clicked, this, &LoginWindow::login);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // m_ending lets the overridden reject and closeEvent pass.
        m_ending = true;
        QDialog::reject();
    });
}

void LoginWindow::login()
{
    AppState &state = m_context.state;
    const QString name = m_operators->currentText();
    // Each attempt starts clean, so a name without a row can never log in with an earlier operator's digest.
    state.operatorName.clear();
    state.operatorPasswordDigest.clear();
    if (const std::optional<OperatorRow> row = findOperator(m_context.database, name)) {
        state.operatorName = row->name;
        state.operatorPasswordDigest = row->passwordDigest;
    }
    // Loaded on every attempt, whether or not the name had a row.
    loadBasicInfo(m_context);

    const QString password = m_password->text();
    // Both digests are compared as Latin-1 bytes. An empty password or an unknown name is never
    // right.
    const bool right = !password.isEmpty() && !state.operatorName.isEmpty()
                       && passwordDigest(password).toLatin1() == state.operatorPasswordDigest.toLatin1();
    if (right) {
        // The first write of the run: a database that cannot take it will not take the office's saves either.
        if (!writeLog(m_context, QStringLiteral("登录系统")))
            m_context.prompter.inform(
                    QStringLiteral("登录记录没能写入数据库。\n%1\n问题解决之前，所做的修改都将无法保存。")
                            .arg(saveFailureReason(m_context.database)),
                    Prompter::tipTitle(), this, Prompter::Icon::Warning);
        accept();
        return;
    }
    // The check comes before the increment: the first wrong try raises the count from 0 to 1, the
    // second from 1 to 2, and the third finds 2 > 1 and ends the login.
    if (state.failedLogins > 1) {
        m_context.prompter.inform(QStringLiteral("非常遗憾，又错了，密码输入三次都不正确，程序将被强制退出！"),
                                  Prompter::tipTitle(), this, Prompter::Icon::Critical);
        state.operatorName.clear();
        m_ending = true;
        // m_refused marks the forced exit, unlike a plain cancel.
        m_refused = true;
        QDialog::reject();
        return;
    }
    m_context.prompter.inform(QStringLiteral("密码不正确，请重新输入！"), Prompter::tipTitle(), this,
                              Prompter::Icon::Warning);
    m_password->clear();
    m_password->setFocus();
    ++state.failedLogins;
}

// The close box is ignored unless the dialog is ending or already accepted.
void LoginWindow::closeEvent(QCloseEvent *event)
{
    // The login is left only by logging in or by "取消(&X)".
    if (m_ending || result() == QDialog::Accepted)
        event->accept();
    else
        event->ignore();
}

// Escape and other calls to reject do nothing until m_ending is set.
void LoginWindow::reject()
{
    if (m_ending)
        QDialog::reject();
}
