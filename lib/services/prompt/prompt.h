#pragma once

// Messages and questions for the user. The library code asks through tPrompt; the program that runs it
// (GUI, command-line tool, test) installs the implementation that fits it.

#include <QFlags>
#include <QString>

namespace kdr {

enum class tPromptIcon { None, Information, Warning, Error, Question };

enum class tPromptButton : unsigned {
    None = 0,
    Ok = 1u << 0,
    Cancel = 1u << 1,
    Yes = 1u << 2,
    No = 1u << 3,
    Retry = 1u << 4,
    Close = 1u << 5,
};
Q_DECLARE_FLAGS(tPromptButtons, tPromptButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(tPromptButtons)

struct tPromptMessage {
    QString title;
    QString instruction; // the main line, shown prominently; may be empty
    QString content;
    tPromptIcon icon = tPromptIcon::Information;
    tPromptButtons buttons = tPromptButton::Ok;
    tPromptButton defaultButton = tPromptButton::None;
    // A check box below the message ("Don't show this message again"); none when empty.
    QString verification;
};

struct tPromptAnswer {
    tPromptButton button = tPromptButton::None; // None: the message was closed without a choice
    bool verified = false;                      // the verification check box was ticked
};

class tPrompt {
public:
    virtual ~tPrompt() = default;
    // Shows the message modally and returns the user's choice.
    virtual tPromptAnswer Show(const tPromptMessage& message) = 0;

    void Info(const QString& title, const QString& text);
    void Warning(const QString& title, const QString& text);
    void Error(const QString& title, const QString& text);
    // True for Yes.
    bool Question(const QString& title, const QString& text,
                  tPromptButton defaultButton = tPromptButton::Yes);
};

// The implementation installed by the program; until one is installed, messages go nowhere and
// every question is answered with None.
tPrompt& CurrentPrompt();
// Returns the previous implementation; nullptr uninstalls. The caller keeps ownership.
tPrompt* SetCurrentPrompt(tPrompt* prompt);

// A plain information box captioned with the application's name.
void ShowInfo(const QString& text);

// A message with a verification check box captioned with the given text or, when it is empty, with
// "Don't show this message again\n ". Returns the pressed button's value, negated when a verification
// text was given and the box was ticked.
int ConfirmDontShowAgain(const QString& title, const QString& instruction, const QString& content,
                         tPromptIcon icon, tPromptButtons buttons, const QString& verification = {});

} // namespace kdr
