/*
 * Small factories for the procedure windows' labels, buttons, line edits and date boxes, each
 * setting the object name where one is given.
 */
#include "procedure/FormControls.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/NamedControl.h"

namespace formControls {

QLabel *label(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLineEdit *edit(const QString &name, QWidget *parent)
{
    // The work is left to namedEdit, which receives the name.
    return namedEdit(name, parent);
}

QDateEdit *dateBox(const QDate &date, const QString &name, QWidget *parent)
{
    auto *box = new QDateEdit(date, parent);
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    box->setCalendarPopup(true);
    // A record without a date reads as the store's zero date.
    box->setMinimumDate(QDate(1899, 12, 30));
    return box;
}

} // namespace formControls
