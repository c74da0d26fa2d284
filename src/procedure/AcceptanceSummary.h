#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

#include "platform/RowSource.h"

class LicenceDatabase;

// The acceptance summary: the applications accepted in a period, one row per registration, each with the licence
// that came of it. The licence's columns are filled only when exactly one licence carries the acceptance number;
// with none or with several, which one the office means cannot be told.
namespace acceptanceSummary {

// 序号, 受理日期, 企业名称, 法定人姓名, 营业场所面积, 办理事项, 受理文号, 许可证号, 办结日期, 备注.
QStringList headers();
QList<int> columnWidths();
constexpr int kRowHeight = 26;

// The registrations accepted from the first moment of `from` to the last second of `to`, in the order they were
// accepted; registrations of the same moment in the order they were registered, so that a period always gives the
// same list. Read in one pass; nothing when the engine refused the statement, with its message in error.
std::unique_ptr<RowSource> rows(LicenceDatabase &database, const QDate &from, const QDate &to,
                                QString *error = nullptr);

// The template workbook the office keeps its summary in, and where its rows go.
QString templateName();
constexpr int kFirstSheetRow = 4;
// 序号 and the area are numbers in the sheet, so that the office can sum and sort them.
QSet<int> numberColumns();

} // namespace acceptanceSummary
