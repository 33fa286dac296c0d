#pragma once

#include "prompt.h"

#include <QDialog>
#include <utility>
#include <vector>

class QPushButton;
class QCheckBox;

namespace kdr {

// One message or question with its buttons and, when the message has a verification text, the check
// box below it. Esc and the close button choose the escape button a message box would have (the only
// button, else Cancel, Close or No); without one they are refused, so a Yes/Retry question must be
// answered with a button.
class tMessageDialog final : public QDialog {
public:
    explicit tMessageDialog(const tPromptMessage& message, QWidget* parent = nullptr);

    tPromptAnswer Answer() const;
    // Null when the message has no such button.
    QPushButton* Button(tPromptButton button) const;
    // Null when the message has no verification text.
    QCheckBox* Verification() const { return m_verification; }

protected:
    void reject() override;

private:
    void Choose(tPromptButton button);

    tPromptButton m_chosen = tPromptButton::None;
    tPromptButton m_escape = tPromptButton::None;
    QCheckBox* m_verification = nullptr;
    std::vector<std::pair<tPromptButton, QPushButton*>> m_buttons;
};

} // namespace kdr
