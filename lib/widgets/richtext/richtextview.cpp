#include "richtextview.h"

#include "richtextdocument.h"

#include <QMimeData>
#include <QTextDocumentFragment>

namespace kdr {

tRichTextView::tRichTextView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (m_linkHandler) m_linkHandler(WebLinkAddress(url.toString()));
    });
}

void tRichTextView::ShowDocument(const QByteArray& bytes) {
    FillDocument(*document(), bytes);
    // The view's own cursor moved along with the text; a document is read from its top.
    moveCursor(QTextCursor::Start);
}

void tRichTextView::SetLinkHandler(std::function<void(const QString& address)> handler) {
    m_linkHandler = std::move(handler);
}

QVariant tRichTextView::loadResource(int, const QUrl&) {
    return {};
}

QMimeData* tRichTextView::createMimeDataFromSelection() const {
    const QTextCursor selection = textCursor();
    auto* copy = new QMimeData;
    copy->setText(selection.selection().toPlainText());
    copy->setHtml(LookingFragment(selection).toHtml());
    return copy;
}

} // namespace kdr
