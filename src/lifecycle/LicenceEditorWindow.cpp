/*
 * Builds the licence editor dialog: a fixed size, with every field placed by hand on a background
 * label, arranged for the mode held in the shared state. A stored record comes in through
 * m_selected and loadSelectedLicence copies it into the fields; licence() reads the fields back
 * into a record for the checks, saves and prints. After a successful save, the stored record
 * replaces m_selected and the form is kept as saved, and reject compares the form with that. The
 * three date boxes are linked by rules that m_settingDates keeps from firing on dates set by code.
 */
#include "lifecycle/LicenceEditorWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "context/AppContext.h"
#include "lifecycle/EditorDates.h"
#include "lifecycle/LicenceChecks.h"
#include "lifecycle/LicenceNumber.h"
#include "lifecycle/LicenceSaves.h"
#include "lifecycle/PickerWindow.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "printing/CertificatePrinting.h"
#include "store/Acceptance.h"
#include "store/LicenceStore.h"
#include "store/Lookups.h"
#include "store/Texts.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;
constexpr int kRowHeight = 26;
const QString kForm = QStringLiteral("*");

// The position of each 发证备注 text in the list; anything else loads as "新发".
int issueKindPosition(const QString &kind)
{
    const QStringList known
            = {QStringLiteral("新发"), QStringLiteral("延续"), QStringLiteral("变更"), QStringLiteral("补发")};
    // indexOf gives -1 for an unknown text, which is lifted to 0, so 注销 loads at the first
    // position.
    return std::max<int>(0, static_cast<int>(known.indexOf(kind)));
}

} // namespace

