/*
 * Builds the modal basic-information dialog: three tabs are made here from the AppContext state,
 * and two, the lookup lists and the holiday calendar, come from their own classes. The constructor
 * builds every tab before showSettings and showTerms fill the terms tab, since both write into
 * widgets that buildTermsTab creates. saveOffice checks the region code, stores the identity and,
 * on success, sets the restart flag and accepts. saveTerms checks both numbers, stores the terms,
 * then writes each workstation option and reloads the settings into the state. openBasicInfo runs
 * the dialog and restarts the program only when that flag was set.
 */
#include "admin/BasicInfoWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "admin/BasicInfoRules.h"
#include "admin/CalendarTab.h"
#include "admin/ChangePasswordWindow.h"
#include "admin/LookupListsTab.h"
#include "admin/OperatorsFrame.h"
#include "admin/Restart.h"
#include "context/AppContext.h"
#include "context/Startup.h"
#include "lifecycle/LicenceNumber.h"
#include "platform/Clock.h"
#include "widgets/NamedControl.h"
#include "platform/Prompter.h"
#include "store/BasicInfo.h"
#include "store/SaveFailure.h"
#include "store/Settings.h"

using namespace settingsKeys;

namespace {

// Shared start of the failure messages of both saves, followed by the store's reason or by the
// hint about whole numbers.
const QString kFailed = QStringLiteral("不小心失败了,嘻嘻");
const QString kRestartNotice = QStringLiteral("如改变了设置参数，需退出程序重新登录才能生效！");

// A stretch before the buttons puts them at the right; the row has no parent until the caller adds
// it to a layout, which then owns it.
QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *button : buttons)
        row->addWidget(button);
    return row;
}

} // namespace

BasicInfoWindow::BasicInfoWindow(AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setWindowTitle(QStringLiteral("基础信息设置"));
    setMinimumSize(560, 400);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("选择夹1"));
    m_tabs->addTab(buildUserTab(), QStringLiteral("当前用户信息"));
    m_tabs->addTab(buildOfficeTab(), QStringLiteral("单位及人员管理"));
    m_tabs->addTab(buildTermsTab(), QStringLiteral("许可管理信息"));
    auto *lookups = new LookupListsTab(context, this);
    // Leaving from the lookup lists shows the restart notice first, as the office tab's 返回 does;
    // the calendar's 返回 and the terms tab's 返回 close without it.
    connect(lookups, &LookupListsTab::back, this, &BasicInfoWindow::backWithNotice);
    m_tabs->addTab(lookups, QStringLiteral("辅助管理信息"));
    auto *calendar = new CalendarTab(context, this);
    connect(calendar, &CalendarTab::back, this, &QDialog::reject);
    m_tabs->addTab(calendar, QStringLiteral("节假日设置"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);

    // Both write into the widgets of the terms tab, so they must come after every tab is built.
    showSettings();
    showTerms();
    // Index 1 is 单位及人员管理, the tab the dialog opens on.
    m_tabs->setCurrentIndex(1);
}

QWidget *BasicInfoWindow::buildUserTab()
{
    const AppState &state = m_context.state;
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("本页显示当前登录员信息，仅供备查。"), page));
    auto *form = new QFormLayout;
    // The order of the rows sets the object names 编辑框1 to 编辑框5, and the digest must stay fifth for
    // the lookup of 编辑框5 below.
    const std::pair<const char *, QString> rows[] = {{"地区简称：", state.regionAbbreviation},
                                                     {"行政区域代码：", state.regionCode},
                                                     {"发证机关：", state.issuingAuthority},
                                                     {"操作员姓名：", state.operatorName},
                                                     {"登录密码：", state.operatorPasswordDigest}};
    int number = 1;
    for (const auto &[label, text] : rows) {
        QLineEdit *edit = namedEdit(QStringLiteral("编辑框%1").arg(number++), page);
        edit->setText(text);
        edit->setReadOnly(true);
        form->addRow(QString::fromUtf8(label), edit);
    }
    // The stored digest is all that stands between a password and its guessing; it is not shown in the clear.
    QLineEdit *digest = page->findChild<QLineEdit *>(QStringLiteral("编辑框5"));
    digest->setEchoMode(QLineEdit::Password);
    layout->addLayout(form);
    QPushButton *change = nonDefaultButton(QStringLiteral("修改密码"), page);
    // After the password window closes, the box is filled again from the state, which holds a new
    // digest only after a successful change; a cancel writes back the same value.
    connect(change, &QPushButton::clicked, this, [this, digest] {
        openChangePassword(m_context, this);
        digest->setText(m_context.state.operatorPasswordDigest);
    });
    layout->addLayout(buttonRow({change}));
    layout->addStretch();
    return page;
}

