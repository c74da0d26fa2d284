#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class LicenceDatabase;
class SpreadsheetWriter;

// The export of every licence in force ("导出全部数据"): the columns of 发证数据 in table order (A … O) under a
// header row of their names, one row per licence in licence-number order. The result is read once, front to back,
// and written with the writer's constant memory, so a million licences take one pass and little memory; beyond a
// sheet's last row the writer goes on in a new sheet under the same header.
namespace licenceExport {

// The statement: every licence but the cancelled ones, by licence number.
QString statement();

enum class Outcome { Written, ReadFailed, WriteFailed };

// Writes the header and every licence into a streaming writer (finish() is the caller's). Dates are written as
// DateText, the area as NumberText, every value as text; NULL as an empty cell. On a failure error receives the
// engine's or the writer's message; rows receives the licences written.
Outcome writeAllLicences(LicenceDatabase &database, SpreadsheetWriter &writer, QString *error = nullptr,
                         qint64 *rows = nullptr);

// DateText of a stored date-time ("2014-03-05 14:30:00" gives 2014年3月5日14时30分) in UTF-8.
QByteArray dateTextUtf8(QByteArrayView stored);

} // namespace licenceExport
