#include "recordingprogress.h"

namespace kdr {

void tRecordingProgress::ShowBar(qint64 position, qint64) {
    positions.push_back(position);
}

void tRecordingProgress::ShowPaused(bool paused) {
    events.append(paused ? QStringLiteral("paused") : QStringLiteral("running"));
}

void tRecordingProgress::LetMessagesRun() {
    if (userActions.empty()) return;
    const tUserAction action = std::move(userActions.front());
    userActions.pop_front();
    action(*this);
}

void tRecordingProgress::WaitForInput() {
    if (userActions.empty())
        Cancel();
    else
        LetMessagesRun();
}

} // namespace kdr
