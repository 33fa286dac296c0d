#pragma once

// The download progress window as the core drives it: what is fetched, how much has arrived, and the
// user's Pause/Resume and Cancel. The state and its rules live here; an implementation only shows them
// (the display hooks) and lets the user's input run while a transfer waits in SetPosition.
//
// Owner's order per transfer: InitProgress, ApplyColours, Show, then SetPosition from the transfer's
// progress callback (reading Cancelled after each), then Close.

#include <QString>
#include <QtGlobal>

namespace kdr {

class tDownloadProgress {
public:
    tDownloadProgress() = default;
    virtual ~tDownloadProgress() = default;
    tDownloadProgress(const tDownloadProgress&) = delete;
    tDownloadProgress& operator=(const tDownloadProgress&) = delete;

    // ---- The owner's calls
    // Starts a transfer afresh: not paused or cancelled, position 0, nothing shown yet, unit "bytes".
    void InitProgress(const QString& title, const QString& fileName, qint64 total);
    virtual void ApplyColours() {}
    virtual void Show() {}
    virtual void Close() {}
    // Moves the bar, rewrites the amount only when the count changed, lets the user's input run, and
    // holds the caller while paused and not cancelled.
    void SetPosition(qint64 done);
    // Replaces the "Downloading:" text.
    void SetStateText(const QString& text);
    void SetUnitText(const QString& text);
    void SetFileName(const QString& name);
    bool Cancelled() const { return m_cancelled; }

    // ---- The user's buttons
    void Pause();
    void Resume();
    // Also ends a pause.
    void Cancel();
    // The window's close button: cancels; true when the window may close, which it may only the first time.
    bool CloseRequested();

    bool Paused() const { return m_paused; }
    qint64 Total() const { return m_total; }
    qint64 Position() const { return m_position; }
    // The count the amount text shows; -1 when none is shown.
    qint64 LastShown() const { return m_lastShown; }
    const QString& UnitText() const { return m_unitText; }

    // "0 of 123,456 bytes"
    static QString AmountText(qint64 done, qint64 total, const QString& unit);

protected:
    virtual void ShowTitle(const QString&) {}
    virtual void ShowFileName(const QString&) {}
    virtual void ShowStateText(const QString&) {}
    virtual void ShowAmount(const QString&) {}
    virtual void ShowBar(qint64 /*position*/, qint64 /*total*/) {}
    // The Pause button's caption turns to "Resume" and back.
    virtual void ShowPaused(bool) {}
    // Runs pending user input without waiting for any.
    virtual void LetMessagesRun() = 0;
    // Waits for user input and runs it; the pause loop calls it until Resume or Cancel.
    virtual void WaitForInput() { LetMessagesRun(); }

private:
    bool m_paused = false;
    bool m_cancelled = false;
    qint64 m_total = 0;
    qint64 m_position = 0;
    qint64 m_lastShown = -1;
    QString m_unitText = QStringLiteral("bytes");
};

} // namespace kdr