LicenceEditorWindow::LicenceEditorWindow(AppContext &context, const LicenceRecord &selected, RegisterRefresh refresh,
                                         QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_selected(selected)
    , m_refresh(std::move(refresh))
{
    setObjectName(QStringLiteral("LicenceEditorWindow"));
    setWindowTitle(QStringLiteral("许可证发放（修改）、延续、变更、打印及注销管理"));
    setFixedSize(kWidth, kHeight);
    // Must come first, because every later step uses the widgets it creates.
    buildFields();

    reloadAcceptanceNumbers();
    // A missing picture leaves the background empty; the window works without it.
    const QPixmap picture(m_context.paths.imageFile(QStringLiteral("xkz.jpg")));
    if (!picture.isNull())
        m_background->setPixmap(picture.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_issueKind->setEnabled(true);
    // The kinds are added before arrangeForMode, which selects among them by position.
    m_issueKind->addItems(issueKinds(m_context.database));
    arrangeForMode(m_context.state.editorMode);
    // Called after arrangeForMode, so it sees the form as the mode left it.
    keepFormAsSaved();
}

QLineEdit *LicenceEditorWindow::addEdit(const QString &name, const QString &label, int x, int y, int width)
{
    auto *caption = new QLabel(label, m_background);
    // buildFields finds the acceptance caption with findChild by this 标签 prefix.
    caption->setObjectName(QStringLiteral("标签") + name);
    caption->setGeometry(x, y, 100, kRowHeight);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *edit = new QLineEdit(m_background);
    edit->setObjectName(QStringLiteral("编辑框") + name);
    // The caption takes 100 pixels, and the box starts 4 pixels past it.
    edit->setGeometry(x + 104, y, width, kRowHeight);
    return edit;
}

QPushButton *LicenceEditorWindow::addPickerButton(const QString &name, QWidget *beside)
{
    auto *button = new QPushButton(QStringLiteral("..."), m_background);
    // openPicker tells the pickers apart by this object name, so it must stay 选择 followed by the
    // field name used there.
    button->setObjectName(QStringLiteral("选择") + name);
    button->setGeometry(beside->x() + beside->width() + 4, beside->y(), 28, kRowHeight);
    // Not auto-default, so Enter in a field does not press this button.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, button] { openPicker(button->objectName()); });
    return button;
}

QDateEdit *LicenceEditorWindow::addDate(const QString &name, const QString &label, int x, int y)
{
    auto *caption = new QLabel(label, m_background);
    caption->setObjectName(QStringLiteral("标签") + name);
    caption->setGeometry(x, y, 100, kRowHeight);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *box = new QDateEdit(m_context.clock.now().date(), m_background);
    box->setObjectName(QStringLiteral("日期框") + name);
    box->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    box->setCalendarPopup(true);
    box->setMinimumDate(QDate(1899, 12, 30));
    box->setGeometry(x + 104, y, 160, kRowHeight);
    return box;
}

QPushButton *LicenceEditorWindow::addButton(const QString &text, int x, int y)
{
    auto *button = new QPushButton(text, m_background);
    button->setObjectName(text);
    button->setGeometry(x, y, 112, 34);
    button->setAutoDefault(false);
    return button;
}

void LicenceEditorWindow::buildFields()
{
    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("图片框1"));
    m_background->setGeometry(0, 0, kWidth, kHeight);
    m_background->setScaledContents(false);

    // Two columns of rows 44 pixels apart. The scope note is two rows high, so the authority sits
    // on row 7.
    const int left = 50, right = 520, line = 44, top = 70;
    m_unitName = addEdit(QStringLiteral("单位名称"), QStringLiteral("单位名称："), left, top, 330);
    m_number = addEdit(QStringLiteral("许可证号"), QStringLiteral("许可证编号："), left, top + line, 330);
    m_legalPerson = addEdit(QStringLiteral("法定人"), QStringLiteral("法定代表人："), left, top + 2 * line, 298);
    m_legalPersonPicker = addPickerButton(QStringLiteral("法定人"), m_legalPerson);
    m_address = addEdit(QStringLiteral("单位地址"), QStringLiteral("单位地址："), left, top + 3 * line, 330);
    m_category = addEdit(QStringLiteral("许可类别"), QStringLiteral("许可类别："), left, top + 4 * line, 298);
    m_categoryPicker = addPickerButton(QStringLiteral("许可类别"), m_category);

    auto *scopeLabel = new QLabel(QStringLiteral("范围备注："), m_background);
    scopeLabel->setObjectName(QStringLiteral("标签范围备注"));
    scopeLabel->setGeometry(left, top + 5 * line, 100, kRowHeight);
    scopeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_scopeNote = new QPlainTextEdit(m_background);
    m_scopeNote->setObjectName(QStringLiteral("编辑框范围备注"));
    m_scopeNote->setGeometry(left + 104, top + 5 * line, 298, 2 * kRowHeight + 8);
    m_scopeNotePicker = addPickerButton(QStringLiteral("范围备注"), m_scopeNote);
    m_authority = addEdit(QStringLiteral("发证机关"), QStringLiteral("发证机关："), left, top + 7 * line, 330);

    m_telephone = addEdit(QStringLiteral("联系电话"), QStringLiteral("联系电话："), right, top, 250);
    m_nature = addEdit(QStringLiteral("经济性质"), QStringLiteral("经济性质："), right, top + line, 218);
    m_naturePicker = addPickerButton(QStringLiteral("经济性质"), m_nature);
    m_region = addEdit(QStringLiteral("所属区域"), QStringLiteral("所属区域："), right, top + 2 * line, 218);
    m_regionPicker = addPickerButton(QStringLiteral("所属区域"), m_region);
    m_area = addEdit(QStringLiteral("营业面积"), QStringLiteral("营业面积："), right, top + 3 * line, 120);
    auto *unit = new QLabel(QStringLiteral("㎡"), m_background);
    unit->setObjectName(QStringLiteral("标签平方米"));
    unit->setGeometry(m_area->x() + m_area->width() + 4, m_area->y(), 30, kRowHeight);

    m_issueDate = addDate(QStringLiteral("发证日期"), QStringLiteral("发证日期："), right, top + 4 * line);
    auto *kindLabel = new QLabel(QStringLiteral("发证备注："), m_background);
    kindLabel->setObjectName(QStringLiteral("标签发证备注"));
    kindLabel->setGeometry(right, top + 5 * line, 100, kRowHeight);
    kindLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_issueKind = new QComboBox(m_background);
    m_issueKind->setObjectName(QStringLiteral("组合框发证备注"));
    m_issueKind->setGeometry(right + 104, top + 5 * line, 160, kRowHeight);
    m_startDate = addDate(QStringLiteral("起始时间"), QStringLiteral("起始时间："), right, top + 6 * line);
    m_endDate = addDate(QStringLiteral("终止时间"), QStringLiteral("终止时间："), right, top + 7 * line);

    m_acceptance = addEdit(QStringLiteral("受理号"), QStringLiteral("受理编号："), right, top + 8 * line, 160);
    // Found by the name addEdit gave the caption, so Cancel and Reprint can hide it together with
    // the box.
    m_acceptanceLabel = m_background->findChild<QLabel *>(QStringLiteral("标签受理号"));
    // The filter catches double clicks and presses on the acceptance box; see eventFilter.
    m_acceptance->installEventFilter(this);
    m_lookUp = addButton(QStringLiteral("查询"), m_acceptance->x() + m_acceptance->width() + 6, m_acceptance->y() - 4);
    m_lookUp->setFixedWidth(70);
    m_acceptanceList = new QListWidget(m_background);
    m_acceptanceList->setObjectName(QStringLiteral("列表框受理号"));
    m_acceptanceList->setGeometry(m_acceptance->x(), m_acceptance->y() + kRowHeight, m_acceptance->width(), 150);
    m_acceptanceList->hide();

    // Never shown: it holds today's date and only passes it to the save as the cancellation date.
    m_cancellationDate = new QDateEdit(m_context.clock.now().date(), this);
    m_cancellationDate->setObjectName(QStringLiteral("日期框销毁"));
    m_cancellationDate->hide();

    const int buttonsTop = 620;
    m_save = addButton(QStringLiteral("保存"), 150, buttonsTop);
    m_print = addButton(QStringLiteral("打印许可证"), 290, buttonsTop);
    m_printCopy = addButton(QStringLiteral("打印副本"), 430, buttonsTop);
    m_continue = addButton(QStringLiteral("继续录入"), 570, buttonsTop);
    m_back = addButton(QStringLiteral("返回"), 710, buttonsTop);

    // These '*' values stay unless the mode or the user replaces them. In New mode the number and
    // authority are replaced, while category, nature, region, acceptance number and scope note
    // keep '*'.
    for (QLineEdit *edit : {m_number, m_category, m_authority, m_nature, m_region, m_acceptance})
        edit->setText(kForm);
    m_scopeNote->setPlainText(kForm);
    // As the form defines them: the print buttons start disabled, "保存" enabled.
    m_print->setEnabled(false);
    m_printCopy->setEnabled(false);

    connect(m_save, &QPushButton::clicked, this, &LicenceEditorWindow::save);
    connect(m_print, &QPushButton::clicked, this, &LicenceEditorWindow::printOriginal);
    connect(m_printCopy, &QPushButton::clicked, this, &LicenceEditorWindow::printCopy);
    connect(m_continue, &QPushButton::clicked, this, &LicenceEditorWindow::continueEntry);
    connect(m_back, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_lookUp, &QPushButton::clicked, this, &LicenceEditorWindow::lookUpAcceptance);
    connect(m_acceptanceList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_acceptance->setText(item->text());
        m_acceptanceList->hide();
    });
    // The flag keeps dates set by code through setDate from starting the rules, so only the user's
    // changes start them.
    connect(m_startDate, &QDateEdit::dateChanged, this, [this] {
        if (!m_settingDates)
            applyStartRule();
    });
    connect(m_issueDate, &QDateEdit::dateChanged, this, [this] {
        if (!m_settingDates)
            applyIssueRule();
    });
}

