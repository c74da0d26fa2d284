#include "support/ScriptedPrompter.h"

#include <QPrinter>

ScriptedPrompter::~ScriptedPrompter()
{
    if (!m_verified)
        verify();
}

ScriptedPrompter &ScriptedPrompter::expectMessage(const QString &text, Answer answer, std::optional<QString> title)
{
    Expectation e;
    e.kind = Kind::Message;
    e.text = text;
    e.answer = answer;
    e.title = std::move(title);
    m_expected.push_back(std::move(e));
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectMessageContaining(const QString &part, Answer answer)
{
    Expectation e;
    e.kind = Kind::Message;
    e.text = part;
    e.containing = true;
    e.answer = answer;
    m_expected.push_back(std::move(e));
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectPrinter(bool accept, std::function<void(QPrinter &)> configure)
{
    Expectation e;
    e.kind = Kind::Printer;
    e.accept = accept;
    e.configure = std::move(configure);
    m_expected.push_back(std::move(e));
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectFont(std::optional<QFont> font)
{
    Expectation e;
    e.kind = Kind::Font;
    e.font = std::move(font);
    m_expected.push_back(std::move(e));
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectOpenFile(const QString &path)
{
    Expectation e;
    e.kind = Kind::OpenFile;
    e.path = path;
    m_expected.push_back(std::move(e));
    return *this;
}

const char *ScriptedPrompter::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Message:
        return "message box";
    case Kind::Dialog:
        return "modal window";
    case Kind::Printer:
        return "printer dialog";
    case Kind::Font:
        return "font dialog";
    case Kind::OpenFile:
        return "open-file dialog";
    }
    return "prompt";
}

std::optional<ScriptedPrompter::Expectation> ScriptedPrompter::next(Kind kind, const QString &what)
{
    if (m_expected.empty()) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << ": " << what.toStdString();
        return std::nullopt;
    }
    Expectation e = std::move(m_expected.front());
    m_expected.pop_front();
    if (e.kind != kind) {
        ADD_FAILURE() << "expected a " << kindName(e.kind) << (e.text.isEmpty() ? "" : " \"") << e.text.toStdString()
                      << (e.text.isEmpty() ? "" : "\"") << " but got a " << kindName(kind) << ": "
                      << what.toStdString();
        return std::nullopt;
    }
    return e;
}

Prompter::Answer ScriptedPrompter::show(const Message &message, QWidget *)
{
    const Answer fallback = message.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    std::optional<Expectation> e = next(Kind::Message, message.text);
    Answer answer = fallback;
    if (e) {
        const bool textMatches = e->containing ? message.text.contains(e->text) : message.text == e->text;
        if (!textMatches) {
            ADD_FAILURE() << "expected message \"" << e->text.toStdString() << "\" but got \""
                          << message.text.toStdString() << "\"";
        } else if (e->title && *e->title != message.title) {
            ADD_FAILURE() << "message \"" << message.text.toStdString() << "\" has title \""
                          << message.title.toStdString() << "\", expected \"" << e->title->toStdString() << "\"";
        } else {
            answer = e->answer;
        }
        if ((answer == Answer::Yes || answer == Answer::No) && message.buttons != Buttons::YesNo)
            ADD_FAILURE() << "message \"" << message.text.toStdString() << "\" is not a Yes/No question";
    }
    m_shown.append({message, answer});
    return answer;
}

QStringList ScriptedPrompter::shownTexts() const
{
    QStringList texts;
    for (const Shown &s : m_shown)
        texts << s.message.text;
    return texts;
}

QString ScriptedPrompter::openFileName(QWidget *, const QString &caption, const QString &, const QString &)
{
    std::optional<Expectation> e = next(Kind::OpenFile, caption);
    return e ? e->path : QString();
}

bool ScriptedPrompter::choosePrinter(QPrinter &printer, QWidget *)
{
    printerLayouts.append(printer.pageLayout());
    std::optional<Expectation> e = next(Kind::Printer, QStringLiteral("print"));
    if (!e)
        return false;
    if (e->configure)
        e->configure(printer);
    return e->accept;
}

std::optional<QFont> ScriptedPrompter::chooseFont(const QFont &initial, QWidget *)
{
    std::optional<Expectation> e = next(Kind::Font, initial.family());
    return e ? e->font : std::nullopt;
}

int ScriptedPrompter::runDialog(QDialog &dialog)
{
    std::optional<Expectation> e = next(Kind::Dialog, QString::fromLatin1(typeid(dialog).name()));
    if (!e)
        return QDialog::Rejected;
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    e->drive(dialog);
    if (dialog.isVisible()) {
        ADD_FAILURE() << "modal window " << typeid(dialog).name() << " was left open by the test";
        dialog.done(QDialog::Rejected);
    }
    return dialog.result();
}

void ScriptedPrompter::verify()
{
    m_verified = true;
    for (const Expectation &e : m_expected) {
        ADD_FAILURE() << "expected " << kindName(e.kind) << " never came"
                      << (e.text.isEmpty() ? std::string() : ": \"" + e.text.toStdString() + "\"");
    }
    m_expected.clear();
}