QWidget *BasicInfoWindow::buildOfficeTab()
{
    const AppState &state = m_context.state;
    auto *page = new QWidget(this);
    auto *office = new QGroupBox(QStringLiteral("单位信息"), page);
    office->setObjectName(QStringLiteral("单位信息"));
    m_abbreviation = namedEdit(QStringLiteral("编辑框12"), office);
    m_regionCode = namedEdit(QStringLiteral("编辑框13"), office);
    m_authority = namedEdit(QStringLiteral("编辑框11"), office);
    m_abbreviation->setText(state.regionAbbreviation);
    m_regionCode->setText(state.regionCode);
    m_authority->setText(state.issuingAuthority);
    auto *save = namedControl<QPushButton>(QStringLiteral("修改并保存"), office);
    auto *back = namedControl<QPushButton>(QStringLiteral("返回"), office);
    connect(save, &QPushButton::clicked, this, &BasicInfoWindow::saveOffice);
    connect(back, &QPushButton::clicked, this, &BasicInfoWindow::backWithNotice);
    auto *form = new QFormLayout(office);
    form->addRow(QStringLiteral("地区简称："), m_abbreviation);
    form->addRow(QStringLiteral("行政区域代码："), m_regionCode);
    form->addRow(QStringLiteral("发证机关："), m_authority);
    form->addRow(buttonRow({save, back}));

    auto *layout = new QHBoxLayout(page);
    // Equal stretch gives the identity form and OperatorsFrame half the width each.
    layout->addWidget(office, 1);
    layout->addWidget(new OperatorsFrame(m_context, page), 1);
    return page;
}

// Only builds the widgets; their values come from showSettings and showTerms, which the
// constructor calls afterwards.
QWidget *BasicInfoWindow::buildTermsTab()
{
    auto *page = new QWidget(this);
    m_validity = namedEdit(QStringLiteral("编辑框8"), page);
    m_validity->setMaximumWidth(60);
    auto *validityRow = new QHBoxLayout;
    validityRow->addWidget(new QLabel(QStringLiteral("许可证有效期限"), page));
    validityRow->addWidget(m_validity);
    validityRow->addWidget(new QLabel(QStringLiteral("年"), page));
    validityRow->addStretch();

    auto *reminders = new QGroupBox(QStringLiteral("提醒设置"), page);
    reminders->setObjectName(QStringLiteral("提醒设置"));
    m_review = namedControl<QCheckBox>(QStringLiteral("年审时间"), reminders);
    m_reviewDate = new QDateEdit(reminders);
    m_reviewDate->setObjectName(QStringLiteral("日期框1"));
    m_reviewDate->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    m_reviewDate->setCalendarPopup(true);
    m_expiry = namedControl<QCheckBox>(QStringLiteral("即将过期提醒时间"), reminders);
    m_months = namedEdit(QStringLiteral("编辑框9"), reminders);
    m_months->setMaximumWidth(60);
    m_noteFlag = namedControl<QCheckBox>(QStringLiteral("提醒文字备注"), reminders);
    m_note = namedEdit(QStringLiteral("编辑框15"), reminders);
    auto *grid = new QGridLayout(reminders);
    grid->addWidget(m_review, 0, 0);
    grid->addWidget(m_reviewDate, 0, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(m_expiry, 1, 0);
    grid->addWidget(m_months, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("个月"), reminders), 1, 2);
    grid->addWidget(m_noteFlag, 2, 0);
    grid->addWidget(m_note, 2, 1, 1, 3);
    // Column 3 is the only one that stretches, so the note box, which spans columns 1 to 3, takes
    // the spare width while the date and month boxes keep theirs.
    grid->setColumnStretch(3, 1);

    m_fixedNumber = namedControl<QCheckBox>(QStringLiteral("指定许可证开始号码"), page);
    m_startNumber = namedEdit(QStringLiteral("编辑框14"), page);
    m_startNumber->setMaximumWidth(120);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(m_fixedNumber);
    numberRow->addWidget(m_startNumber);
    numberRow->addStretch();
    m_shortcut = namedControl<QCheckBox>(QStringLiteral("在桌面显示快捷启动方式"), page);

    auto *save = namedControl<QPushButton>(QStringLiteral("保存"), page);
    auto *back = namedControl<QPushButton>(QStringLiteral("返回"), page);
    connect(save, &QPushButton::clicked, this, &BasicInfoWindow::saveTerms);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(validityRow);
    layout->addWidget(reminders);
    layout->addLayout(numberRow);
    layout->addWidget(m_shortcut);
    layout->addStretch();
    layout->addLayout(buttonRow({save, back}));
    return page;
}

