#include "lifecycle/LicenceSaves.h"

#include "app/AppContext.h"
#include "lifecycle/EditorDates.h"
#include "lifecycle/LicenceFields.h"
#include "lifecycle/LicenceNumber.h"
#include "platform/Prompter.h"
#include "register/RegisterController.h"
#include "store/OperationLog.h"
#include "store/SaveFailure.h"
#include "store/Schema.h"

namespace {

const QString kFailed = QStringLiteral("不小心就失败了");

class Save
{
public:
    Save(AppContext &context, RegisterController &register_, const LicenceFields &fields, QWidget *parent)
        : m_context(context)
        , m_register(register_)
        , m_f(fields)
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
    QString archiveCopy(const QString &table) const;
    bool archiveAndUpdate(const QString &archiveTable, const QString &archiveFailed, const QString &update,
                          const QVariantList &values);
    QVariant area() const { return areaValue(m_f.area).value_or(QVariant()); }

    AppContext &m_context;
    RegisterController &m_register;
    const LicenceFields &m_f;
    QWidget *m_parent;
};

bool Save::datesPass()
{
    switch (checkDates(m_f.issueDate, m_f.startDate, m_f.endDate, m_context.state.validityYears)) {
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
    const bool found = rowExists(m_context, QStringLiteral("select 许可证号 from 发证数据 where 许可证号=?"),
                                 m_f.licenceNumber);
    if (!found)
        tell(QStringLiteral("没有许可证号为“%1”的许可证，请核实许可证编号").arg(m_f.licenceNumber));
    return found;
}

QString Save::archiveCopy(const QString &table) const
{
    return QStringLiteral("insert into %1 select %2 from 发证数据 where 许可证号=?")
            .arg(table, licenceColumns().join(QLatin1Char(',')));
}

bool Save::issue()
{
    const QString sql = QStringLiteral("insert into 发证数据(%1) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                                .arg(licenceColumns().join(QLatin1Char(',')));
    const QVariantList values
            = {m_f.unitName,  m_f.licenceNumber, m_f.legalPerson, m_f.address,   m_f.category,
               m_f.scopeNote, m_f.telephone,     m_f.issueDate,   m_f.issueKind, m_f.startDate,
               m_f.endDate,   m_f.region,        m_f.nature,      area(),        m_f.acceptanceNumber};
    if (!datesPass())
        return false;
    if (m_context.database.executeStatement(sql, values) != 1) {
        tell(failed(kFailed));
        return false;
    }
    advanceStoredSerial(m_context, m_parent);
    tell(QStringLiteral("保存成功"));
    m_register.refreshRegister();
    writeLog(m_context, QStringLiteral("登记并保存了") + m_f.licenceNumber + QStringLiteral("许可证"));
    m_context.state.editorMode = QStringLiteral("修改");
    return true;
}

bool Save::modify()
{
    const QString sql = QStringLiteral("update 发证数据 set 单位名称=?,许可证号=?,法定人=?,单位地址=?,许可类别=?,"
                                       "范围备注=?,联系电话=?,发证日期=?,发证备注=?,起始时间=?,终止时间=?,所属区域=?,"
                                       "单位性质=?,营业面积=?,受理编号=? where 许可证号=?");
    const QVariantList values
            = {m_f.unitName,     m_f.licenceNumber, m_f.legalPerson, m_f.address,   m_f.category,
               m_f.scopeNote,    m_f.telephone,     m_f.issueDate,   m_f.issueKind, m_f.startDate,
               m_f.endDate,      m_f.region,        m_f.nature,      area(),        m_f.acceptanceNumber,
               m_f.licenceNumber};
    if (!datesPass() || !licenceExists())
        return false;
    if (m_context.database.executeStatement(sql, values) != 1) {
        tell(failed(kFailed));
        return false;
    }
    tell(QStringLiteral("保存成功"));
    m_register.refreshRegister();
    writeLog(m_context, QStringLiteral("修改并保存了") + m_f.licenceNumber + QStringLiteral("许可证"));
    return true;
}

// The archive copy and the update succeed together or not at all, so a failed update leaves no archive row for
// an operation that did not happen.
bool Save::archiveAndUpdate(const QString &archiveTable, const QString &archiveFailed, const QString &update,
                            const QVariantList &values)
{
    LicenceDatabase &db = m_context.database;
    if (!db.beginTransaction()) {
        tell(failed(kFailed));
        return false;
    }
    if (db.executeStatement(archiveCopy(archiveTable), {m_f.licenceNumber}) != 1) {
        db.rollbackTransaction();
        tell(failed(archiveFailed),
             archiveTable == QStringLiteral("延续备份") ? Prompter::defaultTitle() : Prompter::tipTitle());
        return false;
    }
    if (db.executeStatement(update, values) != 1 || !db.commitTransaction()) {
        db.rollbackTransaction();
        tell(failed(kFailed));
        return false;
    }
    return true;
}

bool Save::renew()
{
    const QString update = QStringLiteral(
            "update 发证数据 set 发证日期=?,发证备注=?,起始时间=?,终止时间=?,受理编号=? where 许可证号=?");
    const QVariantList values
            = {m_f.issueDate, m_f.issueKind, m_f.startDate, m_f.endDate, m_f.acceptanceNumber, m_f.licenceNumber};
    if (!datesPass() || !licenceExists())
        return false;
    if (!archiveAndUpdate(QStringLiteral("延续备份"), QStringLiteral("延续时数据保存失败"), update, values))
        return false;
    tell(QStringLiteral("延续数据保存成功"));
    m_register.refreshRegister();
    writeLog(m_context, QStringLiteral("对") + m_f.licenceNumber + QStringLiteral("号许可证办理了延续操作"));
    return true;
}

bool Save::change()
{
    const QString update = QStringLiteral("update 发证数据 set 单位名称=?,法定人=?,单位地址=?,许可类别=?,范围备注=?,"
                                          "联系电话=?,发证日期=?,发证备注=?,起始时间=?,终止时间=?,所属区域=?,"
                                          "单位性质=?,营业面积=?,受理编号=? where 许可证号=?");
    const QVariantList values
            = {m_f.unitName,  m_f.legalPerson, m_f.address,   m_f.category,         m_f.scopeNote,
               m_f.telephone, m_f.issueDate,   m_f.issueKind, m_f.startDate,        m_f.endDate,
               m_f.region,    m_f.nature,      area(),        m_f.acceptanceNumber, m_f.licenceNumber};
    if (!licenceExists())
        return false;
    if (!archiveAndUpdate(QStringLiteral("变更备份"), QStringLiteral("数据变更前备份失败，请检查"), update, values))
        return false;
    tell(QStringLiteral("保存成功"));
    m_register.refreshRegister();
    writeLog(m_context, QStringLiteral("变更并保存了") + m_f.licenceNumber + QStringLiteral("许可证"));
    return true;
}

bool Save::cancel(const QDate &cancellationDate)
{
    const QString update = QStringLiteral("update 发证数据 set 发证备注='注销',发证日期=? where 许可证号=?");
    if (!licenceExists())
        return false;
    if (!m_context.prompter.ask(QStringLiteral("该单位即将被注销，请确认！"), QStringLiteral("重要提示"), m_parent))
        return false;
    LicenceDatabase &db = m_context.database;
    if (!db.beginTransaction()) {
        tell(failed(kFailed));
        return false;
    }
    if (db.executeStatement(archiveCopy(QStringLiteral("注销存档")), {m_f.licenceNumber}) != 1) {
        db.rollbackTransaction();
        tell(failed(QStringLiteral("注销数据数据失败")));
        return false;
    }
    if (db.executeStatement(update, {cancellationDate, m_f.licenceNumber}) != 1) {
        db.rollbackTransaction();
        tell(failed(kFailed));
        return false;
    }
    // Committed before success is reported, so "注销成功" is never shown for a cancellation that was lost.
    if (!db.commitTransaction()) {
        db.rollbackTransaction();
        tell(failed(kFailed));
        return false;
    }
    tell(QStringLiteral("该用户数据注销成功"));
    m_context.state.registerView = QStringLiteral("查询");
    m_register.clearGrid();
    m_register.refreshRegister();
    writeLog(m_context, QStringLiteral("对") + m_f.licenceNumber + QStringLiteral("号许可证办理了注销操作"));
    return true;
}

} // namespace

bool saveLicence(AppContext &context, RegisterController &register_, const LicenceFields &fields,
                 const QDate &cancellationDate, QWidget *parent)
{
    Save save(context, register_, fields, parent);
    const QString mode = context.state.editorMode;
    const QString refused = frontChecks(context, fields, mode);
    if (!refused.isEmpty()) {
        save.tell(refused);
        return false;
    }
    if (mode == QStringLiteral("修改"))
        return save.modify();
    if (mode == QStringLiteral("新发"))
        return save.issue();
    if (mode == QStringLiteral("变更"))
        return save.change();
    if (mode == QStringLiteral("延续"))
        return save.renew();
    if (mode == QStringLiteral("注销"))
        return save.cancel(cancellationDate);
    return false;
}
