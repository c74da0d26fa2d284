/*
 * Implements Prompter with Qt's standard dialogs, each run modally and blocking until it is
 * closed. show builds a QMessageBox with Chinese button texts and maps the clicked button to an
 * Answer. The file, printer, font and secret dialogs pass on what Qt returns, and a cancelled font
 * or secret dialog gives nullopt.
 */
#include "platform/QtPrompter.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

Prompter::Answer QtPrompter::show(const Message &message, QWidget *parent)
{
    QMessageBox box(parent);
    // Blocks the whole application even when parent is null.
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(message.title);
    box.setText(message.text);
    switch (message.icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::None:
        break;
    }
    if (message.buttons == Buttons::YesNo) {
        QPushButton *yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        // Enter answers Yes; Escape answers No.
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        // Any button other than yes, including closing the box, counts as No.
        return box.clickedButton() == yes ? Answer::Yes : Answer::No;
    }
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
    // An OK box answers Ok however it was closed.
    return Answer::Ok;
}

QString QtPrompter::openFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    // A cancelled dialog returns a null string.
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

bool QtPrompter::choosePrinter(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    // Any result other than Accepted, such as closing the dialog, counts as not confirmed.
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> QtPrompter::askSecret(const QString &prompt, const QString &title, QWidget *parent)
{
    bool ok = false;
    // Confirming with an empty field returns an empty string, not nullopt.
    const QString secret = QInputDialog::getText(parent, title, prompt, QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return secret;
}

std::optional<QFont> QtPrompter::chooseFont(const QFont &initial, QWidget *parent)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return font;
}

int QtPrompter::runDialog(QDialog &dialog)
{
    return dialog.exec();
}