void LicenceEditorWindow::setDate(QDateEdit *box, const QDate &date)
{
    // The old flag is restored, not cleared, so nested calls stay guarded, such as applyIssueRule
    // reaching applyStartRule.
    const bool before = m_settingDates;
    m_settingDates = true;
    box->setDate(date);
    m_settingDates = before;
}

void LicenceEditorWindow::applyStartRule()
{
    setDate(m_issueDate, m_startDate->date());
    // Example: a start of 2024-03-01 with a 5-year term gives an end of 2029-02-28.
    setDate(m_endDate, validityEnd(m_startDate->date(), m_context.state.validityYears));
}

void LicenceEditorWindow::applyIssueRule()
{
    setDate(m_startDate, m_issueDate->date());
    // Start now equals issue, so applyStartRule writes the same date back to issue and only the
    // end date changes.
    applyStartRule();
}

void LicenceEditorWindow::arrangeForMode(EditorMode mode)
{
    const QDate today = m_context.clock.now().date();
    switch (mode) {
    case EditorMode::New:
        m_lookUp->show();
        m_continue->setEnabled(false);
        m_authority->setText(m_context.state.issuingAuthority);
        // Fills the number parts in the shared state, which are then joined into the box.
        proposeLicenceNumber(m_context, this);
        m_number->setText(m_context.state.licenceNumberParts.joined());
        m_issueKind->setCurrentIndex(0);
        m_issueKind->setEnabled(false);
        // The date boxes start at today; this sets the issue and end dates from the start date.
        applyStartRule();
        m_save->setText(QStringLiteral("新证保存"));
        break;
    case EditorMode::Modify:
        m_lookUp->hide();
        m_save->setEnabled(true);
        m_print->setEnabled(false);
        m_continue->setEnabled(false);
        for (QDateEdit *box : {m_issueDate, m_startDate, m_endDate})
            box->setEnabled(true);
        loadSelectedLicence();
        m_save->setText(QStringLiteral("修改保存"));
        break;
    case EditorMode::Renew:
        m_lookUp->hide();
        m_save->setEnabled(true);
        m_print->setEnabled(false);
        m_continue->setEnabled(false);
        // On a renewal only the three dates stay editable.
        for (QWidget *w : std::initializer_list<QWidget *>{
                     m_unitName, m_number, m_legalPerson, m_address, m_category, m_scopeNote, m_authority, m_telephone,
                     m_nature, m_region, m_area, m_legalPersonPicker, m_categoryPicker, m_scopeNotePicker})
            w->setEnabled(false);
        loadSelectedLicence();
        m_issueKind->setCurrentIndex(1);
        m_issueKind->setEnabled(false);
        // setDate does not start the rules, so applyIssueRule is called: start becomes today and
        // end becomes today plus the term, less one day.
        setDate(m_issueDate, today);
        applyIssueRule();
        m_save->setText(QStringLiteral("延续保存"));
        break;
    case EditorMode::Change:
        m_lookUp->hide();
        m_save->setEnabled(true);
        m_print->setEnabled(false);
        m_continue->setEnabled(false);
        for (QDateEdit *box : {m_issueDate, m_startDate, m_endDate})
            box->setEnabled(false);
        loadSelectedLicence();
        // The issue date moves to today without any rule, so start and end keep the licence's
        // stored dates.
        setDate(m_issueDate, today);
        m_issueKind->setCurrentIndex(2);
        m_issueKind->setEnabled(false);
        m_save->setText(QStringLiteral("变更保存"));
        break;
    case EditorMode::Cancel:
        m_acceptanceLabel->hide();
        m_acceptance->hide();
        m_lookUp->hide();
        m_save->setEnabled(true);
        m_print->setEnabled(false);
        m_continue->setEnabled(false);
        loadSelectedLicence();
        // Position 4 in the order the 发证类别 table returns its kinds.
        m_issueKind->setCurrentIndex(4);
        m_issueKind->setEnabled(false);
        m_save->setText(QStringLiteral("注销登记"));
        break;
    case EditorMode::Reissue:
        m_lookUp->hide();
        // readOnlyView loads the stored record first; then the issue date becomes today, leaving
        // start and end as they were.
        readOnlyView();
        setDate(m_issueDate, today);
        m_issueKind->setCurrentIndex(3);
        break;
    case EditorMode::Reprint:
        m_acceptanceLabel->hide();
        m_acceptance->hide();
        m_lookUp->hide();
        // Shows the record as stored, with printing enabled at once.
        readOnlyView();
        break;
    }
}

