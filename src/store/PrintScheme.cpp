/*
 * Moves one named print layout between the 打印设置 table and a PrintScheme. The positions are
 * addressed by column name through printPositionColumns(), whose order gives each name its slot in
 * the positions array. Loading, writing and position() all rely on that one list, so it must hold
 * no more names than the array has slots.
 */
#include "store/PrintScheme.h"

#include <QStringList>

#include "store/LicenceDatabase.h"
#include "store/Recordset.h"
#include "store/Schema.h"

int PrintScheme::position(const QString &column) const
{
    const qsizetype index = printPositionColumns().indexOf(column);
    // An unknown name gives 0 here, and setPosition ignores it.
    return index < 0 ? 0 : positions[static_cast<size_t>(index)];
}

void PrintScheme::setPosition(const QString &column, int millimetres)
{
    const qsizetype index = printPositionColumns().indexOf(column);
    if (index >= 0)
        positions[static_cast<size_t>(index)] = millimetres;
}

bool loadPrintSchemeRow(LicenceDatabase &database, const QString &name, PrintScheme &scheme)
{
    bool found = false;
    Recordset recordset(database);
    // A refused statement leaves the Recordset at its end, so the loop does not run and false is
    // returned. moveFirst reuses the rows that openQuery started.
    recordset.openQuery(QStringLiteral("select * from 打印设置 where 保存方案=?"), {name});
    recordset.moveFirst();
    while (!recordset.atEnd()) {
        found = true;
        scheme.name = recordset.readText(QStringLiteral("保存方案"));
        scheme.numberFont = recordset.readText(QStringLiteral("编号字体"));
        scheme.numberSize = static_cast<int>(recordset.readInteger(QStringLiteral("编号字号")));
        scheme.bodyFont = recordset.readText(QStringLiteral("正文字体"));
        scheme.bodySize = static_cast<int>(recordset.readInteger(QStringLiteral("正文字号")));
        scheme.dateFont = recordset.readText(QStringLiteral("日期字体"));
        scheme.dateSize = static_cast<int>(recordset.readInteger(QStringLiteral("日期字号")));
        scheme.overlay = recordset.readBoolean(QStringLiteral("是否套打"));
        const QStringList &columns = printPositionColumns();
        // Each position is read by its column name into the slot of the same index; a NULL reads
        // as 0.
        for (qsizetype i = 0; i < columns.size(); ++i)
            scheme.positions[static_cast<size_t>(i)] = static_cast<int>(recordset.readInteger(columns.at(i)));
        recordset.moveNext();
    }
    return found;
}

int updatePrintScheme(LicenceDatabase &database, const PrintScheme &scheme)
{
    // assignments and values are parallel: the n-th ? takes the n-th value, so a column added to
    // one list must be added to the other at the same place.
    QStringList assignments = {QStringLiteral("编号字体=?"), QStringLiteral("是否套打=?"), QStringLiteral("编号字号=?"),
                               QStringLiteral("正文字体=?"), QStringLiteral("正文字号=?"), QStringLiteral("日期字体=?"),
                               QStringLiteral("日期字号=?")};
    QVariantList values = {scheme.numberFont, scheme.overlay,  scheme.numberSize, scheme.bodyFont,
                           scheme.bodySize,   scheme.dateFont, scheme.dateSize};
    for (const QString &column : printPositionColumns()) {
        assignments << column + QStringLiteral("=?");
        values << scheme.position(column);
    }
    // The name goes last because the WHERE placeholder follows every SET one. With 28 positions,
    // that makes 35 assignments and 36 values.
    values << scheme.name;
    return database.executeStatement(QStringLiteral("UPDATE 打印设置 SET ") + assignments.join(QLatin1Char(','))
                                             + QStringLiteral(" WHERE 保存方案 =?"),
                                     values);
}
