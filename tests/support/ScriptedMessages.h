#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include <QFont>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include "platform/Prompter.h"

// The strict test double of Prompter for code below the windows: a queue of expected prompts with their answers,
// in the order they must come. An unexpected prompt fails the test (and gets a harmless answer instead of hanging
// it); an expected prompt that never came fails the test at verify(). It knows message boxes, questions and the
// open-file and font dialogs; ScriptedPrompter adds the modal windows and the printer dialog.
class ScriptedMessages : public Prompter
{
public:
    struct Shown
    {
        Message message;
        Answer answer;
    };

    ~ScriptedMessages() override;

    // A message box with exactly this text (and title, when given), answered with answer.
    ScriptedMessages &expectMessage(const QString &text, Answer answer = Answer::Ok,
                                    std::optional<QString> title = std::nullopt);
    // A message box whose text contains part.
    ScriptedMessages &expectMessageContaining(const QString &part, Answer answer = Answer::Ok);
    ScriptedMessages &expectQuestion(const QString &text, bool yes, std::optional<QString> title = std::nullopt)
    {
        return expectMessage(text, yes ? Answer::Yes : Answer::No, std::move(title));
    }
    ScriptedMessages &expectFont(std::optional<QFont> font);
    ScriptedMessages &expectOpenFile(const QString &path);

    // Fails the test for every expectation left; called by the fixture at teardown.
    void verify();
    bool pending() const { return !m_expected.empty(); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList shownTexts() const;

    Answer show(const Message &message, QWidget *parent) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    std::optional<QFont> chooseFont(const QFont &initial, QWidget *parent) override;
    // Below the windows no printer dialog and no modal window may open: each fails the test.
    bool choosePrinter(QPrinter &printer, QWidget *parent) override;
    int runDialog(QDialog &dialog) override;

protected:
    enum class Kind { Message, Dialog, Printer, Font, OpenFile };
    struct Expectation
    {
        Kind kind = Kind::Message;
        QString text;
        bool containing = false;
        std::optional<QString> title;
        Answer answer = Answer::Ok;
        std::string dialogType;
        std::function<int(QDialog &)> run;
        bool accept = false;
        std::function<void(QPrinter &)> configure;
        std::optional<QFont> font;
        QString path;
    };
    void expect(Expectation e) { m_expected.push_back(std::move(e)); }
    std::optional<Expectation> next(Kind kind, const QString &what);
    static const char *kindName(Kind kind);

private:
    std::deque<Expectation> m_expected;
    QList<Shown> m_shown;
    bool m_verified = false;
};
