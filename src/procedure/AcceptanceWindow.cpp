/*
 * Runs the 许可受理 form. The constructor builds three groups of controls, fills the document-number
 * counters from the 受理管理 settings section, sets both dates to today and computes the time limit.
 * form() and showForm() convert between the controls and an AcceptanceForm, and every save and
 * document goes through form(), so what is produced is what the window shows. m_filling is raised
 * while code fills the controls, so the acceptance date's change handler leaves the time limit
 * alone. m_loaded holds the record as last read from or written to the database, and
 * saveAcceptance hands it on so an update can be checked against it.
 */
#include "procedure/AcceptanceWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "context/AppContext.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "procedure/AcceptanceDocuments.h"
#include "procedure/ApplicantListWindow.h"
#include "procedure/CounterBox.h"
#include "procedure/FormControls.h"
#include "procedure/IdentityNumber.h"
#include "procedure/ProcedureDocuments.h"
#include "store/SaveFailure.h"
#include "store/WorkCalendar.h"

namespace {

// Settings section and keys shared by readCounters and saveCounters; each counter is stored as two
// separate texts, a prefix (字) and a sequence (号).
const QString kSection = QStringLiteral("受理管理");
const QString kMaterialsPrefixKey = QStringLiteral("材料接收字");
const QString kMaterialsSequenceKey = QStringLiteral("材料接收号");
const QString kDecisionPrefixKey = QStringLiteral("受理决定字");
const QString kDecisionSequenceKey = QStringLiteral("受理决定号");

// Order of the reception radio buttons. Each button's id in m_reception is its mode's integer
// value, which receptionMode casts back; ReceptionMode::None has no button and stands for none
// checked.
const ReceptionMode kModes[]
        = {ReceptionMode::InPerson, ReceptionMode::Letter, ReceptionMode::Network, ReceptionMode::Other};

} // namespace

using formControls::button;
using formControls::label;

AcceptanceWindow::AcceptanceWindow(AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("AcceptanceWindow"));
    setWindowTitle(QStringLiteral("许可受理"));
    buildFields();

    // Setting the dates runs with m_filling raised so dateChanged does not trigger
    // updateTimeLimit; it is then called once explicitly, so an incomplete-calendar warning
    // appears at most once while opening.
    readCounters();
    const QDate today = m_context.clock.today();
    m_filling = true;
    for (QDateEdit *box : {m_applicationDate, m_acceptanceDate})
        box->setDate(today);
    m_filling = false;
    updateTimeLimit();
    // A new application starts with 受理编号 built from the decision counter just read from the
    // settings.
    rebuildNumberBox();
    // Checks the default set of materials; item numbers are 1-based while m_materials is 0-based,
    // hence item - 1.
    const materials::Selection selection = materials::defaultSelection();
    for (int item = 1; item <= materials::kItems; ++item)
        m_materials.at(item - 1)->setChecked(selection.isChecked(item));
}

void AcceptanceWindow::updateTimeLimit()
{
    // When computeTimeLimit reports false through complete, the date it returned is still shown
    // and the clerk is only warned. The work calendar is read from the database on every call
    // rather than kept.
    bool complete = true;
    m_timeLimit->setDate(computeTimeLimit(m_acceptanceDate->date(), loadWorkCalendar(m_context.database), &complete));
    if (!complete)
        m_context.prompter.inform(incompleteTimeLimitText(), Prompter::tipTitle(), this, Prompter::Icon::Warning);
}

QLineEdit *AcceptanceWindow::addEdit(const QString &name)
{
    return formControls::edit(name, this);
}

QDateEdit *AcceptanceWindow::addDate(const QString &name)
{
    return formControls::dateBox(m_context.clock.today(), name, this);
}

