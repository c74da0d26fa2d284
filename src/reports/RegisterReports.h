#pragma once

class AppContext;
class Grid;
class QWidget;

// The reports MainWindow offers on its register.

// "查询数据导出": the register page as shown, header row included, into a workbook (or the fallback file
// "餐饮许可证名册.xls"). Nothing while the welcome picture is in front.
void exportRegisterPage(AppContext &context, const Grid &grid, bool welcomeVisible, QWidget *parent);

// "打印查询清单": the register page through the print preview, under the office's title.
void printRegisterPage(AppContext &context, Grid &grid, bool welcomeVisible, QWidget *parent);

// "导出全部数据": every licence in force into a workbook, straight from the database.
void exportAllLicences(AppContext &context, QWidget *parent);
