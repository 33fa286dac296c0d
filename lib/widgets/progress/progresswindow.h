#pragma once

#include "downloadprogress.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kdr {

class tGradientPanel;

// The progress window of one transfer at a time. While it is shown, the window that started the
// transfer takes no input and refuses to close, even after the user closed this one and the transfer
// is still stopping: what the transfer uses must outlive it. Esc presses Cancel; the close button
// cancels and hides the window the first time and is refused after that.
class tProgressWindow final : public QDialog, public tDownloadProgress {
public:
    // owner: the window the transfers start from; may be null.
    explicit tProgressWindow(QWidget* owner = nullptr);
    ~tProgressWindow() override;

    void ApplyColours() override;
    void Show() override;
    void Close() override;

    // How often, at most, the user's input runs while pieces arrive; 0: at every piece, and every
    // piece is shown at once, for tests that act at a given piece.
    void SetInputInterval(int milliseconds) { m_inputInterval = milliseconds; }

    QPushButton* PauseButton() const { return m_pause; }
    QPushButton* CancelButton() const { return m_cancel; }
    QProgressBar* Bar() const { return m_bar; }
    QLabel* TitleLabel() const { return m_title; }
    QLabel* FileLabel() const { return m_file; }
    QLabel* StateLabel() const { return m_state; }
    QLabel* AmountLabel() const { return m_amount; }

protected:
    void ShowTitle(const QString& title) override;
    void ShowFileName(const QString& name) override;
    void ShowStateText(const QString& text) override;
    void ShowAmount(const QString& text) override;
    void ShowBar(qint64 position, qint64 total) override;
    void ShowPaused(bool paused) override;
    void LetMessagesRun() override;
    void WaitForInput() override;

    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BlockOwner(bool block);
    // Puts the latest file name, amount and bar position on the panel when the display interval has
    // passed since it last took values, or now.
    void ShowLatest(bool now);
    void ShowBarNow();

    QWidget* m_ownerWindow;
    QLabel* m_state;
    QLabel* m_title;
    QLabel* m_file;
    QLabel* m_amount;
    QProgressBar* m_bar;
    QPushButton* m_pause;
    QPushButton* m_cancel;
    tGradientPanel* m_upper;
    QElapsedTimer m_painted;
    // When the panel last took values; invalid until the first piece of a transfer is shown.
    QElapsedTimer m_shown;
    QString m_latestFile;
    QString m_latestAmount;
    qint64 m_latestPosition = 0;
    qint64 m_latestTotal = 0;
    bool m_fileDue = false;
    bool m_amountDue = false;
    bool m_barDue = false;
    QElapsedTimer m_inputRan;
    int m_inputInterval = 1;
    bool m_ownerBlocked = false;
    bool m_closing = false;
    // The bar holds ints: larger totals are shifted down.
    qint64 m_barTotal = -1;
    int m_barShift = 0;
    int m_barLevel = -1;
};

} // namespace kdr
