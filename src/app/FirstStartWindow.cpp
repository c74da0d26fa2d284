/*
 * The first-start dialog collects the office's abbreviation, six-digit region code and issuing
 * authority, plus the first operator and a password typed twice. Save checks the fields in order;
 * the first empty or wrong one warns and takes the focus. Only when all pass does setUpOffice
 * store the office and the operator. Import runs the old-database flow instead, and asks for an
 * operator by hand when the imported data still needs one. The dialog is accepted only after a
 * successful save or import, and "退出" rejects it.
 */
#include "app/FirstStartWindow.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "context/AppContext.h"
#include "context/Startup.h"
#include "legacy/LegacyImportFlow.h"
#include "widgets/NamedControl.h"
#include "platform/Prompter.h"
#include "store/BasicInfo.h"

FirstStartWindow::FirstStartWindow(AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setWindowTitle(QStringLiteral("首次使用设置"));
    setMinimumWidth(460);

    auto *layout = new QVBoxLayout(this);
    auto *intro
            = new QLabel(QStringLiteral("欢迎使用Veskaro。首次使用，请填写本局的基础信息，并设置第一位操作员。"), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *office = new QGroupBox(QStringLiteral("基础信息"), this);
    auto *officeForm = new QFormLayout(office);
    m_abbreviation = namedEdit(QStringLiteral("地区简称"), office);
    m_abbreviation->setPlaceholderText(QStringLiteral("用于许可证编号，如：某"));
    m_regionCode = namedEdit(QStringLiteral("行政区域代码"), office);
    m_regionCode->setPlaceholderText(QStringLiteral("6位数字"));
    // The length limit and the validator allow 0 to 6 digits while typing. save() then requires
    // exactly six.
    m_regionCode->setMaxLength(6);
    m_regionCode->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_regionCode));
    m_authority = namedEdit(QStringLiteral("发证机关"), office);
    officeForm->addRow(QStringLiteral("地区简称："), m_abbreviation);
    officeForm->addRow(QStringLiteral("行政区域代码："), m_regionCode);
    officeForm->addRow(QStringLiteral("发证机关："), m_authority);
    layout->addWidget(office);

    auto *user = new QGroupBox(QStringLiteral("操作员"), this);
    auto *userForm = new QFormLayout(user);
    m_operator = namedEdit(QStringLiteral("操作员"), user);
    m_password = namedEdit(QStringLiteral("登录密码"), user);
    m_password->setEchoMode(QLineEdit::Password);
    m_repeat = namedEdit(QStringLiteral("确认密码"), user);
    m_repeat->setEchoMode(QLineEdit::Password);
    userForm->addRow(QStringLiteral("操作员姓名："), m_operator);
    userForm->addRow(QStringLiteral("登录密码："), m_password);
    userForm->addRow(QStringLiteral("确认密码："), m_repeat);
    layout->addWidget(user);

    auto *buttons = new QHBoxLayout;
    m_import = new QPushButton(QStringLiteral("从旧版数据库导入…"), this);
    m_import->setObjectName(QStringLiteral("从旧版数据库导入…"));
    m_import->setToolTip(
            QStringLiteral("本局以前用旧版程序登记过许可证时，可以直接导入它的数据库（cy.mdb）和设置文件"));
    buttons->addWidget(m_import);
    buttons->addStretch();
    m_save = new QPushButton(QStringLiteral("保存"), this);
    m_save->setObjectName(QStringLiteral("保存"));
    m_save->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("退出"), this);
    m_cancel->setObjectName(QStringLiteral("退出"));
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &FirstStartWindow::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_import, &QPushButton::clicked, this, &FirstStartWindow::importLegacyData);
}

void FirstStartWindow::importLegacyData()
{
    // The flow writes into the data folder and the open database. When it returns false the dialog
    // stays open, as it was.
    LegacyImportFlow flow(m_context.prompter, m_context.clock, m_context.paths.dataDir, &m_context.database);
    if (!flow.run(this))
        return;
    // An old database without operators still needs the first one typed in here.
    if (needsFirstOperator(m_context)) {
        m_context.prompter.inform(QStringLiteral("导入的数据中没有操作员，请设置第一位操作员。"), Prompter::tipTitle(),
                                  this);
        m_operator->setFocus();
        return;
    }
    accept();
}

bool FirstStartWindow::refuse(const QString &text, QLineEdit *box)
{
    // refuse always returns false, so save() can warn, focus the box and leave in one statement.
    m_context.prompter.inform(text, Prompter::tipTitle(), this, Prompter::Icon::Warning);
    box->setFocus();
    return false;
}

void FirstStartWindow::save()
{
    // The text fields are trimmed, but the passwords are compared and saved exactly as typed.
    const QString abbreviation = m_abbreviation->text().trimmed();
    const QString code = m_regionCode->text().trimmed();
    const QString authority = m_authority->text().trimmed();
    const QString name = m_operator->text().trimmed();
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    if (abbreviation.isEmpty())
        return void(refuse(QStringLiteral("请填写地区简称"), m_abbreviation));
    if (!sixDigits.match(code).hasMatch())
        return void(refuse(QStringLiteral("行政区域代码应为6位数字"), m_regionCode));
    if (authority.isEmpty())
        return void(refuse(QStringLiteral("请填写发证机关"), m_authority));
    if (name.isEmpty())
        return void(refuse(QStringLiteral("请填写操作员姓名"), m_operator));
    if (m_password->text().isEmpty())
        return void(refuse(QStringLiteral("请设置登录密码"), m_password));
    if (m_password->text() != m_repeat->text()) {
        // Only the repeat box is emptied, so the user retypes just the confirmation.
        m_repeat->clear();
        return void(refuse(QStringLiteral("两次输入的密码不一致，请重新输入"), m_repeat));
    }

    const StoreResult saved
            = setUpOffice(m_context.database, BasicInfo{abbreviation, code, authority}, name, m_password->text());
    if (!saved) {
        m_context.prompter.inform(QStringLiteral("保存失败：") + saved.message, Prompter::tipTitle(), this,
                                  Prompter::Icon::Critical);
        return;
    }
    accept();
}
