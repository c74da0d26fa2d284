#include "lifecycle/LicenceSaves.h"

#include <functional>

#include "context/AppContext.h"
#include "lifecycle/EditorDates.h"
#include "lifecycle/LicenceChecks.h"
#include "lifecycle/LicenceNumber.h"
#include "platform/Prompter.h"
#include "store/LicenceStore.h"
#include "store/SaveFailure.h"
#include "store/Transaction.h"

namespace {

const QString kFailed = QStringLiteral("不小心就失败了");

// The columns each save writes; the row is the one with the licence's number.
const QList<LicenceColumn> kRenewalColumns
        = {LicenceColumn::IssueDate, LicenceColumn::IssueKind, LicenceColumn::StartDate, LicenceColumn::EndDate,
           LicenceColumn::AcceptanceNumber};

// "…000057号" as the log names it before "许可证": the numbers end in 号 already, an unusual one gets it.
QString numbered(const QString &licenceNumber)
{
    return licenceNumber.endsWith(QStringLiteral("号")) ? licenceNumber : licenceNumber + QStringLiteral("号");
}

QList<LicenceColumn> allBut(LicenceColumn left)
{
    QList<LicenceColumn> columns = licenceColumns();
    columns.removeAll(left);
    return columns;
}

class Save
{
public:
    Save(AppContext &context, LicenceRecord &licence, const LicenceRecord &loaded, const RegisterRefresh &refresh,
         QWidget *parent)
        : m_context(context)
        , m_l(licence)
        , m_loaded(loaded)
        , m_refresh(refresh)
        , m_parent(parent)
    {}

    bool issue();
    bool modify();
    bool renew();
    bool change();
    bool cancel(const QDate &cancellationDate);

    void tell(const QString &text, const QString &title = Prompter::tipTitle())
    {
        m_context.prompter.inform(text, title, m_parent);
    }
    // A failure message with the reason the store gave: data that cannot be written, or the engine's reason.
    QString failed(const QString &message) const { return withSaveFailureReason(message, m_context.database); }

private:
    bool datesPass();
    bool licenceExists();
    // Inside the save's transaction: whether the stored licence is still the one the editor loaded.
    StoreResult stillAsLoaded();
    // The outcome of a write: the conflict's own message, or the failure with the engine's reason.
    void tellFailure(const QString &message, const QString &title = Prompter::tipTitle())
    {
        tell(m_conflict ? changedElsewhereText() : failed(message), m_conflict ? Prompter::tipTitle() : title);
    }
    bool archiveThen(ArchiveTable archive, const QString &archiveFailed, const QString &archiveFailedTitle,
                     const QString &behaviour, const std::function<StoreResult()> &change);
    void refreshRegister()
    {
        if (m_refresh.refresh)
            m_refresh.refresh();
    }

