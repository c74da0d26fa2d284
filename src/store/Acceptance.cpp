/*
 * Stores and reads the acceptance records of 受理信息. kColumns and AcceptanceRecord::values share one
 * column order, so insert and update statements bind by position, while recordOf reads a row back
 * by column name. saveAcceptance forces the open flag and builds an insert or an update. For an
 * update it reloads the stored row inside the transaction, compares it with the caller's loaded
 * copy when one is given, and writes the changed columns through writeAcceptanceChanges. The
 * lookups step through a Recordset; finishAcceptance sets the flag, and its WithDetails form first
 * loads the record so it can record the flag's change.
 */
#include "store/Acceptance.h"

#include "store/Recordset.h"
#include "store/Texts.h"
#include "store/Transaction.h"

namespace {

// This order must match AcceptanceRecord::values(), because the statements bind values by
// position.
const QStringList kColumns
        = {QStringLiteral("受理编号"),     QStringLiteral("申请项目"),   QStringLiteral("申请人"),
           QStringLiteral("地址"),         QStringLiteral("单位邮编"),   QStringLiteral("法定人"),
           QStringLiteral("法定人职务"),   QStringLiteral("法定人联系"), QStringLiteral("法定人邮编"),
           QStringLiteral("法定人身份证"), QStringLiteral("法定人住址"), QStringLiteral("委托代理人"),
           QStringLiteral("委托人联系"),   QStringLiteral("接受方式"),   QStringLiteral("申请日期"),
           QStringLiteral("受理时限"),     QStringLiteral("受理日期"),   QStringLiteral("材料编号"),
           QStringLiteral("材料项目号"),   QStringLiteral("办结标志")};

const QString kOpen = QStringLiteral("未办结");

AcceptanceRecord recordOf(Recordset &rs)
{
    const auto text = [&rs](const char *column) {
        return rs.readText(QString::fromUtf8(column));
    };
    const auto date = [&rs](const char *column) {
        // Dates are read as date-times and only their date part is kept.
        return rs.readDateTime(QString::fromUtf8(column)).date();
    };
    return {text("受理编号"),   text("申请项目"),   text("申请人"),     text("地址"),       text("单位邮编"),
            text("法定人"),     text("法定人职务"), text("法定人联系"), text("法定人邮编"), text("法定人身份证"),
            text("法定人住址"), text("委托代理人"), text("委托人联系"), text("接受方式"),   date("申请日期"),
            date("受理时限"),   date("受理日期"),   text("材料编号"),   text("材料项目号"), text("办结标志")};
}

} // namespace

const QStringList &acceptanceColumns()
{
    return kColumns;
}

QVariantList AcceptanceRecord::values() const
{
    return {number,
            item,
            applicant,
            address,
            unitPostcode,
            legalPerson,
            legalPersonPosition,
            legalPersonContact,
            legalPersonPostcode,
            legalPersonId,
            legalPersonAddress,
            agent,
            agentContact,
            receptionMode,
            applicationDate,
            timeLimit,
            acceptanceDate,
            materialsNumber,
            materials,
            finishedFlag};
}

bool acceptanceExists(LicenceDatabase &database, const QString &number)
{
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select 受理编号 from 受理信息 where 受理编号=?"), {number});
    // The check only asks whether any row came back.
    return !rs.atEnd();
}

std::optional<AcceptanceRecord> loadAcceptance(LicenceDatabase &database, const QString &number)
{
    std::optional<AcceptanceRecord> record;
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select * from 受理信息 where 受理编号=?"), {number});
    // If the number occurs more than once, the last row read wins.
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        record = recordOf(rs);
    return record;
}

QString acceptanceChangedText()
{
    return QStringLiteral("这条受理信息已被其他工作站修改，请刷新后再操作。");
}

