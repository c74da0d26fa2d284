#pragma once

#include <QString>
#include <QStringList>

class AppContext;
class Grid;
class QWidget;

// The archive catalogue and cover of a licence's dossier, for the licence selected in the register.
namespace archiveCatalogue {

inline const QString kTemplate = QStringLiteral("归档目录和封面");
inline const QString kNoRowSelected = QStringLiteral("对不起，请先选择需要归档单位记录信息");

// The dossier's 档号: the year in brackets moved to the front, as in 2015年度某餐证字123456000057号 for
// 某餐证字（2015）123456000057号. Only a "（" followed by four digits and "）" is taken for the year; any other
// number (typed by hand without the year) is the 档号 as it stands.
QString filingYearText(const QString &licenceNumber);

// The 4 texts of the document: the 档号, the unit's name twice, the issuing authority.
QStringList catalogueValues(const QString &licenceNumber, const QString &unitName, const QString &issuingAuthority);

// "归档目录和封面": produces the document for the selected row of the register. Does nothing while the welcome
// picture covers the register or when the row holds no licence (a blank row of a page); asks for a row when none
// is selected.
void produceForSelectedRow(AppContext &context, const Grid &registerGrid, bool welcomeVisible, QWidget *parent);

} // namespace archiveCatalogue
