#pragma once

// The message viewer: one stored vendor message at a time, with previous/next, delete to the trash and
// links that open in the browser.

#include "alertstore.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace kdr {

class tRichTextView;

class tMessageViewerWindow : public QDialog {
public:
    // dateFormat (Qt's notation) dates the caption.
    tMessageViewerWindow(tStoredAlerts& alerts, QString dateFormat, QWidget* owner = nullptr);

    // Opens a clicked link's address; OpenWebAddress unless a test sets another.
    void SetOpener(std::function<bool(const QString&)> opener);

    tRichTextView* Text() const { return m_text; }
    QPushButton* PreviousButton() const { return m_previous; }
    QPushButton* NextButton() const { return m_next; }
    QToolButton* DeleteButton() const { return m_delete; }
    QPushButton* CloseButton() const { return m_close; }
    QLabel* LinkLabel() const { return m_linkLabel; }

private:
    void ShowCurrent();
    void ShowNoMessages();
    void DeleteCurrent();
    void OpenLink(const QString& address);

    tStoredAlerts& m_alerts;
    QString m_dateFormat;
    std::function<bool(const QString&)> m_opener;
    tRichTextView* m_text;
    QPushButton* m_previous;
    QPushButton* m_next;
    QToolButton* m_delete;
    QLabel* m_linkLabel;
    QPushButton* m_close;
};

// tAlertViewer for the programs: the window, shown modally.
class tMessageViewer final : public tAlertViewer {
public:
    tMessageViewer(QWidget* owner, QString dateFormat)
        : m_owner(owner), m_dateFormat(std::move(dateFormat)) {}
    void Show(tStoredAlerts& alerts) override;

private:
    QWidget* m_owner;
    QString m_dateFormat;
};

} // namespace kdr