void AcceptanceWindow::buildFields()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildApplicantGroup());
    layout->addWidget(buildMaterialsGroup());

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(buildNumbersGroup());
    auto *actions = new QGridLayout;
    QPushButton *save = button(QStringLiteral("接收与受理信息保存"), QStringLiteral("接收与受理信息保存"), this);
    QPushButton *receipt = button(QStringLiteral("生成并打印收材料清单"), QStringLiteral("生成并打印收材料清单"), this);
    QPushButton *decision = button(QStringLiteral("生成并打印受理决定"), QStringLiteral("生成并打印受理决定"), this);
    QPushButton *back = button(QStringLiteral("返回"), QStringLiteral("返回"), this);
    for (QPushButton *b : {save, receipt, decision, back})
        b->setMinimumHeight(34);
    actions->addWidget(save, 0, 0);
    actions->addWidget(receipt, 0, 1);
    actions->addWidget(decision, 1, 0);
    actions->addWidget(back, 1, 1);
    bottom->addLayout(actions, 1);
    layout->addLayout(bottom);

    connect(save, &QPushButton::clicked, this, &AcceptanceWindow::saveAcceptance);
    connect(receipt, &QPushButton::clicked, this, &AcceptanceWindow::produceMaterialsReceipt);
    connect(decision, &QPushButton::clicked, this, &AcceptanceWindow::produceAcceptanceDecision);
    // 返回 accepts rather than rejects; openAcceptance ignores the dialog's result, so this only
    // closes the window.
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

QWidget *AcceptanceWindow::buildApplicantGroup()
{
    auto *group = new QGroupBox(QStringLiteral("申请信息"), this);
    group->setObjectName(QStringLiteral("申请信息"));
    auto *grid = new QGridLayout(group);
    // Columns 1, 3 and 5 hold the edits and share spare width 3:2:2; columns 0, 2 and 4 hold the
    // labels.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 2);

    m_number = addEdit(QStringLiteral("编辑框受理编号"));
    QPushButton *findNumber = button(QStringLiteral("查询"), QStringLiteral("查询受理编号"), this);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(m_number, 1);
    numberRow->addWidget(findNumber);
    grid->addWidget(label(QStringLiteral("受理编号："), group), 0, 0);
    grid->addLayout(numberRow, 0, 1);
    m_item = addEdit(QStringLiteral("编辑框项目"));
    grid->addWidget(label(QStringLiteral("申请项目："), group), 0, 2);
    grid->addWidget(m_item, 0, 3, 1, 3);

    m_applicant = addEdit(QStringLiteral("编辑框申请人"));
    QPushButton *findApplicant = button(QStringLiteral("查询"), QStringLiteral("查询申请人"), this);
    auto *applicantRow = new QHBoxLayout;
    applicantRow->addWidget(m_applicant, 1);
    applicantRow->addWidget(findApplicant);
    grid->addWidget(label(QStringLiteral("单位名称："), group), 1, 0);
    grid->addLayout(applicantRow, 1, 1, 1, 3);

    m_address = addEdit(QStringLiteral("编辑框地址"));
    m_unitPostcode = addEdit(QStringLiteral("编辑框邮编单位"));
    grid->addWidget(label(QStringLiteral("地  址："), group), 2, 0);
    grid->addWidget(m_address, 2, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("邮编："), group), 2, 4);
    grid->addWidget(m_unitPostcode, 2, 5);

    m_legalPerson = addEdit(QStringLiteral("编辑框法定人"));
    m_position = addEdit(QStringLiteral("编辑框职务"));
    m_legalContact = addEdit(QStringLiteral("编辑框法联"));
    grid->addWidget(label(QStringLiteral("法定代表人(负责人或业主)："), group), 3, 0);
    grid->addWidget(m_legalPerson, 3, 1);
    grid->addWidget(label(QStringLiteral("职务："), group), 3, 2);
    grid->addWidget(m_position, 3, 3);
    grid->addWidget(label(QStringLiteral("联系方式："), group), 3, 4);
    grid->addWidget(m_legalContact, 3, 5);

    m_legalId = addEdit(QStringLiteral("编辑框法ID"));
    m_personalPostcode = addEdit(QStringLiteral("编辑框邮编个人"));
    grid->addWidget(label(QStringLiteral("身份证号码："), group), 4, 0);
    grid->addWidget(m_legalId, 4, 1);
    grid->addWidget(label(QStringLiteral("邮政编码："), group), 4, 2);
    grid->addWidget(m_personalPostcode, 4, 3);

    m_home = addEdit(QStringLiteral("编辑框住址"));
    grid->addWidget(label(QStringLiteral("住址："), group), 5, 0);
    grid->addWidget(m_home, 5, 1, 1, 5);

    m_agent = addEdit(QStringLiteral("编辑框代理人"));
    m_agentContact = addEdit(QStringLiteral("编辑框代联"));
    grid->addWidget(label(QStringLiteral("委托代理人："), group), 6, 0);
    grid->addWidget(m_agent, 6, 1);
    grid->addWidget(label(QStringLiteral("联系方式："), group), 6, 2);
    grid->addWidget(m_agentContact, 6, 3);

    m_reception = new QButtonGroup(this);
    auto *modes = new QHBoxLayout;
    for (ReceptionMode mode : kModes) {
        auto *radio = new QRadioButton(receptionModeCaption(mode), group);
        radio->setObjectName(radio->text());
        m_reception->addButton(radio, static_cast<int>(mode));
        modes->addWidget(radio);
    }
    // Free text for a reception mode outside the list, after the radios and taking the rest of
    // that row.
    m_otherReception = addEdit(QStringLiteral("编辑框1"));
    modes->addWidget(m_otherReception, 1);
    grid->addWidget(label(QStringLiteral("接受方式："), group), 7, 0);
    grid->addLayout(modes, 7, 1, 1, 3);

    m_applicationDate = addDate(QStringLiteral("日期框申请"));
    m_acceptanceDate = addDate(QStringLiteral("日期框受理"));
    m_timeLimit = addDate(QStringLiteral("日期框时限"));
    grid->addWidget(label(QStringLiteral("申请日期："), group), 8, 0);
    grid->addWidget(m_applicationDate, 8, 1, Qt::AlignLeft);
    grid->addWidget(label(QStringLiteral("受理日期："), group), 8, 2);
    grid->addWidget(m_acceptanceDate, 8, 3, Qt::AlignLeft);
    grid->addWidget(label(QStringLiteral("许可时限："), group), 8, 4);
    grid->addWidget(m_timeLimit, 8, 5, Qt::AlignLeft);

    // Loads the number exactly as typed; an unknown number leaves the form as it was.
    connect(findNumber, &QPushButton::clicked, this, [this] { loadAcceptanceByNumber(m_number->text()); });
    connect(findApplicant, &QPushButton::clicked, this, &AcceptanceWindow::queryApplicants);
    // Only the acceptance date drives the time limit; changing the application date does not. The
    // guard skips recomputation while the constructor or showForm fill the controls, so a loaded
    // record keeps its stored time limit.
    connect(m_acceptanceDate, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        if (!m_filling)
            updateTimeLimit();
    });
    return group;
}