StoreResult saveAcceptance(LicenceDatabase &database, const AcceptanceRecord &record, AcceptanceWrite write,
                           const ChangeAuthor &author, const AcceptanceRecord *loaded)
{
    QString sql;
    AcceptanceRecord open = record;
    // open is both what gets written and the "after" side of the change details, so re-saving a
    // finished record records its flag going back to 未办结.
    open.finishedFlag = kOpen;
    QVariantList values = open.values();
    switch (write) {
    case AcceptanceWrite::Insert:
        sql = QStringLiteral("insert into 受理信息(%1) values (%2)")
                      .arg(kColumns.join(QLatin1Char(',')),
                           QStringList(kColumns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        break;
    case AcceptanceWrite::Update:
        // Joining with "=?," plus the template's trailing "=?" gives "受理编号=?,…,办结标志=?"; the where
        // clause's placeholder is the twenty-first value, so the number is appended.
        sql = QStringLiteral("update 受理信息 set %1=? where 受理编号=?").arg(kColumns.join(QStringLiteral("=?,")));
        values << record.number;
        break;
    }
    // Comparison happens only for an update given a loaded copy of the same number; the exclusive
    // lock then keeps other writers out between the comparison and the write.
    const bool compare = write == AcceptanceWrite::Update && loaded && loaded->number == record.number;
    Transaction transaction(database, compare ? Transaction::Lock::Exclusive : Transaction::Lock::Deferred);
    if (!transaction.begun())
        return transaction.begun();
    std::optional<AcceptanceRecord> before;
    // before is loaded inside the transaction and serves both the comparison and the change rows.
    if (write == AcceptanceWrite::Update)
        before = loadAcceptance(database, record.number);
    // A difference in any of the twenty fields, or a record that has vanished, refuses the save.
    if (compare && before != std::optional<AcceptanceRecord>(*loaded))
        return StoreResult::failure(acceptanceChangedText());
    if (const StoreResult written = database.write(sql, values); !written)
        return written;
    // An insert, or an update whose number is not stored, has no before and so writes no change
    // rows.
    if (before) {
        if (const StoreResult detailed
            = writeAcceptanceChanges(database, author, record.number, acceptanceChanges(*before, open));
            !detailed)
            return detailed;
    }
    // Success depends on the commit alone; every earlier return leaves the transaction
    // uncommitted.
    return transaction.commit();
}

QList<ApplicantEntry> queryApplicants(LicenceDatabase &database, const QString &text, QString *refusal)
{
    QList<ApplicantEntry> entries;
    const QString pattern = likeContains(text);
    // A pattern too long for the engine returns an empty list, with the message left in refusal.
    if (!likePatternFits(pattern, refusal))
        return entries;
    Recordset rs(database);
    // rowid order is the order in which the records were registered.
    rs.openQuery(QStringLiteral("select 受理编号,申请日期,申请人 from 受理信息 where %1 order by rowid")
                         .arg(likeCondition(QStringLiteral("申请人"))),
                 {pattern});
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        entries << ApplicantEntry{rs.readText(QStringLiteral("受理编号")),
                                  rs.readDateTime(QStringLiteral("申请日期")).date(),
                                  rs.readText(QStringLiteral("申请人"))};
    }
    return entries;
}

QStringList loadOpenAcceptanceNumbers(LicenceDatabase &database)
{
    QStringList numbers;
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select 受理编号 from 受理信息 where 办结标志=?"), {kOpen});
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        numbers << rs.readText(QStringLiteral("受理编号"));
    return numbers;
}

std::optional<ApplicantData> applicantData(LicenceDatabase &database, const QString &acceptanceNumber)
{
    std::optional<ApplicantData> data;
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select 申请人,地址,法定人,法定人联系 from 受理信息 where 受理编号=?"),
                 {acceptanceNumber});
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        // With repeated numbers, each row overwrites data, so the last one read wins.
        data = ApplicantData{rs.readText(QStringLiteral("申请人")), rs.readText(QStringLiteral("地址")),
                             rs.readText(QStringLiteral("法定人")), rs.readText(QStringLiteral("法定人联系"))};
    }
    return data;
}

StoreResult finishAcceptance(LicenceDatabase &database, const QString &acceptanceNumber)
{
    // An unknown number matches no row and changes nothing.
    return database.write(QStringLiteral("update 受理信息 set 办结标志='已办结' where 受理编号=?"), {acceptanceNumber});
}

StoreResult finishAcceptanceWithDetails(LicenceDatabase &database, const ChangeAuthor &author,
                                        const QString &acceptanceNumber, bool *finished)
{
    // The record is loaded before the update so the change rows can compare its old flag with 已办结.
    const std::optional<AcceptanceRecord> before = loadAcceptance(database, acceptanceNumber);
    *finished = finishAcceptance(database, acceptanceNumber).ok;
    // A failed update or a missing record still returns success; *finished is what tells the
    // caller whether anything changed.
    if (!*finished || !before)
        return StoreResult::success();
    AcceptanceRecord after = *before;
    after.finishedFlag = QStringLiteral("已办结");
    return writeAcceptanceChanges(database, author, acceptanceNumber, acceptanceChanges(*before, after));
}
