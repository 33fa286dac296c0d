#include "scriptedprompt.h"

namespace kdr {

tScriptedPrompt::tScriptedPrompt() : m_previous(SetCurrentPrompt(this)) {}

tScriptedPrompt::~tScriptedPrompt() {
    SetCurrentPrompt(m_previous);
}

tPromptAnswer tScriptedPrompt::Show(const tPromptMessage& message) {
    shown.push_back(message);
    if (answers.empty()) return {};
    const tPromptAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

tInputAnswer tScriptedPrompt::Ask(const tInputQuestion& question) {
    asked.push_back(question);
    if (inputAnswers.empty()) return {};
    const tInputAnswer answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

} // namespace kdr
