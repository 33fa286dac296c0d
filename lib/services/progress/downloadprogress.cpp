#include "downloadprogress.h"

#include "safeformat.h"

namespace kdr {

void tDownloadProgress::InitProgress(const QString& title, const QString& fileName, qint64 total) {
    m_paused = false;
    m_cancelled = false;
    m_total = total;
    m_position = 0;
    m_lastShown = -1;
    m_unitText = QStringLiteral("bytes");
    ShowPaused(false);
    ShowTitle(title);
    ShowFileName(fileName);
    ShowBar(0, total);
}

void tDownloadProgress::SetPosition(qint64 done) {
    m_position = done;
    ShowBar(done, m_total);
    if (done != m_lastShown) {
        ShowAmount(AmountText(done, m_total, m_unitText));
        m_lastShown = done;
    }
    LetMessagesRun();
    while (m_paused && !m_cancelled)
        WaitForInput();
}

void tDownloadProgress::SetStateText(const QString& text) {
    ShowStateText(text);
}

void tDownloadProgress::SetUnitText(const QString& text) {
    m_unitText = text;
}

void tDownloadProgress::SetFileName(const QString& name) {
    ShowFileName(name);
}

void tDownloadProgress::Pause() {
    if (m_cancelled) return;
    m_paused = true;
    ShowPaused(true);
}

void tDownloadProgress::Resume() {
    m_paused = false;
    ShowPaused(false);
}

void tDownloadProgress::Cancel() {
    Resume();
    m_cancelled = true;
}

bool tDownloadProgress::CloseRequested() {
    const bool first = !m_cancelled;
    Cancel();
    return first;
}

QString tDownloadProgress::AmountText(qint64 done, qint64 total, const QString& unit) {
    return FormatText("%.0n of %.0n %s", done, total, unit);
}

} // namespace kdr
