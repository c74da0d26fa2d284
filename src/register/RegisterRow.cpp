/*
 * Converts between licence data and the texts of a register grid row. Column 0 holds a running
 * number, and licence column n sits in grid column n+1. The row texts can be built from a
 * LicenceRecord or from the current row of a Recordset, in the same column order and formats.
 * Reading back goes from grid cells to a record, and prefers the stored licence when the row's
 * licence number finds one.
 */
#include "register/RegisterRow.h"

#include <QRegularExpression>

#include "widgets/Grid.h"
#include "store/LicenceStore.h"
#include "store/Recordset.h"
#include "store/Texts.h"

RegisterColumn registerColumn(LicenceColumn column)
{
    // The +1 steps over the running-number column, so the first licence column is grid column 1.
    return static_cast<RegisterColumn>(static_cast<int>(column) + 1);
}

QString registerCell(const Grid &grid, int row, RegisterColumn column)
{
    return grid.cell(row, static_cast<int>(column));
}

QStringList registerRowTexts(const LicenceRecord &licence, int number)
{
    QStringList cells = {QString::number(number)};
    for (LicenceColumn column : licenceColumns()) {
        switch (columnKind(column)) {
        case ColumnKind::Text:
            cells << licence.value(column).toString();
            break;
        case ColumnKind::DateTime:
            cells << DateText(licence.value(column).toDateTime().date());
            break;
        case ColumnKind::Real: {
            const QVariant area = licence.value(column);
            // A null area shows as a blank cell. Any other area is rounded half away from zero to
            // two places.
            cells << (area.isNull() ? QString() : NumberText(roundHalfAway(area.toDouble(), 2)));
            break;
        }
        }
    }
    return cells;
}

QStringList registerRowTexts(Recordset &row, int number)
{
    QStringList cells = {QString::number(number)};
    for (LicenceColumn column : licenceColumns()) {
        const QString &name = columnName(column);
        switch (columnKind(column)) {
        case ColumnKind::Text:
            cells << row.readText(name);
            break;
        case ColumnKind::DateTime: {
            const QString stored = row.readText(name);
            const std::optional<StoredDateTimeParts> parts = plainStoredDateTime(QStringView(stored));
            // A stored value in the plain form is worded straight from its parts. Any other stored
            // text falls back to the recordset's date-time reading.
            cells << (parts ? dayText(*parts) : DateText(row.readDateTime(name).date()));
            break;
        }
        case ColumnKind::Real:
            cells << (row.isNull(name) ? QString() : NumberText(roundHalfAway(row.readReal(name), 2)));
            break;
        }
    }
    return cells;
}

LicenceRecord licenceAtRow(const Grid &grid, int row)
{
    LicenceRecord r;
    for (LicenceColumn column : licenceColumns()) {
        const QString text = registerCell(grid, row, registerColumn(column));
        switch (columnKind(column)) {
        case ColumnKind::Text:
            r.setValue(column, text);
            break;
        case ColumnKind::DateTime: {
            const QDate day = parseDateText(text);
            // Dates come back at midnight, since the grid shows only the day. A text that does not
            // parse gives a null date-time.
            r.setValue(column, day.isValid() ? QDateTime(day, QTime(0, 0)) : QDateTime());
            break;
        }
        case ColumnKind::Real: {
            bool isNumber = false;
            const double area = text.toDouble(&isNumber);
            // A blank or non-numeric cell gives a null area, mirroring the blank cell a null area
            // produces.
            r.setValue(column, isNumber ? QVariant(area) : QVariant());
            break;
        }
        }
    }
    return r;
}

LicenceRecord licenceAtRow(LicenceDatabase &database, const Grid &grid, int row)
{
    const QString number = registerCell(grid, row, RegisterColumn::LicenceNumber);
    if (!number.isEmpty()) {
        // The stored licence wins. The grid texts are used only when the number cell is blank or
        // the number is not found.
        if (std::optional<LicenceRecord> stored = storedLicence(database, number))
            return *stored;
    }
    return licenceAtRow(grid, row);
}

QDate parseDateText(const QString &text)
{
    // This matches a year of up to four digits followed by 年, then the month and 月, then the day
    // and 日. Leading blanks are allowed and any text after the day is ignored.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,4})年(\\d{1,2})月(\\d{1,2})日"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    // The numbers are not range-checked here; a month such as 13 yields an invalid QDate, which
    // callers test with isValid.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}
