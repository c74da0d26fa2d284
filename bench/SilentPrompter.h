#pragma once

#include <QStringList>

#include "platform/Prompter.h"

// Answers every prompt without showing anything, and keeps the texts so that a benchmark can tell that a run
// failed (an engine error shown instead of a page) rather than measure it.
class SilentPrompter : public Prompter
{
public:
    Answer show(const Message &message, QWidget *) override
    {
        shown << message.text;
        return message.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    bool choosePrinter(QPrinter &, QWidget *) override { return false; }
    std::optional<QFont> chooseFont(const QFont &, QWidget *) override { return std::nullopt; }
    int runDialog(QDialog &) override { return 0; }

    QStringList shown;
};