void LicenceEditorWindow::readOnlyView()
{
    m_save->setEnabled(false);
    for (QLineEdit *edit : {m_unitName, m_legalPerson, m_address, m_category, m_telephone})
        edit->setReadOnly(true);
    m_scopeNote->setReadOnly(true);
    // The unit name is both read-only and disabled.
    m_unitName->setEnabled(false);
    for (QDateEdit *box : {m_issueDate, m_startDate, m_endDate})
        box->setEnabled(false);
    m_print->setEnabled(true);
    m_printCopy->setEnabled(true);
    m_issueKind->setEnabled(false);
    for (QPushButton *button : {m_legalPersonPicker, m_categoryPicker, m_scopeNotePicker})
        button->hide();
    m_continue->setEnabled(false);
    loadSelectedLicence();
}

void LicenceEditorWindow::loadSelectedLicence()
{
    const LicenceRecord &l = m_selected;
    m_unitName->setText(l.unitName);
    m_number->setText(l.licenceNumber);
    m_legalPerson->setText(l.legalPerson);
    m_address->setText(l.address);
    m_category->setText(l.category);
    m_scopeNote->setPlainText(l.scopeNote);
    m_telephone->setText(l.telephone);
    // The authority comes from the current settings, not from the record.
    m_authority->setText(m_context.state.issuingAuthority);
    m_region->setText(l.region);
    m_nature->setText(l.nature);
    // A record with no area shows an empty box.
    m_area->setText(l.businessArea ? NumberText(*l.businessArea) : QString());
    m_issueKind->setCurrentIndex(issueKindPosition(l.issueKind));
    // Through setDate, so loading the start date does not replace the stored end date with a
    // computed one.
    setDate(m_issueDate, l.issueDate.date());
    setDate(m_startDate, l.startDate.date());
    setDate(m_endDate, l.endDate.date());
    m_acceptance->setText(l.acceptanceNumber);
}

