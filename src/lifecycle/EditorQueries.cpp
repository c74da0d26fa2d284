/*
 * Reads the lookup and acceptance data that the licence editor offers, all through the context's
 * one main recordset. Each function opens a query on it, walks every row and closes the query
 * before returning. So no call leaves the recordset open for the next one.
 */
#include "lifecycle/EditorQueries.h"

#include "app/AppContext.h"
#include "lifecycle/LicenceFields.h"

namespace {

// With skipEmpty, rows whose text is empty are dropped; without it, empty values stay as entries.
QStringList column(AppContext &context, const QString &sql, const QString &name, bool skipEmpty,
                   const QVariantList &values = {})
{
    QStringList texts;
    Recordset &rs = context.mainRecordset;
    rs.openQuery(sql, values);
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        const QString text = rs.readText(name);
        if (!skipEmpty || !text.isEmpty())
            texts << text;
    }
    rs.closeQuery();
    return texts;
}

} // namespace

QStringList loadOpenAcceptanceNumbers(AppContext &context)
{
    return column(context, QStringLiteral("select 受理编号 from 受理信息 where 办结标志=?"), QStringLiteral("受理编号"),
                  false, {QStringLiteral("未办结")});
}

std::optional<ApplicantData> applicantData(AppContext &context, const QString &acceptanceNumber)
{
    std::optional<ApplicantData> data;
    Recordset &rs = context.mainRecordset;
    rs.openQuery(QStringLiteral("select 申请人,地址,法定人,法定人联系 from 受理信息 where 受理编号=?"),
                 {acceptanceNumber});
    // Each matching row overwrites data, so with several rows the last one is returned; with no
    // row, nothing is returned.
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        data = ApplicantData{rs.readText(QStringLiteral("申请人")), rs.readText(QStringLiteral("地址")),
                             rs.readText(QStringLiteral("法定人")), rs.readText(QStringLiteral("法定人联系"))};
    }
    rs.closeQuery();
    return data;
}

QStringList issueKinds(AppContext &context)
{
    return column(context, QStringLiteral("select  发证类别 from 发证类别"), QStringLiteral("发证类别"), false);
}

QStringList pickerEntries(AppContext &context, const QString &sql, const QString &name, bool skipEmpty)
{
    return column(context, sql, name, skipEmpty);
}

QStringList regionEntries(AppContext &context)
{
    QStringList entries = column(context, QStringLiteral("select DISTINCT 所属区域 from 所属区域"),
                                 QStringLiteral("所属区域"), true);
    const QStringList used = column(context, QStringLiteral("select DISTINCT 所属区域 from 发证数据 order by 所属区域"),
                                    QStringLiteral("所属区域"), true);
    // For example, the list {A, B} and the register's {B, C} give {A, B, C}.
    for (const QString &region : used) {
        if (!entries.contains(region))
            entries << region;
    }
    return entries;
}

QString composeScopeNote(const QString &current, const QString &entry)
{
    // A box that holds only spaces counts as empty and is replaced. Otherwise entries are joined:
    // 热食, then 冷食, gives 热食、冷食.
    return withoutSpaces(current).isEmpty() ? entry : current + QStringLiteral("、") + entry;
}

QString composeLegalPerson(const QString &current, const QString &entry)
{
    // For example, the current text X and the entry 负责人 give X（负责人）.
    return current + QStringLiteral("（") + entry + QStringLiteral("）");
}
