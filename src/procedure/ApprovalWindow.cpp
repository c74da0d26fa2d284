/*
 * Builds the approval dialog and runs its work. The constructor lays out six groups and reads the
 * counters and review bodies from the settings. It then fills the number list for the current
 * issue state and applies the default decision. A look-up stores the rows of lookUpForApproval in
 * m_loaded, together with the number that found them, and fills the item, applicant and date boxes
 * from the last row. Each produce slot takes a snapshot of the controls through form() and hands
 * the texts approvalDocuments builds to the template producer. The grant and refusal decisions
 * first require that the number box still holds the looked-up number.
 */
#include "procedure/ApprovalWindow.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "context/AppContext.h"
#include "platform/Clock.h"
#include "widgets/NamedControl.h"
#include "platform/Prompter.h"
#include "platform/TemplateDocument.h"
#include "procedure/AcceptanceForm.h"
#include "procedure/CounterBox.h"
#include "procedure/FormControls.h"
#include "procedure/ProcedureDocuments.h"

namespace {

// Settings section of the four prefix and sequence pairs listed by counterKeys.
const QString kCounterSection = QStringLiteral("审批管理");
// Settings section of the two review bodies and the court listed by authorityKeys.
const QString kAuthoritySection = QStringLiteral("复议诉讼");

// Shown when holdsLoadedApplication fails, that is, when nothing was found or the number box
// changed after the look-up.
const QString kNoApplication = QStringLiteral("请输入或选择受理号，查询后再继续...");
// Asked before anything else in produceGrantDecision; answering no ends it without a check or a
// document.
const QString kGrantQuestion = QStringLiteral("准备许可决定打印前，需将准备许可的受理信息在发证窗口导入并保存，"
                                              "在本窗口需选择已经发证查询并导入数据方可继续，继续吗？");
// Shown by the grant decision when refusal is chosen; kGrantingNow is the refusal decision's
// counterpart.
const QString kRefusingNow = QStringLiteral("现在选择的是不准予许可，不能使用这款文书");
const QString kGrantingNow = QStringLiteral("现在选择的是准予许可，不能使用这款文书");
// What "送达文件：" names for each decision, so that the receipt names the decision chosen.
const QString kGrantDelivered = QStringLiteral("《准予许可决定》");
const QString kRefusalDelivered = QStringLiteral("《不予许可决定》");

} // namespace

using formControls::button;
using formControls::label;

ApprovalWindow::ApprovalWindow(AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("ApprovalWindow"));
    setWindowTitle(QStringLiteral("审批窗口"));

    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(buildLookupGroup());
    left->addWidget(buildResultGroup());
    left->addWidget(buildRefusalGroup(), 1);
    auto *right = new QVBoxLayout;
    right->addWidget(buildNumbersGroup());
    right->addWidget(buildAuthoritiesGroup());
    right->addWidget(buildDeliveryGroup(), 1);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    layout->addLayout(columns, 1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    // Each entry pairs a caption with the slot its button runs. The array order is the
    // left-to-right order of the buttons.
    const std::pair<const char *, void (ApprovalWindow::*)()> documents[]
            = {{"许可审批表", &ApprovalWindow::produceApprovalForm},
               {"不予许可决定", &ApprovalWindow::produceRefusalDecision},
               {"准予许可决定", &ApprovalWindow::produceGrantDecision},
               {"送达回执", &ApprovalWindow::produceDeliveryReceipt}};
    for (const auto &[text, work] : documents) {
        QPushButton *b = button(QString::fromUtf8(text), QString::fromUtf8(text), this);
        b->setMinimumHeight(34);
        actions->addWidget(b);
        connect(b, &QPushButton::clicked, this, work);
    }
    QPushButton *back = button(QStringLiteral("返回"), QStringLiteral("返回"), this);
    back->setMinimumHeight(34);
    actions->addWidget(back);
    // 返回 closes the dialog through accept; nothing is saved on the way out.
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(actions);

    // The list of numbers lies over the window below the number box, shown on demand.
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("列表框受理号"));
    m_list->hide();
    // A double-click only copies the number into the box and hides the list. The look-up still has
    // to be started with Enter or 查询.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_number->setText(item->text());
        m_list->hide();
    });

    // Order matters here. readSettings must fill the counters before applyDecision computes the
    // document number from them. fillNumberList needs m_list and the issue-state buttons, which
    // are already built by this point.
    readSettings();
    fillNumberList();
    applyDecision();
    // The delivery place is not kept in the settings. It starts as the issuing authority followed
    // by "许可室", overwriting whatever the box held.
    m_deliveryPlace->setText(m_context.state.issuingAuthority + QStringLiteral("许可室"));
}

