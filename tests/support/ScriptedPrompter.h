#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <typeinfo>

#include <QDialog>
#include <QList>
#include <QPrinter>

#include <gtest/gtest.h>

#include "platform/Prompter.h"

// The test double of Prompter: a queue of expected prompts with their answers, in the order they must come.
// An unexpected prompt fails the test (and gets a harmless answer instead of hanging it); an expected prompt that
// never came fails the test at verify().
class ScriptedPrompter : public Prompter
{
public:
    struct Shown
    {
        Message message;
        Answer answer;
    };

    ~ScriptedPrompter() override;

    // A message box with exactly this text (and title, when given), answered with answer.
    ScriptedPrompter &expectMessage(const QString &text, Answer answer = Answer::Ok,
                                    std::optional<QString> title = std::nullopt);
    // A message box whose text contains part.
    ScriptedPrompter &expectMessageContaining(const QString &part, Answer answer = Answer::Ok);
    ScriptedPrompter &expectQuestion(const QString &text, bool yes, std::optional<QString> title = std::nullopt)
    {
        return expectMessage(text, yes ? Answer::Yes : Answer::No, std::move(title));
    }

    // A modal window of type T: it is shown, handed to drive, and must be closed by it.
    template<class T>
    ScriptedPrompter &expectDialog(std::function<void(T &)> drive)
    {
        Expectation e;
        e.kind = Kind::Dialog;
        e.dialogType = typeid(T).name();
        e.drive = [drive](QDialog &dialog) {
            T *typed = dynamic_cast<T *>(&dialog);
            if (!typed) {
                ADD_FAILURE() << "a modal window of another type opened: " << typeid(dialog).name();
                return;
            }
            drive(*typed);
        };
        m_expected.push_back(std::move(e));
        return *this;
    }

    // The printer dialog: configure may point the printer at a PDF file; accept is the user's answer.
    ScriptedPrompter &expectPrinter(bool accept, std::function<void(QPrinter &)> configure = {});
    ScriptedPrompter &expectFont(std::optional<QFont> font);
    ScriptedPrompter &expectOpenFile(const QString &path);

    // Fails the test for every expectation left; called by the fixture at teardown.
    void verify();
    bool pending() const { return !m_expected.empty(); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList shownTexts() const;

    Answer show(const Message &message, QWidget *parent) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    bool choosePrinter(QPrinter &printer, QWidget *parent) override;
    std::optional<QFont> chooseFont(const QFont &initial, QWidget *parent) override;
    int runDialog(QDialog &dialog) override;

    // What the printer dialog saw when it opened: its page layout as preset by the program.
    QList<QPageLayout> printerLayouts;

private:
    enum class Kind { Message, Dialog, Printer, Font, OpenFile };
    struct Expectation
    {
        Kind kind = Kind::Message;
        QString text;
        bool containing = false;
        std::optional<QString> title;
        Answer answer = Answer::Ok;
        std::string dialogType;
        std::function<void(QDialog &)> drive;
        bool accept = false;
        std::function<void(QPrinter &)> configure;
        std::optional<QFont> font;
        QString path;
    };
    std::optional<Expectation> next(Kind kind, const QString &what);
    static const char *kindName(Kind kind);

    std::deque<Expectation> m_expected;
    QList<Shown> m_shown;
    bool m_verified = false;
};
