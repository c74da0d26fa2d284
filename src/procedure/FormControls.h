#pragma once

#include <QDate>
#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The controls the procedure's windows are made of, named as the office names them.
namespace formControls {

// A caption right-aligned beside its box.
QLabel *label(const QString &text, QWidget *parent);
// A button that is never the window's default, so that Enter in a box does only what the box does.
QPushButton *button(const QString &text, const QString &name, QWidget *parent);
QLineEdit *edit(const QString &name, QWidget *parent);
// A date box showing 2013年5月6日, with a calendar, down to the store's zero date.
QDateEdit *dateBox(const QDate &date, const QString &name, QWidget *parent);

} // namespace formControls
