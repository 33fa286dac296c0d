#include "widgetprompt.h"

#include "inputdialog.h"
#include "messagedialog.h"

#include <QApplication>

namespace kdr {

tWidgetPrompt::tWidgetPrompt() : m_previous(SetCurrentPrompt(this)) {}

tWidgetPrompt::~tWidgetPrompt() {
    SetCurrentPrompt(m_previous);
}

tPromptAnswer tWidgetPrompt::Show(const tPromptMessage& message) {
    tMessageDialog dialog(message, QApplication::activeWindow());
    dialog.exec();
    return dialog.Answer();
}

tInputAnswer tWidgetPrompt::Ask(const tInputQuestion& question) {
    tInputDialog dialog(question, QApplication::activeWindow());
    dialog.exec();
    return dialog.Answer();
}

} // namespace kdr
