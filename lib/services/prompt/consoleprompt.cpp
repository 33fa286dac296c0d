#include "consoleprompt.h"

namespace kdr {

namespace {

QByteArray ForTerminal(const QString& text) {
    return WithLineFeeds(text).toUtf8();
}

} // namespace

tPromptAnswer tConsolePrompt::Show(const tPromptMessage& message) {
    const bool question = message.buttons.testFlag(tPromptButton::Yes);
    if (!message.instruction.isEmpty())
        std::fprintf(m_out, "%s\n", ForTerminal(message.instruction).constData());
    std::fprintf(m_out, "%s\n", ForTerminal(message.content).constData());
    if (!question) {
        std::fflush(m_out);
        return {tPromptButton::Ok, false};
    }
    std::fprintf(m_out, "[answered %s]\n", m_answerYes ? "yes" : "no");
    std::fflush(m_out);
    return {m_answerYes ? tPromptButton::Yes : tPromptButton::No, false};
}

tInputAnswer tConsolePrompt::Ask(const tInputQuestion& question) {
    for (const QString* text : {&question.instruction, &question.content})
        if (!text->isEmpty()) std::fprintf(m_out, "%s\n", ForTerminal(*text).constData());
    std::fputs("[not answered]\n", m_out);
    std::fflush(m_out);
    return {};
}

} // namespace kdr