QWidget *AcceptanceWindow::buildMaterialsGroup()
{
    auto *group = new QGroupBox(QStringLiteral("接收材料明细"), this);
    group->setObjectName(QStringLiteral("接收材料明细"));
    auto *grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    const QStringList &captions = materials::captions();
    constexpr int kRows = 8;
    // Items 1 to kItems - 1 are placed column-major in rows of kRows: item 1 at (0,0), item 8 at
    // (7,0), item 9 at (0,1). The last item stays out of the grid and is placed on row kRows,
    // across two columns, beside the free-text box for other materials.
    for (int item = 1; item <= materials::kItems; ++item) {
        auto *box = new QCheckBox(captions.at(item - 1), group);
        box->setObjectName(QStringLiteral("材料%1").arg(item));
        // Every box is appended in item order, whether or not it is gridded; form(), showForm()
        // and the constructor all index m_materials by item - 1.
        m_materials << box;
        if (item < materials::kItems)
            grid->addWidget(box, (item - 1) % kRows, (item - 1) / kRows);
    }
    m_otherMaterials = new QPlainTextEdit(group);
    m_otherMaterials->setObjectName(QStringLiteral("编辑框材料"));
    m_otherMaterials->setFixedHeight(48);
    auto *other = new QHBoxLayout;
    other->addWidget(m_materials.last(), 0, Qt::AlignTop);
    other->addWidget(m_otherMaterials, 1);
    grid->addLayout(other, kRows, 0, 1, 2);
    return group;
}