QLineEdit *ApprovalWindow::addEdit(const QString &name)
{
    return formControls::edit(name, this);
}

QPlainTextEdit *ApprovalWindow::addText(const QString &name)
{
    auto *edit = new QPlainTextEdit(this);
    edit->setObjectName(name);
    edit->setTabChangesFocus(true);
    edit->setMinimumHeight(44);
    return edit;
}

QDateEdit *ApprovalWindow::addDate(const QString &name)
{
    // Every date box of the window starts at the clock's today, so a date left untouched is
    // printed as the day the window opened.
    return formControls::dateBox(m_context.clock.today(), name, this);
}

QWidget *ApprovalWindow::buildLookupGroup()
{
    QGroupBox *box = namedControl<QGroupBox>(QStringLiteral("受理与核查信息"), this);
    auto *grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);

    m_number = addEdit(QStringLiteral("编辑框受理号"));
    m_number->setPlaceholderText(QStringLiteral("输入编号，按回车键！"));
    QPalette palette = m_number->palette();
    palette.setColor(QPalette::PlaceholderText, QColor(128, 128, 255));
    m_number->setPalette(palette);
    m_number->setMinimumWidth(220);
    // The filter lets eventFilter see mouse and key events on the number box, which is how the
    // number list is shown and hidden.
    m_number->installEventFilter(this);
    QPushButton *find = button(QStringLiteral("查询"), QStringLiteral("查询"), this);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(m_number, 1);
    numberRow->addWidget(find);
    grid->addWidget(label(QStringLiteral("受理编号："), box), 0, 0);
    grid->addLayout(numberRow, 0, 1);

    m_notIssued = namedControl<QRadioButton>(QStringLiteral("未发证"), box);
    m_issued = namedControl<QRadioButton>(QStringLiteral("已发证"), box);
    auto *states = new QButtonGroup(this);
    states->addButton(m_notIssued);
    states->addButton(m_issued);
    // Not issued is the default, so the first list and any look-up before a state click use the
    // 未办结 numbers and the single-table query.
    m_notIssued->setChecked(true);
    auto *stateRow = new QHBoxLayout;
    stateRow->addWidget(m_notIssued);
    stateRow->addWidget(m_issued);
    stateRow->addStretch(1);
    grid->addLayout(stateRow, 1, 1);

    m_item = addEdit(QStringLiteral("编辑框项目"));
    m_applicant = addEdit(QStringLiteral("编辑框申请人"));
    grid->addWidget(label(QStringLiteral("申请项目："), box), 2, 0);
    grid->addWidget(m_item, 2, 1);
    grid->addWidget(label(QStringLiteral("申请人："), box), 3, 0);
    grid->addWidget(m_applicant, 3, 1);

    m_applicationDate = addDate(QStringLiteral("日期框申请"));
    m_acceptanceDate = addDate(QStringLiteral("日期框受理"));
    m_checkDate = addDate(QStringLiteral("日期框核查"));
    grid->addWidget(label(QStringLiteral("申请时间："), box), 4, 0);
    grid->addWidget(m_applicationDate, 4, 1, Qt::AlignLeft);
    grid->addWidget(label(QStringLiteral("受理时间："), box), 5, 0);
    grid->addWidget(m_acceptanceDate, 5, 1, Qt::AlignLeft);
    grid->addWidget(label(QStringLiteral("现场核查时间："), box), 6, 0);
    grid->addWidget(m_checkDate, 6, 1, Qt::AlignLeft);

    // Enter in the box and the 查询 button run the same look-up.
    connect(m_number, &QLineEdit::returnPressed, this, &ApprovalWindow::loadForApproval);
    connect(find, &QPushButton::clicked, this, &ApprovalWindow::loadForApproval);
    // clicked fires on user clicks only, not on the setChecked call above. So the fields are
    // cleared only when the clerk changes the state by hand.
    for (QRadioButton *state : {m_notIssued, m_issued})
        connect(state, &QRadioButton::clicked, this, &ApprovalWindow::issueStateClicked);
    return box;
}

