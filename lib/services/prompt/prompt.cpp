#include "prompt.h"

#include <QCoreApplication>
#include <utility>

namespace kdr {

using namespace Qt::StringLiterals;

namespace {

class tSilentPrompt final : public tPrompt {
public:
    tPromptAnswer Show(const tPromptMessage&) override { return {}; }
};

tSilentPrompt g_silent;
tPrompt* g_current = nullptr;

tPromptMessage Message(const QString& title, const QString& text, tPromptIcon icon, tPromptButtons buttons) {
    tPromptMessage message;
    message.title = title;
    message.content = text;
    message.icon = icon;
    message.buttons = buttons;
    return message;
}

} // namespace

void tPrompt::Info(const QString& title, const QString& text) {
    Show(Message(title, text, tPromptIcon::Information, tPromptButton::Ok));
}

void tPrompt::Warning(const QString& title, const QString& text) {
    Show(Message(title, text, tPromptIcon::Warning, tPromptButton::Ok));
}

void tPrompt::Error(const QString& title, const QString& text) {
    Show(Message(title, text, tPromptIcon::Error, tPromptButton::Ok));
}

bool tPrompt::Question(const QString& title, const QString& text, tPromptButton defaultButton) {
    auto message = Message(title, text, tPromptIcon::Question, tPromptButton::Yes | tPromptButton::No);
    message.defaultButton = defaultButton;
    return Show(message).button == tPromptButton::Yes;
}

std::optional<QString> tPrompt::AskText(const QString& title, const QString& instruction,
                                        const QString& initial) {
    tInputQuestion question;
    question.title = title;
    question.instruction = instruction;
    question.text = initial;
    const tInputAnswer answer = Ask(question);
    return answer.accepted ? std::optional(answer.text) : std::nullopt;
}

std::optional<int> tPrompt::AskNumber(const QString& title, const QString& instruction, int initial,
                                      int minimum, int maximum) {
    tInputQuestion question;
    question.title = title;
    question.instruction = instruction;
    question.kind = tInputKind::Number;
    question.number = initial;
    question.minimum = minimum;
    question.maximum = maximum;
    const tInputAnswer answer = Ask(question);
    return answer.accepted ? std::optional(answer.number) : std::nullopt;
}

std::optional<QDate> tPrompt::AskDate(const QString& title, const QString& instruction, const QDate& initial,
                                      const QDate& minimum, const QDate& maximum) {
    tInputQuestion question;
    question.title = title;
    question.instruction = instruction;
    question.kind = tInputKind::Date;
    question.date = initial;
    question.minimumDate = minimum;
    question.maximumDate = maximum;
    const tInputAnswer answer = Ask(question);
    return answer.accepted ? std::optional(answer.date) : std::nullopt;
}

QString WithLineFeeds(const QString& text) {
    QString lines = text;
    return lines.replace(u"\r\n"_s, u"\n"_s).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

tPrompt& CurrentPrompt() {
    return g_current != nullptr ? *g_current : g_silent;
}

tPrompt* SetCurrentPrompt(tPrompt* prompt) {
    return std::exchange(g_current, prompt);
}

void ShowInfo(const QString& text) {
    CurrentPrompt().Info(QCoreApplication::applicationName(), text);
}

int ConfirmDontShowAgain(const QString& title, const QString& instruction, const QString& content,
                         tPromptIcon icon, tPromptButtons buttons, const QString& verification) {
    tPromptMessage message = Message(title, content, icon, buttons);
    message.instruction = instruction;
    message.verification = verification.isEmpty() ? u"Don't show this message again\n "_s : verification;
    const tPromptAnswer answer = CurrentPrompt().Show(message);
    const int button = static_cast<int>(answer.button);
    return !verification.isEmpty() && answer.verified ? -button : button;
}

} // namespace kdr
