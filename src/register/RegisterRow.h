#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "store/LicenceRecord.h"

class Grid;
class LicenceDatabase;
class Recordset;

// The sixteen columns of the register grid (高级表格1): the running number, then the licence's fifteen columns in
// their table order.
enum class RegisterColumn {
    Number,
    UnitName,
    LicenceNumber,
    LegalPerson,
    Address,
    Category,
    ScopeNote,
    Telephone,
    IssueDate,
    IssueKind,
    StartDate,
    EndDate,
    Region,
    Nature,
    BusinessArea,
    AcceptanceNumber,
};

static_assert(static_cast<int>(RegisterColumn::AcceptanceNumber)
                      == static_cast<int>(LicenceColumn::AcceptanceNumber) + 1,
              "the register shows the licence columns in their table order, after the number");

// The grid column that shows a licence column.
RegisterColumn registerColumn(LicenceColumn column);

// A grid cell by its column.
QString registerCell(const Grid &grid, int row, RegisterColumn column);

// The texts of a register row: the number, then each column as the register shows it (dates as the day's DateText,
// the area rounded to two decimals, no area as an empty text).
QStringList registerRowTexts(const LicenceRecord &licence, int number);
// The same texts straight from a row of the licence table under the cursor: the dates are written from their stored
// text, with no date-time built for them (that looks the time zone up, for every date of every page).
QStringList registerRowTexts(Recordset &row, int number);

// The licence a register row shows, read from its cells (dates to the day, the area as shown). A row without a
// licence gives empty values.
LicenceRecord licenceAtRow(const Grid &grid, int row);

// The licence of a register row as every editor mode but "新发" loads it: the stored licence with the row's
// number, so that a value the clerk leaves alone is saved back as it was, not as the grid shows it. A number no
// licence has (any more) gives what the row shows.
LicenceRecord licenceAtRow(LicenceDatabase &database, const Grid &grid, int row);

// Reads a date as the register shows it (2014年3月5日, also with a time part after 日); invalid for anything else.
QDate parseDateText(const QString &text);
