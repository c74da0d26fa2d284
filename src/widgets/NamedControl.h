#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QString>

class QWidget;

// A control named after its caption, as the windows name their buttons, check boxes and groups: what a user reads
// on it is what a test or a script finds it by.
template<class Control>
Control *namedControl(const QString &caption, QWidget *parent)
{
    auto *control = new Control(caption, parent);
    control->setObjectName(caption);
    return control;
}

// A button named after its caption that is never the window's default, so that Enter in a box does only what the
// box does.
inline QPushButton *nonDefaultButton(const QString &caption, QWidget *parent)
{
    QPushButton *button = namedControl<QPushButton>(caption, parent);
    button->setAutoDefault(false);
    return button;
}

// An empty text box under the name the office gives it.
inline QLineEdit *namedEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}
