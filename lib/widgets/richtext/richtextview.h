#pragma once

// The read-only box that shows a stored message or help document and reports clicked links.

#include <QByteArray>
#include <QTextBrowser>
#include <functional>

namespace kdr {

class tRichTextView : public QTextBrowser {
public:
    explicit tRichTextView(QWidget* parent = nullptr);

    // RTF or plain text (FillDocument).
    void ShowDocument(const QByteArray& bytes);
    // Receives the address of a clicked link, "www." already completed (WebLinkAddress).
    void SetLinkHandler(std::function<void(const QString& address)> handler);

protected:
    // Documents come from outside: nothing they name is ever loaded.
    QVariant loadResource(int type, const QUrl& name) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    std::function<void(const QString&)> m_linkHandler;
};

} // namespace kdr
