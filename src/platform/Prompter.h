#pragma once

#include <optional>

#include <QFont>
#include <QString>

class QDialog;
class QPrinter;
class QWidget;

// Every message box, question, file dialog, printer dialog, font dialog and modal window of the program
// goes through a Prompter, so that tests can answer them from a script.
class Prompter
{
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No };

    struct Message
    {
        QString text;
        QString title;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
    };

    // The two titles the program's message boxes carry.
    static QString tipTitle() { return QStringLiteral("温馨提示"); }
    static QString defaultTitle() { return QStringLiteral("信息："); }

    virtual ~Prompter() = default;

    virtual Answer show(const Message &message, QWidget *parent) = 0;
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
            = 0;
    // Returns whether the user confirmed the printer dialog; the printer carries the chosen settings.
    virtual bool choosePrinter(QPrinter &printer, QWidget *parent) = 0;
    virtual std::optional<QFont> chooseFont(const QFont &initial, QWidget *parent) = 0;
    // Runs a modal window of the program and returns its result code.
    virtual int runDialog(QDialog &dialog) = 0;
    // Asks for a secret (a password) in a box that does not show what is typed; nullopt when the user cancels or
    // nobody can be asked.
    virtual std::optional<QString> askSecret(const QString &, const QString &, QWidget *) { return std::nullopt; }

    // An information box with an OK button.
    void inform(const QString &text, const QString &title, QWidget *parent = nullptr, Icon icon = Icon::Information)
    {
        show({text, title, icon, Buttons::Ok}, parent);
    }
    // A Yes/No question; true only for Yes.
    bool ask(const QString &text, const QString &title, QWidget *parent = nullptr)
    {
        return show({text, title, Icon::Question, Buttons::YesNo}, parent) == Answer::Yes;
    }
};