QWidget *ApprovalWindow::buildResultGroup()
{
    QGroupBox *box = namedControl<QGroupBox>(QStringLiteral("审批结果"), this);
    auto *grid = new QGridLayout(box);
    m_grant = namedControl<QRadioButton>(QStringLiteral("准予许可并发证"), box);
    m_refuse = namedControl<QRadioButton>(QStringLiteral("不予行政许可"), box);
    auto *decisions = new QButtonGroup(this);
    decisions->addButton(m_grant);
    decisions->addButton(m_refuse);
    // Grant is the default decision; the delivered document is therefore first set to the grant's
    // name in buildDeliveryGroup.
    m_grant->setChecked(true);
    grid->addWidget(m_grant, 0, 0);
    grid->addWidget(m_refuse, 0, 1);
    m_decisionDate = addDate(QStringLiteral("日期框审批决定"));
    grid->addWidget(label(QStringLiteral("审批决定许可时间："), box), 1, 0);
    grid->addWidget(m_decisionDate, 1, 1, Qt::AlignLeft);
    for (QRadioButton *decision : {m_grant, m_refuse})
        connect(decision, &QRadioButton::clicked, this, &ApprovalWindow::applyDecision);
    return box;
}

QWidget *ApprovalWindow::buildRefusalGroup()
{
    // Kept as a member so that applyDecision can enable the group only while refusal is chosen.
    m_refusalGroup = namedControl<QGroupBox>(QStringLiteral("不予许可事项"), this);
    auto *grid = new QGridLayout(m_refusalGroup);
    grid->setColumnStretch(1, 1);
    m_reason = addText(QStringLiteral("编辑框原由"));
    m_violation = addText(QStringLiteral("编辑框事项"));
    m_basis = addText(QStringLiteral("编辑框依据"));
    int row = 0;
    for (const auto &[caption, edit] :
         {std::pair{QStringLiteral("不予许可原由："), m_reason}, std::pair{QStringLiteral("违反规定："), m_violation},
          std::pair{QStringLiteral("不予许可依据："), m_basis}}) {
        QLabel *l = label(caption, m_refusalGroup);
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(l, row, 0);
        // row++ moves each caption and its text box to the next grid row.
        grid->addWidget(edit, row++, 1);
    }
    return m_refusalGroup;
}

