/*
 * Adapts the Prompter interface to Qt: each override answers its kind of prompt (message, file
 * name, printer, font, secret text, dialog) with a Qt message box or dialog.
 */
#pragma once

#include "platform/Prompter.h"

// The program's prompts as Qt's message boxes and dialogs.
class QtPrompter : public Prompter
{
public:
    Answer show(const Message &message, QWidget *parent) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    bool choosePrinter(QPrinter &printer, QWidget *parent) override;
    std::optional<QFont> chooseFont(const QFont &initial, QWidget *parent) override;
    int runDialog(QDialog &dialog) override;
    std::optional<QString> askSecret(const QString &prompt, const QString &title, QWidget *parent) override;
};
