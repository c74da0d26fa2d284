/*
 * A strict, queue-driven Prompter. The expect* calls append expectations, and each prompt the code
 * under test raises takes the head of the queue through next(). A matching prompt returns the
 * scripted answer; any mismatch records a non-fatal failure and returns a harmless fallback. Every
 * message box is logged with the answer it got. verify reports whatever is left in the queue, and
 * the destructor runs it when the fixture did not.
 */
#include "support/ScriptedMessages.h"

ScriptedMessages::~ScriptedMessages()
{
    // verify sets m_verified, so the leftovers are never reported twice.
    if (!m_verified)
        verify();
}

ScriptedMessages &ScriptedMessages::expectMessage(const QString &text, Answer answer, std::optional<QString> title)
{
    Expectation e;
    e.kind = Kind::Message;
    e.text = text;
    e.answer = answer;
    e.title = std::move(title);
    expect(std::move(e));
    return *this;
}

ScriptedMessages &ScriptedMessages::expectMessageContaining(const QString &part, Answer answer)
{
    Expectation e;
    e.kind = Kind::Message;
    e.text = part;
    e.containing = true;
    e.answer = answer;
    expect(std::move(e));
    return *this;
}

ScriptedMessages &ScriptedMessages::expectFont(std::optional<QFont> font)
{
    Expectation e;
    e.kind = Kind::Font;
    e.font = std::move(font);
    expect(std::move(e));
    return *this;
}

ScriptedMessages &ScriptedMessages::expectOpenFile(const QString &path)
{
    Expectation e;
    e.kind = Kind::OpenFile;
    e.path = path;
    expect(std::move(e));
    return *this;
}

const char *ScriptedMessages::kindName(Kind kind)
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
    // Reached only for a value outside the enumerators.
    return "prompt";
}

// The head is removed even when its kind is wrong. That expectation is used up by the mismatch,
// and the test goes on against the rest of the queue.
std::optional<ScriptedMessages::Expectation> ScriptedMessages::next(Kind kind, const QString &what)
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

Prompter::Answer ScriptedMessages::show(const Message &message, QWidget *)
{
    // The fallback is No for a Yes/No question and Ok for anything else, so an unscripted prompt
    // never counts as agreeing to something.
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
        // On a text or title mismatch the answer stays the fallback, which always fits the
        // buttons. So this check fails only when a scripted Yes or No meets a message that is not
        // a Yes/No question.
        if ((answer == Answer::Yes || answer == Answer::No) && message.buttons != Buttons::YesNo)
            ADD_FAILURE() << "message \"" << message.text.toStdString() << "\" is not a Yes/No question";
    }
    // Unexpected messages are logged too, with the fallback they received.
    m_shown.append({message, answer});
    return answer;
}

QStringList ScriptedMessages::shownTexts() const
{
    QStringList texts;
    for (const Shown &s : m_shown)
        texts << s.message.text;
    return texts;
}

QString ScriptedMessages::openFileName(QWidget *, const QString &caption, const QString &, const QString &)
{
    std::optional<Expectation> e = next(Kind::OpenFile, caption);
    // With no matching expectation, the caller gets an empty path.
    return e ? e->path : QString();
}

std::optional<QFont> ScriptedMessages::chooseFont(const QFont &initial, QWidget *)
{
    std::optional<Expectation> e = next(Kind::Font, initial.family());
    return e ? e->font : std::nullopt;
}

bool ScriptedMessages::choosePrinter(QPrinter &, QWidget *)
{
    ADD_FAILURE() << "a printer dialog opened below the windows";
    return false;
}

int ScriptedMessages::runDialog(QDialog &)
{
    ADD_FAILURE() << "a modal window opened below the windows";
    return 0;
}

void ScriptedMessages::verify()
{
    m_verified = true;
    // Clearing the queue after reporting keeps a later call from reporting the same expectations
    // again.
    for (const Expectation &e : m_expected) {
        ADD_FAILURE() << "expected " << kindName(e.kind) << " never came"
                      << (e.text.isEmpty() ? std::string() : ": \"" + e.text.toStdString() + "\"");
    }
    m_expected.clear();
}
