/*
 * Extends the queue with printer and modal-window expectations. choosePrinter records the page
 * layout it was given and then applies the scripted configure step and answer. runDialog hands the
 * dialog to the expectation's run function, which checks the type and drives the dialog through
 * runDriven.
 */
#include "support/ScriptedPrompter.h"

#include <QPrinter>

ScriptedPrompter &ScriptedPrompter::expectPrinter(bool accept, std::function<void(QPrinter &)> configure)
{
    Expectation e;
    e.kind = Kind::Printer;
    e.accept = accept;
    e.configure = std::move(configure);
    expect(std::move(e));
    return *this;
}

bool ScriptedPrompter::choosePrinter(QPrinter &printer, QWidget *)
{
    // The layout is recorded before the queue is checked, so it is kept even for an unexpected
    // dialog.
    printerLayouts.append(printer.pageLayout());
    std::optional<Expectation> e = next(Kind::Printer, QStringLiteral("print"));
    if (!e)
        return false;
    if (e->configure)
        e->configure(printer);
    return e->accept;
}

int ScriptedPrompter::runDialog(QDialog &dialog)
{
    std::optional<Expectation> e = next(Kind::Dialog, QString::fromLatin1(typeid(dialog).name()));
    if (!e)
        return QDialog::Rejected;
    return e->run(dialog);
}

int ScriptedPrompter::runDriven(QDialog &dialog, const std::function<void()> &drive)
{
    // The result starts as Rejected, so a dialog the drive only hides counts as rejected. A dialog
    // left open is closed as rejected as well.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    drive();
    if (dialog.isVisible()) {
        ADD_FAILURE() << "modal window " << typeid(dialog).name() << " was left open by the test";
        dialog.done(QDialog::Rejected);
    }
    return dialog.result();
}