    AppContext &m_context;
    LicenceRecord &m_l;
    const LicenceRecord &m_loaded;
    const RegisterRefresh &m_refresh;
    QWidget *m_parent;
    bool m_conflict = false;
};

StoreResult Save::stillAsLoaded()
{
    const std::optional<LicenceRecord> stored = storedLicence(m_context.database, m_loaded.licenceNumber);
    if (stored && *stored == m_loaded)
        return StoreResult::success();
    m_conflict = true;
    return StoreResult::failure(changedElsewhereText());
}

bool Save::datesPass()
{
    switch (checkDates(m_l.issueDate.date(), m_l.startDate.date(), m_l.endDate.date(), m_context.state.validityYears)) {
    case DateCheck::Passed:
        return true;
    case DateCheck::IssueDiffersFromStart:
        tell(QStringLiteral("发证日期与生效日期不一致"));
        return false;
    case DateCheck::StartAfterEnd:
        tell(QStringLiteral("对不起，时间设置错了，请更改"));
        return false;
    case DateCheck::TermDiffers:
        return m_context.prompter.ask(QStringLiteral("许可证有效期与设定的不一致，确认保存吗？"), Prompter::tipTitle(),
                                      m_parent);
    }
    return false;
}

// An update addressed to a number that no licence has would change nothing; say so instead of reporting success.
bool Save::licenceExists()
{
    const bool found = licenceNumberExists(m_context.database, m_l.licenceNumber);
    if (!found)
        tell(QStringLiteral("没有许可证号为“%1”的许可证，请核实许可证编号").arg(m_l.licenceNumber));
    return found;
}

bool Save::issue()
{
    if (!datesPass())
        return false;
    const QString proposal = m_context.state.licenceNumberParts.joined();
    bool renumbered = false;
    if (!issueLicence(m_context, m_l, m_l.licenceNumber == proposal, &renumbered)) {
        tell(failed(kFailed));
        return false;
    }
    advanceStoredSerial(m_context, m_parent);
    if (renumbered)
        tell(QStringLiteral("许可证号%1已被其他工作站使用，本证已改用%2保存。").arg(proposal, m_l.licenceNumber));
    tell(QStringLiteral("保存成功"));
    refreshRegister();
    m_context.state.editorMode = EditorMode::Modify;
    return true;
}

bool Save::modify()
{
    if (!datesPass() || !licenceExists())
        return false;
    if (!writeWithLog(
                m_context, QStringLiteral("修改并保存了") + m_l.licenceNumber + QStringLiteral("许可证"),
                [this] {
                    const StoreResult same = stillAsLoaded();
                    return same ? updateLicenceWithDetails(m_context.database, changeAuthor(m_context), m_l,
                                                           licenceColumns())
                                : same;
                },
                Transaction::Lock::Exclusive)) {
        tellFailure(kFailed);
        return false;
    }
    tell(QStringLiteral("保存成功"));
    refreshRegister();
    return true;
}

// The archive copy, the change and the log row succeed together or not at all, so a failed change leaves no
// archive row for an operation that did not happen.
bool Save::archiveThen(ArchiveTable archive, const QString &archiveFailed, const QString &archiveFailedTitle,
                       const QString &behaviour, const std::function<StoreResult()> &change)
{
    bool archived = true;
    const StoreResult saved = writeWithLog(
            m_context, behaviour,
            [&] {
                if (const StoreResult same = stillAsLoaded(); !same)
                    return same;
                const StoreResult copied = copyToArchive(m_context.database, archive, m_l.licenceNumber);
                archived = copied.ok;
                return copied ? change() : copied;
            },
            Transaction::Lock::Exclusive);
    if (saved)
        return true;
    if (archived)
        tellFailure(kFailed);
    else
        tellFailure(archiveFailed, archiveFailedTitle);
    return false;
}

bool Save::renew()
{
    if (!datesPass() || !licenceExists())
        return false;
    if (!archiveThen(
                ArchiveTable::Renewal, QStringLiteral("延续时数据保存失败"), Prompter::defaultTitle(),
                QStringLiteral("对") + numbered(m_l.licenceNumber) + QStringLiteral("许可证办理了延续操作"), [this] {
                    return updateLicenceWithDetails(m_context.database, changeAuthor(m_context), m_l, kRenewalColumns);
                }))
        return false;
    tell(QStringLiteral("延续数据保存成功"));
    refreshRegister();
    return true;
}

bool Save::change()
{
    if (!licenceExists())
        return false;
    if (!archiveThen(ArchiveTable::Change, QStringLiteral("数据变更前备份失败，请检查"), Prompter::tipTitle(),
                     QStringLiteral("变更并保存了") + m_l.licenceNumber + QStringLiteral("许可证"), [this] {
                         return updateLicenceWithDetails(m_context.database, changeAuthor(m_context), m_l,
                                                         allBut(LicenceColumn::LicenceNumber));
                     }))
        return false;
    tell(QStringLiteral("保存成功"));
    refreshRegister();
    return true;
}

bool Save::cancel(const QDate &cancellationDate)
{
    if (!licenceExists())
        return false;
    if (!m_context.prompter.ask(QStringLiteral("该单位即将被注销，请确认！"), QStringLiteral("重要提示"), m_parent))
        return false;
    // Committed before success is reported, so "注销成功" is never shown for a cancellation that was lost.
    if (!archiveThen(ArchiveTable::Cancellation, QStringLiteral("注销数据数据失败"), Prompter::tipTitle(),
                     QStringLiteral("对") + numbered(m_l.licenceNumber) + QStringLiteral("许可证办理了注销操作"), [&] {
                         return markCancelledWithDetails(m_context.database, changeAuthor(m_context), m_l.licenceNumber,
                                                         cancellationDate);
                     }))
        return false;
    tell(QStringLiteral("该用户数据注销成功"));
    m_context.state.registerView = RegisterView::Query;
    if (m_refresh.clearGrid)
        m_refresh.clearGrid();
    refreshRegister();
    return true;
}

} // namespace

QString changedElsewhereText()
{
    return QStringLiteral("这条许可证已被其他工作站修改，请刷新后再操作。");
}

StoreResult issueLicence(AppContext &context, LicenceRecord &licence, bool numberProposed, bool *renumbered)
{
    if (renumbered)
        *renumbered = false;
    // Under the lock no other workstation issues a number, so a proposal made inside it stays free until the commit.
    Transaction transaction(context.database, Transaction::Lock::Exclusive);
    if (!transaction.begun())
        return transaction.begun();
    QString number = licence.licenceNumber;
    if (numberProposed && licenceNumberExists(context.database, number)) {
        // The serials before the proposal were all issued when it was made, and numbers are issued only under
        // this lock: the first free serial after it is the one the counting rule gives now, found by the index
        // instead of counting the register again.
        LicenceNumberParts parts = context.state.licenceNumberParts;
        qint64 serial = parts.codeAndSerial.right(6).toLongLong();
        do {
            parts.codeAndSerial = context.state.regionCode + paddedSerial(QString::number(++serial));
        } while (licenceNumberExists(context.database, parts.joined()));
        context.state.licenceNumberParts = parts;
        number = parts.joined();
    }
    LicenceRecord issued = licence;
    issued.licenceNumber = number;
    if (const StoreResult inserted = insertLicence(context.database, issued); !inserted)
        return inserted;
    if (!writeLog(context, QStringLiteral("登记并保存了") + number + QStringLiteral("许可证")))
        return StoreResult::failure(context.database.lastError());
    const StoreResult saved = transaction.commit();
    if (saved && number != licence.licenceNumber) {
        licence.licenceNumber = number;
        if (renumbered)
            *renumbered = true;
    }
    return saved;
}

bool saveLicence(AppContext &context, LicenceRecord &licence, const LicenceRecord &loaded, const QString &areaText,
                 const QDate &cancellationDate, const RegisterRefresh &refresh, QWidget *parent)
{
    Save save(context, licence, loaded, refresh, parent);
    const EditorMode mode = context.state.editorMode;
    const QString refused = frontChecks(context.database, licence, areaText, mode);
    if (!refused.isEmpty()) {
        save.tell(refused);
        return false;
    }
    switch (mode) {
    case EditorMode::Modify:
        return save.modify();
    case EditorMode::New:
        return save.issue();
    case EditorMode::Change:
        return save.change();
    case EditorMode::Renew:
        return save.renew();
    case EditorMode::Cancel:
        return save.cancel(cancellationDate);
    case EditorMode::Reissue:
    case EditorMode::Reprint:
        break;
    }
    return false;
}
