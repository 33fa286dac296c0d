#include "consoleprompt.h"

namespace kdr {

namespace {

// Dialog texts use carriage returns and line feeds alike; a terminal wants line feeds.
QByteArray ForTerminal(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines.toUtf8();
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

} // namespace kdr