QWidget *ApprovalWindow::buildNumbersGroup()
{
    QGroupBox *box = namedControl<QGroupBox>(QStringLiteral("文书编号"), this);
    auto *grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    // Builds one number row: prefix box, optional "第", counter, then "号". The created prefix and
    // counter are written back through the reference parameters, so each call sets the window's
    // members.
    const auto row = [&](int r, const QString &caption, const QString &prefixName, QLineEdit *&prefix,
                         const QString &sequenceName, CounterBox *&sequence, bool withDi) {
        prefix = addEdit(prefixName);
        prefix->setMinimumWidth(110);
        sequence = new CounterBox(sequenceName, this);
        sequence->edit()->setMinimumWidth(60);
        grid->addWidget(label(caption, box), r, 0);
        grid->addWidget(prefix, r, 1);
        // Without "第" column 2 of that row stays empty, so the counters still line up in column 3.
        if (withDi)
            grid->addWidget(new QLabel(QStringLiteral("第"), box), r, 2);
        grid->addWidget(sequence, r, 3);
        grid->addWidget(new QLabel(QStringLiteral("号"), box), r, 4);
    };
    row(0, QStringLiteral("审批编号："), QStringLiteral("编辑框审批字"), m_approvalPrefix,
        QStringLiteral("编辑框审批号"), m_approvalSequence, true);
    row(1, QStringLiteral("许可批准号："), QStringLiteral("编辑框许可字"), m_grantPrefix,
        QStringLiteral("编辑框许可号"), m_grantSequence, true);
    row(2, QStringLiteral("不予许可号："), QStringLiteral("编辑框不许字"), m_refusalPrefix,
        QStringLiteral("编辑框不许号"), m_refusalSequence, true);
    // The delivery receipt's number is written without "第".
    row(3, QStringLiteral("送达回执号："), QStringLiteral("编辑框回执字"), m_receiptPrefix,
        QStringLiteral("编辑框回执号"), m_receiptSequence, false);
    QPushButton *save = button(QStringLiteral("保存"), QStringLiteral("保存文书编号"), this);
    // One save button spans all four number rows in column 5.
    grid->addWidget(save, 0, 5, 4, 1);

    connect(save, &QPushButton::clicked, this, &ApprovalWindow::saveCounters);
    // Stepping a counter refreshes the document number only when that counter belongs to the
    // chosen decision. Stepping the refusal counter while grant is chosen leaves the box
    // unchanged.
    connect(m_grantSequence, &CounterBox::stepped, this, [this] {
        if (m_grant->isChecked())
            m_documentNumber->setText(approvalDocuments::decisionNumber(form()));
    });
    connect(m_refusalSequence, &CounterBox::stepped, this, [this] {
        if (m_refuse->isChecked())
            m_documentNumber->setText(approvalDocuments::decisionNumber(form()));
    });
    return box;
}

QWidget *ApprovalWindow::buildAuthoritiesGroup()
{
    QGroupBox *box = namedControl<QGroupBox>(QStringLiteral("复议与诉讼"), this);
    auto *grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    m_reviewOne = addEdit(QStringLiteral("编辑框复议一"));
    m_reviewTwo = addEdit(QStringLiteral("编辑框复议二"));
    m_court = addEdit(QStringLiteral("编辑框诉讼"));
    for (QLineEdit *edit : {m_reviewOne, m_reviewTwo, m_court})
        edit->setMinimumWidth(220);
    grid->addWidget(label(QStringLiteral("行政复议机关一："), box), 0, 0);
    grid->addWidget(m_reviewOne, 0, 1);
    grid->addWidget(label(QStringLiteral("行政复议机关二："), box), 1, 0);
    grid->addWidget(m_reviewTwo, 1, 1);
    grid->addWidget(label(QStringLiteral("法律诉讼机关："), box), 2, 0);
    grid->addWidget(m_court, 2, 1);
    QPushButton *save = button(QStringLiteral("保存"), QStringLiteral("保存复议诉讼"), this);
    // One save button spans the three authority rows.
    grid->addWidget(save, 0, 2, 3, 1);
    connect(save, &QPushButton::clicked, this, &ApprovalWindow::saveAuthorities);
    return box;
}