LicenceRecord LicenceEditorWindow::licence() const
{
    LicenceRecord l;
    l.unitName = m_unitName->text();
    l.licenceNumber = m_number->text();
    l.legalPerson = m_legalPerson->text();
    l.address = m_address->text();
    l.category = m_category->text();
    l.scopeNote = m_scopeNote->toPlainText();
    l.telephone = m_telephone->text();
    // Dates go out at midnight, so no time part of the boxes is kept.
    l.issueDate = QDateTime(m_issueDate->date(), QTime(0, 0));
    l.issueKind = m_issueKind->currentText();
    l.startDate = QDateTime(m_startDate->date(), QTime(0, 0));
    l.endDate = QDateTime(m_endDate->date(), QTime(0, 0));
    l.region = m_region->text();
    l.nature = m_nature->text();
    // A text that is not a number leaves businessArea unset here; the raw text from areaText is
    // what lets frontChecks refuse it.
    const std::optional<QVariant> area = areaValue(m_area->text());
    if (area && area->isValid())
        l.businessArea = area->toDouble();
    l.acceptanceNumber = m_acceptance->text();
    return l;
}

QString LicenceEditorWindow::areaText() const
{
    return m_area->text();
}

void LicenceEditorWindow::save()
{
    const EditorMode mode = m_context.state.editorMode;
    LicenceRecord saved = licence();
    // saveLicence runs the checks and questions and may change saved. When it returns false, the
    // window is left as it is.
    if (!saveLicence(m_context, saved, m_selected, areaText(), m_cancellationDate->date(), m_refresh, this))
        return;
    // What is now stored is what a later save of this window compares with.
    m_number->setText(saved.licenceNumber);
    // If the number is not found in the store, m_selected keeps its earlier value.
    if (const std::optional<LicenceRecord> stored = storedLicence(m_context.database, saved.licenceNumber))
        m_selected = *stored;
    // Save stays disabled after a success; only continueEntry enables it again.
    m_save->setEnabled(false);
    keepFormAsSaved();
    // A cancellation ends here, with printing still disabled.
    if (mode == EditorMode::Cancel)
        return;
    m_print->setEnabled(true);
    m_printCopy->setEnabled(true);
    m_continue->setEnabled(mode == EditorMode::New);
    if (mode == EditorMode::New) {
        // Until continueEntry, the identifying fields of a stored new licence cannot be edited.
        for (QLineEdit *edit : {m_telephone, m_address, m_legalPerson, m_unitName})
            edit->setReadOnly(true);
    }
}