// A flag counts as on only when its stored value equals yes; any other value, empty included,
// leaves the box unchecked. The start number and the note are shown only when their flags are on
// and otherwise stay empty. A stored start number such as "AB123456" shows as "123456", and one
// shorter than six characters shows whole.
void BasicInfoWindow::showSettings()
{
    const AppState &state = m_context.state;
    m_fixedNumber->setChecked(state.fixedNumberFlag == yes);
    if (m_fixedNumber->isChecked())
        m_startNumber->setText(startNumberShown(state.fixedStartNumber));
    m_noteFlag->setChecked(state.reminderNoteFlag == yes);
    if (m_noteFlag->isChecked())
        m_note->setText(state.reminderNote);
    m_expiry->setChecked(state.expiryReminderFlag == yes);
    m_review->setChecked(state.annualReviewFlag == yes);
    m_shortcut->setChecked(state.shortcutFlag == yes);
}

void BasicInfoWindow::showTerms()
{
    loadTermSettings(m_context);
    const AppState &state = m_context.state;
    m_validity->setText(QString::number(state.validityYears));
    // An invalid stored review date is replaced by the clock's today, so the date box is never
    // given an invalid date.
    m_reviewDate->setDate(state.annualReviewDate.isValid() ? state.annualReviewDate.date() : m_context.clock.today());
    m_months->setText(QString::number(state.reminderMonths));
}

void BasicInfoWindow::tell(const QString &text)
{
    m_context.prompter.inform(text, Prompter::tipTitle(), this);
}

// Closes with reject after the notice, so m_restart stays as it was and no restart follows.
void BasicInfoWindow::backWithNotice()
{
    tell(kRestartNotice);
    reject();
}

// The length check comes before anything is stored: "11010" is five bytes and fails, while
// "110101" or three Chinese characters are six and pass. On failure the box goes back to the code
// held in the state.
void BasicInfoWindow::saveOffice()
{
    if (!regionCodeLongEnough(m_regionCode->text())) {
        tell(QStringLiteral("对不起，行政区划代码长度不对，请重新输入！"));
        m_regionCode->setText(m_context.state.regionCode);
        return;
    }
    const BasicInfo info{m_abbreviation->text(), m_regionCode->text(), m_authority->text()};
    // On a failed write the dialog stays open and m_restart stays false, so nothing restarts.
    if (!replaceBasicInfo(m_context.database, info)) {
        tell(withSaveFailureReason(kFailed, m_context.database));
        return;
    }
    tell(QStringLiteral("保存成功，将要求重新登录系统"));
    // Set before accept, as openBasicInfo reads it once runDialog has returned.
    m_restart = true;
    accept();
}

// On is stored as yes and off as an empty string, the pair that showSettings tests with == yes.
void BasicInfoWindow::writeFlag(const QString &key, bool on)
{
    writeSetting(m_context, otherSection, key, on ? yes : QString(), this);
}

void BasicInfoWindow::saveTerms()
{
    // Checked before anything is written, so that a term that is not a number changes nothing.
    const std::optional<int> years = wholeNumber(m_validity->text());
    const std::optional<int> months = wholeNumber(m_months->text());
    if (!years || !months) {
        tell(kFailed + QStringLiteral("\n许可证有效期限（年）和即将过期提醒时间（月）都应是整数。"));
        (years ? m_months : m_validity)->setFocus();
        return;
    }
    // The notice comes before the write and is shown whatever its outcome.
    tell(kRestartNotice);
    const LicenceTerms terms{*years, QDateTime(m_reviewDate->date(), QTime(0, 0)), *months};
    // A failed terms write is reported, but it does not stop the options below from being written.
    if (replaceLicenceTerms(m_context.database, terms))
        tell(QStringLiteral("保存成功"));
    else
        tell(withSaveFailureReason(kFailed, m_context.database));

    // The start number is written only with the flag on, else an empty value; when the flag is off
    // the state keeps its old start number until the reload at the end.
    const bool fixed = m_fixedNumber->isChecked();
    writeFlag(fixedNumber, fixed);
    writeSetting(m_context, otherSection, fixedStartNumber, fixed ? m_startNumber->text() : QString(), this);
    if (fixed)
        m_context.state.fixedStartNumber = m_startNumber->text();
    // With the flag as it was before this save; loadSettings below takes the new one.
    proposeLicenceNumber(m_context, this);
    // The note text follows its flag the same way: stored when checked, empty otherwise.
    const bool note = m_noteFlag->isChecked();
    writeFlag(reminderNoteFlag, note);
    writeSetting(m_context, otherSection, reminderNote, note ? m_note->text() : QString(), this);
    writeFlag(annualReview, m_review->isChecked());
    writeFlag(expiryReminder, m_expiry->isChecked());
    writeFlag(shortcut, m_shortcut->isChecked());
    // Brings the state in line with the options just written, so the new flags take effect from
    // here on.
    loadSettings(m_context, this);
}

// The window lives on the stack for the call; restartRequested is read after runDialog returns and
// is true only after saveOffice stored the identity.
void openBasicInfo(AppContext &context, QWidget *mainWindow)
{
    BasicInfoWindow window(context, mainWindow);
    context.prompter.runDialog(window);
    if (window.restartRequested())
        restartProgram(context, mainWindow);
}
