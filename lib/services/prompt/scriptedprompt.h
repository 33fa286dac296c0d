#pragma once

#include "prompt.h"

#include <deque>
#include <vector>

namespace kdr {

// For tests: records every message and answers from a queue (None once the queue is empty).
// Installs itself as the current prompt for its lifetime.
class tScriptedPrompt final : public tPrompt {
public:
    tScriptedPrompt();
    ~tScriptedPrompt() override;
    tScriptedPrompt(const tScriptedPrompt&) = delete;
    tScriptedPrompt& operator=(const tScriptedPrompt&) = delete;

    tPromptAnswer Show(const tPromptMessage& message) override;

    void Answer(tPromptButton button, bool verified = false) { answers.push_back({button, verified}); }

    std::deque<tPromptAnswer> answers;
    std::vector<tPromptMessage> shown;

private:
    tPrompt* m_previous;
};

} // namespace kdr
