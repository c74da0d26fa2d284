#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "platform/Progress.h"

class LicenceDatabase;
class WorkbookStream;

// The export of every licence in force ("导出全部数据"): the columns of 发证数据 in table order (A … O) under a
// header row of their names, one row per licence in licence-number order. The result is read once, front to back,
// straight into the workbook's sheet, so a million licences take one pass and little memory; beyond a sheet's last
// row the workbook goes on in a new sheet under the same header.
namespace licenceExport {

// The statement: every licence but the cancelled ones, by licence number.
QString statement();
// How many licences the statement gives.
QString countStatement();

enum class Outcome { Written, ReadFailed, WriteFailed, Cancelled };

// Writes the header and every licence into the workbook (finish() is the caller's). Dates are written as DateText,
// the area as NumberText, every value as text; NULL as an empty cell. With a progress the licences are counted
// first and reported as rows written of rows to write; when it answers to stop, the export stops there (Cancelled)
// and the caller drops the workbook. On a failure error receives the engine's or the workbook's message; rows
// receives the licences written.
Outcome writeAllLicences(LicenceDatabase &database, WorkbookStream &workbook, QString *error = nullptr,
                         qint64 *rows = nullptr, const Progress &progress = {});

// DateText of a stored date-time ("2014-03-05 14:30:00" gives 2014年3月5日14时30分) in UTF-8.
QByteArray dateTextUtf8(QByteArrayView stored);

} // namespace licenceExport
