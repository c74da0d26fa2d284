/*
 * Reads and edits the small lists the forms choose from, each a column of its own table; 餐饮类别
 * holds two lists, in its 类别 and 备注 columns. column() turns a one-column query into texts, and
 * lookupEntries and lookupListValues order and filter those texts in different ways. The region
 * entries also take any region already used in 发证数据. Each write goes through placeOf, which names
 * the table and column; only those names are spliced into the SQL, and the values are bound.
 */
#include "store/Lookups.h"

#include "store/Blanks.h"
#include "store/LicenceDatabase.h"
#include "store/Recordset.h"
#include "store/Transaction.h"

namespace {

QStringList column(LicenceDatabase &database, const QString &sql, const QString &name, bool skipEmpty)
{
    QStringList texts;
    Recordset rs(database);
    rs.openQuery(sql);
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        const QString text = rs.readText(name);
        // skipEmpty drops only texts of length zero; lookupListValues filters with blanks::isBlank
        // instead.
        if (!skipEmpty || !text.isEmpty())
            texts << text;
    }
    return texts;
}

} // namespace

QStringList issueKinds(LicenceDatabase &database)
{
    // Texts come in the engine's order, with empty ones kept.
    return column(database, QStringLiteral("select  发证类别 from 发证类别"), QStringLiteral("发证类别"), false);
}

QStringList lookupEntries(LicenceDatabase &database, Lookup lookup)
{
    // Each entry once, in the order the entries were first added.
    switch (lookup) {
    case Lookup::LegalPersonRole:
        // group by keeps one row per text, and min(rowid) orders the texts by their first row; for
        // example, rows A, B, A give A, B.
        return column(database, QStringLiteral("select 负责人 from 负责人 group by 负责人 order by min(rowid)"),
                      QStringLiteral("负责人"), false);
    case Lookup::Category:
        return column(database, QStringLiteral("select 类别 from 餐饮类别 group by 类别 order by min(rowid)"),
                      QStringLiteral("类别"), true);
    case Lookup::ScopeNoteItem:
        return column(database, QStringLiteral("select 备注 from 餐饮类别 group by 备注 order by min(rowid)"),
                      QStringLiteral("备注"), true);
    case Lookup::Nature:
        return column(database, QStringLiteral("select 单位性质 from 单位性质 group by 单位性质 order by min(rowid)"),
                      QStringLiteral("单位性质"), true);
    case Lookup::Region: {
        QStringList entries = column(
                database, QStringLiteral("select 所属区域 from 所属区域 group by 所属区域 order by min(rowid)"),
                QStringLiteral("所属区域"), true);
        const QStringList used
                = column(database, QStringLiteral("select DISTINCT 所属区域 from 发证数据 order by 所属区域"),
                         QStringLiteral("所属区域"), true);
        // Regions in use but missing from the table are added in sorted order after the table's
        // own. For example, the table {North, South} with the used regions {East, North} gives
        // North, South, East.
        for (const QString &region : used) {
            if (!entries.contains(region))
                entries << region;
        }
        return entries;
    }
    }
    return {};
}

namespace {

struct ListPlace
{
    QString table;
    QString column;
    QString otherColumn; // the column of the other list in 餐饮类别
};

ListPlace placeOf(LookupList list)
{
    switch (list) {
    case LookupList::Persons:
        return {QStringLiteral("负责人"), QStringLiteral("负责人"), {}};
    case LookupList::Categories:
        return {QStringLiteral("餐饮类别"), QStringLiteral("类别"), QStringLiteral("备注")};
    case LookupList::CategoryNotes:
        return {QStringLiteral("餐饮类别"), QStringLiteral("备注"), QStringLiteral("类别")};
    case LookupList::IssueKinds:
        return {QStringLiteral("发证类别"), QStringLiteral("发证类别"), {}};
    case LookupList::Natures:
        return {QStringLiteral("单位性质"), QStringLiteral("单位性质"), {}};
    case LookupList::Regions:
        return {QStringLiteral("所属区域"), QStringLiteral("所属区域"), {}};
    }
    return {};
}

} // namespace

QStringList lookupListValues(LicenceDatabase &database, LookupList list)
{
    const ListPlace place = placeOf(list);
    QString sql;
    bool skipBlank = false;
    switch (list) {
    case LookupList::Categories:
        sql = QStringLiteral("select 类别 from 餐饮类别 group by 类别 order by min(rowid)");
        skipBlank = true;
        break;
    case LookupList::CategoryNotes:
        // Notes come once each, in descending text order, unlike categories, which keep the order
        // they were first added.
        sql = QStringLiteral("select DISTINCT 备注 from 餐饮类别 order by 备注 desc");
        skipBlank = true;
        break;
    case LookupList::Persons:
    case LookupList::IssueKinds:
    case LookupList::Natures:
    case LookupList::Regions:
        // The other lists come in the engine's order, with duplicates and blanks included.
        sql = QStringLiteral("select %1 from %2").arg(place.column, place.table);
        break;
    }
    QStringList values = column(database, sql, place.column, false);
    if (skipBlank)
        values.removeIf(blanks::isBlank);
    return values;
}

StoreResult addLookupValue(LicenceDatabase &database, LookupList list, const QString &value)
{
    const ListPlace place = placeOf(list);
    // Only this list's column is set; the other column of a new 餐饮类别 row is left to the table's
    // default.
    return database.write(QStringLiteral("insert into %1(%2) values (?)").arg(place.table, place.column), {value});
}

StoreResult changeLookupValue(LicenceDatabase &database, LookupList list, const QString &oldValue,
                              const QString &newValue)
{
    const ListPlace place = placeOf(list);
    // Each row holding the old value changes, so each duplicate of it is renamed.
    return database.write(QStringLiteral("update %1 set %2=? where %2=?").arg(place.table, place.column),
                          {newValue, oldValue});
}

StoreResult deleteLookupValue(LicenceDatabase &database, LookupList list, const QString &value)
{
    const ListPlace place = placeOf(list);
    // A list that has its own table loses all rows with the value in one statement.
    if (place.otherColumn.isEmpty())
        return database.write(QStringLiteral("delete from %1 where %2=?").arg(place.table, place.column), {value});
    // A row of 餐饮类别 is meant to carry one of the two lists; one that carries both loses only this list's value.
    Transaction transaction(database);
    if (!transaction.begun())
        return transaction.begun();
    // Clears the value in rows that also carry text in the other column, so the delete below
    // removes only rows whose other column is NULL or blank. For example, (Hot, Note) becomes
    // (NULL, Note), while (Hot, ' ') is deleted.
    if (StoreResult r = database.write(QStringLiteral("update %1 set %2=NULL where %2=? and trim(coalesce(%3,''))<>''")
                                               .arg(place.table, place.column, place.otherColumn),
                                       {value});
        !r)
        return r;
    // A failed step returns before commit, so the transaction is never committed.
    if (StoreResult r
        = database.write(QStringLiteral("delete from %1 where %2=?").arg(place.table, place.column), {value});
        !r)
        return r;
    return transaction.commit();
}
