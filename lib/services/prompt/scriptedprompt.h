#pragma once

#include "prompt.h"

#include <deque>
#include <vector>

namespace kdr {

// For tests: records every message and question and answers each from its queue (None, or a cancelled
// question, once the queue is empty).
// Installs itself as the current prompt for its lifetime.
class tScriptedPrompt final : public tPrompt {
public:
    tScriptedPrompt();
    ~tScriptedPrompt() override;
    tScriptedPrompt(const tScriptedPrompt&) = delete;
    tScriptedPrompt& operator=(const tScriptedPrompt&) = delete;

    tPromptAnswer Show(const tPromptMessage& message) override;

    tInputAnswer Ask(const tInputQuestion& question) override;

    void Answer(tPromptButton button, bool verified = false) { answers.push_back({button, verified}); }
    void AnswerText(const QString& text) { inputAnswers.push_back({true, text, 0, {}}); }
    void AnswerNumber(int number) { inputAnswers.push_back({true, {}, number, {}}); }
    void AnswerDate(const QDate& date) { inputAnswers.push_back({true, {}, 0, date}); }
    void CancelInput() { inputAnswers.push_back({}); }

    std::deque<tPromptAnswer> answers;
    std::vector<tPromptMessage> shown;
    std::deque<tInputAnswer> inputAnswers;
    std::vector<tInputQuestion> asked;

private:
    tPrompt* m_previous;
};

} // namespace kdr