QWidget *AcceptanceWindow::buildNumbersGroup()
{
    auto *group = new QGroupBox(QStringLiteral("文书编号"), this);
    group->setObjectName(QStringLiteral("文书编号"));
    auto *grid = new QGridLayout(group);
    m_materialsPrefix = addEdit(QStringLiteral("编辑框材料编号"));
    m_materialsSequence = new CounterBox(QStringLiteral("编辑框材料号"), this);
    m_decisionPrefix = addEdit(QStringLiteral("编辑框决定编号"));
    m_decisionSequence = new CounterBox(QStringLiteral("编辑框决定号"), this);
    // Lays out one counter row as caption, prefix edit, 第, sequence box, 号; the single 保存 button
    // spans both rows.
    const auto row = [&](int r, const QString &caption, QLineEdit *prefix, CounterBox *sequence) {
        grid->addWidget(label(caption, group), r, 0);
        grid->addWidget(prefix, r, 1);
        grid->addWidget(new QLabel(QStringLiteral("第"), group), r, 2);
        grid->addWidget(sequence, r, 3);
        grid->addWidget(new QLabel(QStringLiteral("号"), group), r, 4);
    };
    row(0, QStringLiteral("材料接收单   字"), m_materialsPrefix, m_materialsSequence);
    row(1, QStringLiteral("受理决定     字"), m_decisionPrefix, m_decisionSequence);
    QPushButton *save = button(QStringLiteral("保存"), QStringLiteral("保存"), this);
    grid->addWidget(save, 0, 5, 2, 1);
    m_materialsPrefix->setMinimumWidth(90);
    m_decisionPrefix->setMinimumWidth(90);
    connect(save, &QPushButton::clicked, this, &AcceptanceWindow::saveCounters);
    // The number box follows the decision counter only through its stepped signal; editing the
    // decision prefix or touching the materials counter does not refresh it.
    connect(m_decisionSequence, &CounterBox::stepped, this, &AcceptanceWindow::rebuildNumberBox);
    return group;
}

void AcceptanceWindow::readCounters()
{
    const Ini &settings = m_context.settings;
    m_materialsPrefix->setText(settings.read(kSection, kMaterialsPrefixKey));
    m_materialsSequence->setText(settings.read(kSection, kMaterialsSequenceKey));
    m_decisionPrefix->setText(settings.read(kSection, kDecisionPrefixKey));
    m_decisionSequence->setText(settings.read(kSection, kDecisionSequenceKey));
}

void AcceptanceWindow::saveCounters()
{
    const std::pair<const QString &, QString> keys[] = {{kMaterialsPrefixKey, m_materialsPrefix->text()},
                                                        {kMaterialsSequenceKey, m_materialsSequence->text()},
                                                        {kDecisionPrefixKey, m_decisionPrefix->text()},
                                                        {kDecisionSequenceKey, m_decisionSequence->text()}};
    // Writes the keys in order and stops at the first failed write, so a failure can leave earlier
    // keys stored and later ones as they were. saveAcceptance does not call this; counters reach
    // the settings only through this button.
    for (const auto &[key, value] : keys) {
        if (!writeSetting(m_context, kSection, key, value, this))
            return;
    }
}

void AcceptanceWindow::rebuildNumberBox()
{
    // Overwrites whatever number was typed or loaded into 受理编号 with documentNumber of the decision
    // prefix and sequence.
    m_number->setText(documentNumber(m_decisionPrefix->text(), m_decisionSequence->text()));
}

void AcceptanceWindow::setReceptionMode(ReceptionMode mode)
{
    if (mode == ReceptionMode::None) {
        // An exclusive group keeps one button checked; only a non-exclusive one lets the last go.
        m_reception->setExclusive(false);
        for (QAbstractButton *radio : m_reception->buttons())
            radio->setChecked(false);
        m_reception->setExclusive(true);
        return;
    }
    // Any mode other than None must be one listed in kModes, since button() finds only the ids
    // registered from that array.
    m_reception->button(static_cast<int>(mode))->setChecked(true);
}

ReceptionMode AcceptanceWindow::receptionMode() const
{
    const int id = m_reception->checkedId();
    // checkedId is -1 when no button is checked, which maps back to None.
    return id < 0 ? ReceptionMode::None : static_cast<ReceptionMode>(id);
}

