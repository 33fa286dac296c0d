#pragma once

// Messages and questions for the user. The library code asks through tPrompt; the program that runs it
// (GUI, command-line tool, test) installs the implementation that fits it.

#include <QDate>
#include <QFlags>
#include <QString>
#include <climits>
#include <optional>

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

// A question answered with a value typed by the user, under OK and Cancel.
enum class tInputKind { Text, Number, Date };

struct tInputQuestion {
    QString title;
    QString instruction;
    QString content;
    tInputKind kind = tInputKind::Text;
    // The value the editor starts with, of the question's kind.
    QString text;
    int number = 0;
    int minimum = INT_MIN;
    int maximum = INT_MAX;
    QDate date;
    QDate minimumDate;
    QDate maximumDate;
    // How a date is shown, in QDate's format letters; empty: the locale's short format.
    QString dateFormat;
};

struct tInputAnswer {
    bool accepted = false; // false: cancelled or closed
    QString text;
    int number = 0;
    QDate date;
};

class tPrompt {
public:
    virtual ~tPrompt() = default;
    // Shows the message modally and returns the user's choice.
    virtual tPromptAnswer Show(const tPromptMessage& message) = 0;
    // Asks for a value modally; a prompt that cannot ask answers as if cancelled.
    virtual tInputAnswer Ask(const tInputQuestion&) { return {}; }

    void Info(const QString& title, const QString& text);
    void Warning(const QString& title, const QString& text);
    void Error(const QString& title, const QString& text);
    // True for Yes.
    bool Question(const QString& title, const QString& text,
                  tPromptButton defaultButton = tPromptButton::Yes);

    // Each gives no value when the user cancels.
    std::optional<QString> AskText(const QString& title, const QString& instruction,
                                   const QString& initial = {});
    std::optional<int> AskNumber(const QString& title, const QString& instruction, int initial,
                                 int minimum = INT_MIN, int maximum = INT_MAX);
    std::optional<QDate> AskDate(const QString& title, const QString& instruction, const QDate& initial,
                                 const QDate& minimum = {}, const QDate& maximum = {});
};

// The implementation installed by the program; until one is installed, messages go nowhere and
// every question is answered with None.
tPrompt& CurrentPrompt();
// Returns the previous implementation; nullptr uninstalls. The caller keeps ownership.
tPrompt* SetCurrentPrompt(tPrompt* prompt);

// Dialog texts use carriage returns and line feeds alike; labels and terminals want line feeds.
QString WithLineFeeds(const QString& text);

// A plain information box captioned with the application's name.
void ShowInfo(const QString& text);

// A message with a verification check box captioned with the given text or, when it is empty, with
// "Don't show this message again\n ". Returns the pressed button's value, negated when a verification
// text was given and the box was ticked.
int ConfirmDontShowAgain(const QString& title, const QString& instruction, const QString& content,
                         tPromptIcon icon, tPromptButtons buttons, const QString& verification = {});

} // namespace kdr
