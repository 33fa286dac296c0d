#pragma once

#include "downloadprogress.h"

#include <QStringList>
#include <deque>
#include <functional>

namespace kdr {

// For tests: records what a window would show and plays the user from a script, one action each time
// input may run. A pause that the script leaves without a further action is cancelled, so a test can
// never hang in it.
class tRecordingProgress final : public tDownloadProgress {
public:
    using tUserAction = std::function<void(tDownloadProgress&)>;

    void ApplyColours() override { events.append(QStringLiteral("colours")); }
    void Show() override { events.append(QStringLiteral("show")); }
    void Close() override { events.append(QStringLiteral("close")); }

    std::deque<tUserAction> userActions;
    // "title: ...", "file: ...", "state: ...", "amount: ...", "paused", "running", "colours", "show",
    // "close".
    QStringList events;
    // Every position the bar was moved to.
    std::vector<qint64> positions;

protected:
    void ShowTitle(const QString& title) override { events.append(QStringLiteral("title: ") + title); }
    void ShowFileName(const QString& name) override { events.append(QStringLiteral("file: ") + name); }
    void ShowStateText(const QString& text) override { events.append(QStringLiteral("state: ") + text); }
    void ShowAmount(const QString& text) override { events.append(QStringLiteral("amount: ") + text); }
    void ShowBar(qint64 position, qint64) override;
    void ShowPaused(bool paused) override;
    void LetMessagesRun() override;
    void WaitForInput() override;
};

} // namespace kdr