AcceptanceForm AcceptanceWindow::form() const
{
    AcceptanceForm f;
    // Copies every control into the form; the time limit is taken as shown, including a hand edit,
    // and material flags go through Selection by 1-based item number.
    f.numberBox = m_number->text();
    f.item = m_item->text();
    f.applicant = m_applicant->text();
    f.address = m_address->text();
    f.unitPostcode = m_unitPostcode->text();
    f.legalPerson = m_legalPerson->text();
    f.legalPersonPosition = m_position->text();
    f.legalPersonContact = m_legalContact->text();
    f.legalPersonPostcode = m_personalPostcode->text();
    f.legalPersonId = m_legalId->text();
    f.legalPersonAddress = m_home->text();
    f.agent = m_agent->text();
    f.agentContact = m_agentContact->text();
    f.receptionMode = receptionMode();
    f.otherReception = m_otherReception->text();
    f.applicationDate = m_applicationDate->date();
    f.timeLimit = m_timeLimit->date();
    f.acceptanceDate = m_acceptanceDate->date();
    for (int item = 1; item <= materials::kItems; ++item)
        f.materials.setChecked(item, m_materials.at(item - 1)->isChecked());
    f.materials.otherText = m_otherMaterials->toPlainText();
    f.materialsPrefix = m_materialsPrefix->text();
    f.materialsSequence = m_materialsSequence->text();
    f.decisionPrefix = m_decisionPrefix->text();
    f.decisionSequence = m_decisionSequence->text();
    return f;
}

void AcceptanceWindow::showForm(const AcceptanceForm &f)
{
    // m_filling stays raised for the whole fill, so setting the acceptance date below does not
    // recompute the limit, and the stored time limit set right after it is what remains.
    m_filling = true;
    m_number->setText(f.numberBox);
    m_item->setText(f.item);
    m_applicant->setText(f.applicant);
    m_address->setText(f.address);
    m_unitPostcode->setText(f.unitPostcode);
    m_legalPerson->setText(f.legalPerson);
    m_position->setText(f.legalPersonPosition);
    m_legalContact->setText(f.legalPersonContact);
    m_personalPostcode->setText(f.legalPersonPostcode);
    m_legalId->setText(f.legalPersonId);
    m_home->setText(f.legalPersonAddress);
    m_agent->setText(f.agent);
    m_agentContact->setText(f.agentContact);
    setReceptionMode(f.receptionMode);
    m_otherReception->setText(f.otherReception);
    m_applicationDate->setDate(f.applicationDate);
    m_acceptanceDate->setDate(f.acceptanceDate);
    m_timeLimit->setDate(f.timeLimit);
    for (int item = 1; item <= materials::kItems; ++item)
        m_materials.at(item - 1)->setChecked(f.materials.isChecked(item));
    m_otherMaterials->setPlainText(f.materials.otherText);
    m_materialsPrefix->setText(f.materialsPrefix);
    m_materialsSequence->setText(f.materialsSequence);
    m_decisionPrefix->setText(f.decisionPrefix);
    m_decisionSequence->setText(f.decisionSequence);
    m_filling = false;
}

void AcceptanceWindow::loadAcceptanceByNumber(const QString &number)
{
    const std::optional<AcceptanceRecord> record = loadAcceptance(m_context.database, number);
    // A number with no record only informs the clerk; the form and m_loaded stay untouched, so a
    // later save still compares against the record loaded before.
    if (!record) {
        m_context.prompter.inform(QStringLiteral("对不起，没有这个编号的记录"), Prompter::tipTitle(), this);
        return;
    }
    // m_loaded is replaced before the form is filled, making this record the base for the next
    // save's change check.
    m_loaded = record;
    showForm(formFromRecord(*record));
}

void AcceptanceWindow::queryApplicants()
{
    const QString text = m_applicant->text();
    // A name that is empty or only spaces is ignored without a message; the query itself receives
    // the text with its spaces.
    if (QString(text).remove(QLatin1Char(' ')).isEmpty())
        return;
    QString refusal;
    // A non-empty refusal from the query takes precedence over any entries and is shown as a
    // warning.
    QList<ApplicantEntry> entries = ::queryApplicants(m_context.database, text, &refusal);
    if (!refusal.isEmpty()) {
        m_context.prompter.inform(refusal, Prompter::tipTitle(), this, Prompter::Icon::Warning);
        return;
    }
    if (entries.isEmpty()) {
        m_context.prompter.inform(QStringLiteral("对不起，没有你所要查询的结果！"), Prompter::tipTitle(), this);
        return;
    }
    // The list takes the entries by move; a rejected list or an empty chosen number loads nothing.
    ApplicantListWindow list(std::move(entries), m_context.prompter, this);
    if (m_context.prompter.runDialog(list) == QDialog::Accepted && !list.chosenNumber().isEmpty())
        loadAcceptanceByNumber(list.chosenNumber());
}

