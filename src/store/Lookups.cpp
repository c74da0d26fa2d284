#include "store/Lookups.h"

#include "store/LicenceDatabase.h"
#include "store/Recordset.h"

namespace {

QStringList column(LicenceDatabase &database, const QString &sql, const QString &name, bool skipEmpty)
{
    QStringList texts;
    Recordset rs(database);
    rs.openQuery(sql);
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        const QString text = rs.readText(name);
        if (!skipEmpty || !text.isEmpty())
            texts << text;
    }
    return texts;
}

} // namespace

QStringList issueKinds(LicenceDatabase &database)
{
    return column(database, QStringLiteral("select  发证类别 from 发证类别"), QStringLiteral("发证类别"), false);
}

QStringList lookupEntries(LicenceDatabase &database, Lookup lookup)
{
    switch (lookup) {
    case Lookup::LegalPersonRole:
        return column(database, QStringLiteral("select DISTINCT 负责人 from 负责人"), QStringLiteral("负责人"), false);
    case Lookup::Category:
        return column(database, QStringLiteral("select DISTINCT 类别 from 餐饮类别"), QStringLiteral("类别"), true);
    case Lookup::ScopeNoteItem:
        return column(database, QStringLiteral("select DISTINCT 备注 from 餐饮类别"), QStringLiteral("备注"), true);
    case Lookup::Nature:
        return column(database, QStringLiteral("select DISTINCT 单位性质 from 单位性质"), QStringLiteral("单位性质"),
                      true);
    case Lookup::Region: {
        QStringList entries = column(database, QStringLiteral("select DISTINCT 所属区域 from 所属区域"),
                                     QStringLiteral("所属区域"), true);
        const QStringList used
                = column(database, QStringLiteral("select DISTINCT 所属区域 from 发证数据 order by 所属区域"),
                         QStringLiteral("所属区域"), true);
        for (const QString &region : used) {
            if (!entries.contains(region))
                entries << region;
        }
        return entries;
    }
    }
    return {};
}