void LicenceEditorWindow::continueEntry()
{
    // Settings are reloaded, then a fresh number is proposed and shown.
    loadSettings(m_context, this);
    proposeLicenceNumber(m_context, this);
    m_number->setText(m_context.state.licenceNumberParts.joined());
    for (QLineEdit *edit : {m_telephone, m_address, m_legalPerson, m_unitName})
        edit->setReadOnly(false);
    // Dates, authority, issue kind and acceptance number keep their values, and the cleared fields
    // become empty, not '*'.
    for (QLineEdit *edit : {m_unitName, m_legalPerson, m_address, m_category, m_telephone, m_nature, m_region, m_area})
        edit->clear();
    m_scopeNote->clear();
    m_save->setEnabled(true);
    m_print->setEnabled(false);
    m_continue->setEnabled(false);
    m_printCopy->setEnabled(false);
    // The next save stores another new licence.
    m_context.state.editorMode = EditorMode::New;
    keepFormAsSaved();
}

QStringList LicenceEditorWindow::formTexts() const
{
    const LicenceRecord l = licence();
    // Includes the raw area text and the authority, which the record does not carry, so edits to
    // either one also count as unsaved.
    return {l.unitName,
            l.licenceNumber,
            l.legalPerson,
            l.address,
            l.category,
            l.scopeNote,
            m_authority->text(),
            l.telephone,
            l.issueDate.toString(Qt::ISODate),
            l.issueKind,
            l.startDate.toString(Qt::ISODate),
            l.endDate.toString(Qt::ISODate),
            l.region,
            l.nature,
            areaText(),
            l.acceptanceNumber};
}

void LicenceEditorWindow::reject()
{
    // "返回" closes at once; Esc and the close box would otherwise throw a half-typed licence away unasked.
    if (formTexts() != m_savedForm
        && !m_context.prompter.ask(QStringLiteral("录入的内容还没有保存，确定要关闭吗？"), Prompter::tipTitle(), this))
        return;
    QDialog::reject();
}

void LicenceEditorWindow::printOriginal()
{
    // The callback reloads the open acceptance numbers after the original is printed.
    printCertificate(m_context, licence(), m_authority->text(), this, m_refresh.refresh,
                     [this] { reloadAcceptanceNumbers(); });
}

void LicenceEditorWindow::printCopy()
{
    printDuplicate(m_context, licence(), m_authority->text(), this);
}

void LicenceEditorWindow::reloadAcceptanceNumbers()
{
    m_acceptanceList->clear();
    m_acceptanceList->addItems(loadOpenAcceptanceNumbers(m_context.database));
}

