#pragma once

#include <functional>
#include <typeinfo>

#include <QDialog>
#include <QList>
#include <QPageLayout>

#include "support/ScriptedMessages.h"

// The test double of Prompter for the windows: ScriptedMessages with the modal windows of the program and the
// printer dialog in the same queue.
class ScriptedPrompter : public ScriptedMessages
{
public:
    // A modal window of type T: it is shown, handed to drive, and must be closed by it.
    template<class T>
    ScriptedPrompter &expectDialog(std::function<void(T &)> drive)
    {
        Expectation e;
        e.kind = Kind::Dialog;
        e.dialogType = typeid(T).name();
        e.run = [drive](QDialog &dialog) {
            T *typed = dynamic_cast<T *>(&dialog);
            if (!typed) {
                ADD_FAILURE() << "a modal window of another type opened: " << typeid(dialog).name();
                return int(QDialog::Rejected);
            }
            return runDriven(dialog, [&] { drive(*typed); });
        };
        expect(std::move(e));
        return *this;
    }

    // The printer dialog: configure may point the printer at a PDF file; accept is the user's answer.
    ScriptedPrompter &expectPrinter(bool accept, std::function<void(QPrinter &)> configure = {});

    bool choosePrinter(QPrinter &printer, QWidget *parent) override;
    int runDialog(QDialog &dialog) override;

    // What the printer dialog saw when it opened: its page layout as preset by the program.
    QList<QPageLayout> printerLayouts;

private:
    static int runDriven(QDialog &dialog, const std::function<void()> &drive);
};