QWidget *ApprovalWindow::buildDeliveryGroup()
{
    QGroupBox *box = namedControl<QGroupBox>(QStringLiteral("送达信息"), this);
    auto *grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    m_deliveredDocument = addEdit(QStringLiteral("编辑框送达文件"));
    // Starts with the grant's name because grant is the default decision; applyDecision may
    // replace it later.
    m_deliveredDocument->setText(kGrantDelivered);
    m_documentNumber = addEdit(QStringLiteral("编辑框文书号"));
    m_deliveryMethod = addEdit(QStringLiteral("编辑框送达方式"));
    m_deliveryMethod->setText(QStringLiteral("直接送达"));
    m_deliveryPlace = addEdit(QStringLiteral("编辑框地点"));
    m_deliveryPerson = addEdit(QStringLiteral("编辑框送达人"));
    m_deliveryDate = addDate(QStringLiteral("日期框送达"));
    m_deliveryNote = addText(QStringLiteral("编辑框送达备注"));
    int row = 0;
    // The five line edits share one caption layout. The date and the multi-line note are added
    // after them with their own alignment.
    for (const auto &[caption, field] :
         {std::pair<QString, QWidget *>{QStringLiteral("送达文件："), m_deliveredDocument},
          {QStringLiteral("文书编号："), m_documentNumber},
          {QStringLiteral("送达方式："), m_deliveryMethod},
          {QStringLiteral("送达地点："), m_deliveryPlace},
          {QStringLiteral("送达人："), m_deliveryPerson}}) {
        grid->addWidget(label(caption, box), row, 0);
        grid->addWidget(field, row++, 1);
    }
    grid->addWidget(label(QStringLiteral("送达时间："), box), row, 0);
    grid->addWidget(m_deliveryDate, row++, 1, Qt::AlignLeft);
    QLabel *note = label(QStringLiteral("备注："), box);
    note->setAlignment(Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(note, row, 0);
    grid->addWidget(m_deliveryNote, row, 1);
    return box;
}

QList<std::pair<QLineEdit *, QString>> ApprovalWindow::counterKeys() const
{
    // The settings keys differ from the boxes' object names. The sequence boxes are reached
    // through CounterBox::edit.
    const std::pair<QLineEdit *, const char *> keys[]
            = {{m_approvalPrefix, "许可审批字"}, {m_approvalSequence->edit(), "许可审批号"},
               {m_grantPrefix, "准予许可字"},    {m_grantSequence->edit(), "准予许可号"},
               {m_refusalPrefix, "不予许可字"},  {m_refusalSequence->edit(), "不予许可号"},
               {m_receiptPrefix, "回执字"},      {m_receiptSequence->edit(), "回执号"}};
    QList<std::pair<QLineEdit *, QString>> list;
    for (const auto &[edit, key] : keys)
        list.append({edit, QString::fromUtf8(key)});
    return list;
}

QList<std::pair<QLineEdit *, QString>> ApprovalWindow::authorityKeys() const
{
    return {{m_reviewOne, QStringLiteral("复议机关一")},
            {m_reviewTwo, QStringLiteral("复议机关二")},
            {m_court, QStringLiteral("诉讼机关")}};
}

void ApprovalWindow::readSettings()
{
    // Review bodies are read first, then the counters. Whatever the settings return for a key goes
    // into its box unchanged.
    for (const auto &[edit, key] : authorityKeys())
        edit->setText(m_context.settings.read(kAuthoritySection, key));
    for (const auto &[edit, key] : counterKeys())
        edit->setText(m_context.settings.read(kCounterSection, key));
}

void ApprovalWindow::saveCounters()
{
    for (const auto &[edit, key] : counterKeys()) {
        // Stops at the first failed write. Keys before it stay written and those after it are not
        // tried. The document number is refreshed either way.
        if (!writeSetting(m_context, kCounterSection, key, edit->text(), this))
            break;
    }
    m_documentNumber->setText(approvalDocuments::decisionNumber(form()));
}

void ApprovalWindow::saveAuthorities()
{
    for (const auto &[edit, key] : authorityKeys()) {
        // Returns at the first failed write; keys after it are not written.
        if (!writeSetting(m_context, kAuthoritySection, key, edit->text(), this))
            return;
    }
}

IssueState ApprovalWindow::issueState() const
{
    return m_issued->isChecked() ? IssueState::Issued : IssueState::NotIssued;
}

void ApprovalWindow::issueStateClicked()
{
    // Clearing the number box also makes holdsLoadedApplication false until a new look-up.
    m_number->clear();
    m_item->clear();
    m_applicant->clear();
    // What was looked up under the other state is no longer on show; a document needs a new look-up.
    m_loaded.clear();
    m_loadedNumber.clear();
    // The list is refilled with the numbers of the newly chosen state.
    fillNumberList();
}

void ApprovalWindow::fillNumberList()
{
    m_list->clear();
    m_list->addItems(approvalNumbers(m_context.database, issueState()));
}

void ApprovalWindow::applyDecision()
{
    m_refusalGroup->setEnabled(m_refuse->isChecked());
    // A document the clerk wrote there is kept; only the other decision's name is replaced.
    const QString delivered = m_deliveredDocument->text();
    // Only an empty box or one of the two decision names is rewritten. For example, "《准予许可决定》"
    // becomes "《不予许可决定》" when refusal is clicked, while a name the clerk typed stays.
    if (delivered.isEmpty() || delivered == kGrantDelivered || delivered == kRefusalDelivered)
        m_deliveredDocument->setText(m_refuse->isChecked() ? kRefusalDelivered : kGrantDelivered);
    // Recomputed from the current counter boxes for the chosen decision, so the box follows each
    // switch.
    m_documentNumber->setText(approvalDocuments::decisionNumber(form()));
}

void ApprovalWindow::showNumberList()
{
    // Maps the number box's bottom-left corner into dialog coordinates so that the list opens
    // directly below it, as wide as the box and 160 pixels high.
    const QPoint below = m_number->mapTo(this, QPoint(0, m_number->height()));
    m_list->setGeometry(below.x(), below.y(), m_number->width(), 160);
    m_list->show();
    // raise puts the list above the groups it overlaps.
    m_list->raise();
}

bool ApprovalWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Within the number box, a left click or any key hides the list and a double-click shows it.
    // The event is always passed on, so the box still handles it.
    if (watched == m_number) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                m_list->hide();
            break;
        case QEvent::MouseButtonDblClick:
            showNumberList();
            break;
        case QEvent::KeyPress:
            m_list->hide();
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ApprovalWindow::loadForApproval()
{
    // The text is used as typed, spaces included, both for the query and as the remembered number.
    const QString number = m_number->text();
    m_loaded = lookUpForApproval(m_context.database, number, issueState());
    // A look-up that finds nothing also clears the remembered number, so an earlier valid look-up
    // stops counting.
    m_loadedNumber = m_loaded.isEmpty() ? QString() : number;
    m_list->hide();
    // On an empty result the item, applicant and date boxes keep whatever they showed before.
    if (m_loaded.isEmpty())
        return;
    // Several rows (two licences on one number) show the last; the grant decision takes the first.
    const ApprovalValues &shown = m_loaded.last();
    m_item->setText(shown.item);
    m_applicant->setText(shown.applicant);
    m_applicationDate->setDate(shown.applicationDate);
    m_acceptanceDate->setDate(shown.acceptanceDate);
}

bool ApprovalWindow::holdsLoadedApplication() const
{
    // A box holding only spaces counts as empty. For example, "  " becomes "" after the removal,
    // so the result is false.
    if (QString(m_number->text()).remove(QLatin1Char(' ')).isEmpty())
        return false;
    // The comparison uses the untrimmed text. Any edit to the number after the look-up, even an
    // added space, invalidates it.
    return !m_loaded.isEmpty() && m_number->text() == m_loadedNumber;
}

void ApprovalWindow::produce(const QString &templateName, const QStringList &values)
{
    // Every document goes through the same context built from the application context.
    produceTemplateDocument(procedureDocumentContext(m_context), templateName, values, this);
}

// Snapshot of every control as the clerk left it, with no checking. Each produce slot and decision
// number builds a fresh one.
ApprovalForm ApprovalWindow::form() const
{
    ApprovalForm f;
    f.approvalPrefix = m_approvalPrefix->text();
    f.approvalSequence = m_approvalSequence->text();
    f.grantPrefix = m_grantPrefix->text();
    f.grantSequence = m_grantSequence->text();
    f.refusalPrefix = m_refusalPrefix->text();
    f.refusalSequence = m_refusalSequence->text();
    f.receiptPrefix = m_receiptPrefix->text();
    f.receiptSequence = m_receiptSequence->text();
    f.reviewBodyOne = m_reviewOne->text();
    f.reviewBodyTwo = m_reviewTwo->text();
    f.court = m_court->text();
    f.numberBox = m_number->text();
    f.item = m_item->text();
    f.applicant = m_applicant->text();
    f.applicationDate = m_applicationDate->date();
    f.acceptanceDate = m_acceptanceDate->date();
    f.checkDate = m_checkDate->date();
    f.granting = m_grant->isChecked();
    f.decisionDate = m_decisionDate->date();
    f.reason = m_reason->toPlainText();
    f.violation = m_violation->toPlainText();
    f.basis = m_basis->toPlainText();
    f.deliveredDocument = m_deliveredDocument->text();
    f.documentNumberBox = m_documentNumber->text();
    f.deliveryMethod = m_deliveryMethod->text();
    f.deliveryPlace = m_deliveryPlace->text();
    f.deliveryPerson = m_deliveryPerson->text();
    f.deliveryDate = m_deliveryDate->date();
    f.deliveryNote = m_deliveryNote->toPlainText();
    return f;
}

void ApprovalWindow::produceApprovalForm()
{
    // The approval form has no look-up check; it is produced from the boxes as they stand.
    produce(approvalDocuments::kApprovalFormTemplate, approvalDocuments::approvalFormValues(form()));
}

void ApprovalWindow::produceGrantDecision()
{
    // Checks run in order: question, then look-up, then decision. So a refusal choice is reported
    // only after the clerk confirms and a valid look-up exists.
    Prompter &prompter = m_context.prompter;
    if (!prompter.ask(kGrantQuestion, Prompter::defaultTitle(), this))
        return;
    if (!holdsLoadedApplication()) {
        prompter.inform(kNoApplication, Prompter::defaultTitle(), this);
        return;
    }
    if (!m_grant->isChecked()) {
        prompter.inform(kRefusingNow, Prompter::tipTitle(), this);
        return;
    }
    // Only the first looked-up row feeds the grant decision, even though the boxes show the last.
    produce(approvalDocuments::kGrantTemplate,
            approvalDocuments::grantDecisionValues(form(), m_loaded.first(), m_context.state.issuingAuthority));
}

void ApprovalWindow::produceRefusalDecision()
{
    // Unlike the grant decision, no question is asked here. The look-up check comes first, then
    // the decision.
    Prompter &prompter = m_context.prompter;
    if (!holdsLoadedApplication()) {
        prompter.inform(kNoApplication, Prompter::defaultTitle(), this);
        return;
    }
    if (!m_refuse->isChecked()) {
        prompter.inform(kGrantingNow, Prompter::tipTitle(), this);
        return;
    }
    produce(approvalDocuments::kRefusalTemplate, approvalDocuments::refusalDecisionValues(form()));
}

void ApprovalWindow::produceDeliveryReceipt()
{
    // Like the approval form, the receipt needs no look-up; it uses the boxes and the issuing
    // authority.
    produce(approvalDocuments::kReceiptTemplate,
            approvalDocuments::deliveryReceiptValues(form(), m_context.state.issuingAuthority));
}

void openApproval(AppContext &context, QWidget *parent)
{
    // The window lives on the stack for the duration of runDialog and is destroyed when the call
    // returns.
    ApprovalWindow window(context, parent);
    context.prompter.runDialog(window);
}