void LicenceEditorWindow::showAcceptanceList()
{
    reloadAcceptanceNumbers();
    m_acceptanceList->show();
    // Raised so the list draws over the widgets below the acceptance box.
    m_acceptanceList->raise();
}

void LicenceEditorWindow::lookUpAcceptance()
{
    const std::optional<ApplicantData> applicant = applicantData(m_context.database, m_acceptance->text());
    // An unknown number leaves the fields as they are, with no message.
    if (!applicant)
        return;
    m_unitName->setText(applicant->unitName);
    m_address->setText(applicant->address);
    m_legalPerson->setText(applicant->legalPerson);
    m_telephone->setText(applicant->telephone);
}

bool LicenceEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_acceptance) {
        // A double click refreshes and opens the list, and a left press hides it.
        if (event->type() == QEvent::MouseButtonDblClick)
            showAcceptanceList();
        else if (event->type() == QEvent::MouseButtonPress
                 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_acceptanceList->hide();
    }
    // The event is never consumed here, so the box still handles it.
    return QDialog::eventFilter(watched, event);
}

void LicenceEditorWindow::openPicker(const QString &buttonName)
{
    const auto anchorOf = [this](QWidget *w) {
        return w->mapTo(this, QPoint(0, 0));
    };
    // These two pickers are modal and live on the stack. The connection's context is the picker
    // itself, so the capture by reference ends with it.
    if (buttonName == QStringLiteral("选择经济性质") || buttonName == QStringLiteral("选择所属区域")) {
        const bool nature = buttonName == QStringLiteral("选择经济性质");
        QLineEdit *target = nature ? m_nature : m_region;
        PickerWindow picker(lookupEntries(m_context.database, nature ? Lookup::Nature : Lookup::Region), this);
        picker.placeFor(anchorOf(nature ? m_naturePicker : m_regionPicker));
        connect(&picker, &PickerWindow::chosen, &picker, [&picker, target](const QString &entry) {
            target->setText(entry);
            picker.accept();
        });
        m_context.prompter.runDialog(picker);
        return;
    }

    PickerWindow *picker = nullptr;
    if (buttonName == QStringLiteral("选择法定人")) {
        picker = new PickerWindow(lookupEntries(m_context.database, Lookup::LegalPersonRole), this);
        // Placed at the button's x position but at the address row's y position.
        picker->placeFor(QPoint(anchorOf(m_legalPersonPicker).x(), anchorOf(m_address).y()));
        connect(picker, &PickerWindow::chosen, picker, [this, picker](const QString &entry) {
            m_legalPerson->setText(composeLegalPerson(m_legalPerson->text(), entry));
            picker->close();
        });
    } else if (buttonName == QStringLiteral("选择许可类别")) {
        picker = new PickerWindow(lookupEntries(m_context.database, Lookup::Category), this);
        picker->placeFor(anchorOf(m_categoryPicker));
        connect(picker, &PickerWindow::chosen, picker, [this, picker](const QString &entry) {
            m_category->setText(entry);
            picker->close();
        });
    } else if (buttonName == QStringLiteral("选择范围备注")) {
        picker = new PickerWindow(lookupEntries(m_context.database, Lookup::ScopeNoteItem), this);
        picker->placeFor(anchorOf(m_scopeNotePicker));
        // The note is composed afresh from the entries chosen; the picker stays open for the next one.
        m_scopeNote->clear();
        // Each choice is appended to the note through composeScopeNote.
        connect(picker, &PickerWindow::chosen, picker, [this](const QString &entry) {
            m_scopeNote->setPlainText(composeScopeNote(m_scopeNote->toPlainText(), entry));
        });
    } else {
        // An unknown button name opens nothing.
        return;
    }
    // These pickers are not modal; deleting on close frees each one when a choice closes it or the
    // user does.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->show();
    picker->activateWindow();
}
