#pragma once

#include "prompt.h"

#include <cstdio>

namespace kdr {

// For command-line programs: prints every message as the dialog would show it (instruction, then
// text) and answers each question with Yes or No as the command line said. It cannot ask for a value,
// so every input question is printed and left unanswered.
class tConsolePrompt final : public tPrompt {
public:
    tConsolePrompt(std::FILE* out, bool answerYes) : m_out(out), m_answerYes(answerYes) {}
    tPromptAnswer Show(const tPromptMessage& message) override;
    tInputAnswer Ask(const tInputQuestion& question) override;

private:
    std::FILE* m_out;
    bool m_answerYes;
};

} // namespace kdr