bool AcceptanceWindow::identityNumberAccepted()
{
    const QString typed = m_legalId->text();
    const QString question = identityQuestion(checkIdentityNumber(typed));
    // An empty question means the number passed its check. A failing number is asked about once:
    // if the clerk keeps it, m_confirmedId remembers it and later saves or documents with the same
    // text go ahead silently, while any change to the text asks again.
    if (question.isEmpty() || typed == m_confirmedId)
        return true;
    if (!m_context.prompter.ask(question, Prompter::tipTitle(), this)) {
        // On a refusal the ID box gets focus with its text selected, ready to be retyped.
        m_legalId->setFocus();
        m_legalId->selectAll();
        return false;
    }
    m_confirmedId = typed;
    return true;
}

void AcceptanceWindow::saveAcceptance()
{
    if (!identityNumberAccepted())
        return;
    const AcceptanceRecord record = recordFromForm(form());
    AcceptanceWrite write = AcceptanceWrite::Insert;
    // An existing number turns the save into an update, but only after the clerk confirms;
    // declining saves nothing.
    if (acceptanceExists(m_context.database, record.number)) {
        if (!m_context.prompter.ask(QStringLiteral("编号重复，以前数据即将被更新...，请选择："), Prompter::tipTitle(),
                                    this))
            return;
        write = AcceptanceWrite::Update;
    }
    // The loaded record, when there is one, goes with the write so it can be compared; a record
    // never loaded in this window passes null instead.
    const StoreResult saved = ::saveAcceptance(m_context.database, record, write, changeAuthor(m_context),
                                               m_loaded ? &*m_loaded : nullptr);
    // StoreResult tests true on success. After a fresh insert m_loaded stays empty, so saving the
    // same number again finds it existing, asks to update, and passes no loaded record.
    if (saved) {
        // A record that was loaded here is now what this window wrote; the next save compares with that.
        if (m_loaded)
            m_loaded = loadAcceptance(m_context.database, record.number);
        m_context.prompter.inform(QStringLiteral("受理信息保存成功"), Prompter::tipTitle(), this);
        return;
    }
    // A conflict with the loaded record is recognised by comparing message texts and shown as is;
    // any other failure gets the generic message with the database's reason appended.
    if (saved.message == acceptanceChangedText()) {
        m_context.prompter.inform(saved.message, Prompter::tipTitle(), this, Prompter::Icon::Warning);
        return;
    }
    m_context.prompter.inform(withSaveFailureReason(QStringLiteral("受理信息保存失败，请检查"), m_context.database),
                              Prompter::tipTitle(), this, Prompter::Icon::Warning);
}

void AcceptanceWindow::produceMaterialsReceipt()
{
    // The receipt values are built first; when they are absent the identity number is reported as
    // unusable, with no chance to keep it, before the confirmable identity check runs.
    const std::optional<QStringList> values = acceptanceDocuments::materialsReceiptValues(form());
    if (!values) {
        m_context.prompter.inform(acceptanceDocuments::kBadIdentityNumber, Prompter::defaultTitle(), this,
                                  Prompter::Icon::None);
        return;
    }
    if (!identityNumberAccepted())
        return;
    // Values come from form(), so unsaved edits appear in the printed receipt.
    produceTemplateDocument(procedureDocumentContext(m_context), acceptanceDocuments::kReceiptTemplate, *values, this);
}

void AcceptanceWindow::produceAcceptanceDecision()
{
    if (!identityNumberAccepted())
        return;
    // Unlike the receipt, the decision values are always produced; only the confirmable identity
    // check can stop this document.
    produceTemplateDocument(procedureDocumentContext(m_context), acceptanceDocuments::kDecisionTemplate,
                            acceptanceDocuments::acceptanceDecisionValues(form()), this);
}

void openAcceptance(AppContext &context, QWidget *parent)
{
    // The window lives on the stack while runDialog blocks until it closes; the result is not
    // used.
    AcceptanceWindow window(context, parent);
    context.prompter.runDialog(window);
}
