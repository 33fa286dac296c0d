#pragma once

#include "prompt.h"

namespace kdr {

// The programs' prompt: every message and question as a modal dialog over the active window.
// Installs itself as the current prompt for its lifetime.
class tWidgetPrompt final : public tPrompt {
public:
    tWidgetPrompt();
    ~tWidgetPrompt() override;
    tWidgetPrompt(const tWidgetPrompt&) = delete;
    tWidgetPrompt& operator=(const tWidgetPrompt&) = delete;

    tPromptAnswer Show(const tPromptMessage& message) override;
    tInputAnswer Ask(const tInputQuestion& question) override;

private:
    tPrompt* m_previous;
};

} // namespace kdr
