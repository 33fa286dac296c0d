#include "messageviewer.h"

#include "debuglog.h"
#include "desktopopen.h"
#include "prompt.h"
#include "richtextview.h"
#include "safeformat.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace kdr {

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"View Messages from Zentavo"_s;
constexpr int kMessageFontSize = 11;

} // namespace

tMessageViewerWindow::tMessageViewerWindow(tStoredAlerts& alerts, QString dateFormat, QWidget* owner)
    : QDialog(owner), m_alerts(alerts), m_dateFormat(std::move(dateFormat)), m_opener(OpenWebAddress),
      m_text(new tRichTextView(this)), m_previous(new QPushButton(u"<"_s, this)),
      m_next(new QPushButton(u">"_s, this)), m_delete(new QToolButton(this)), m_linkLabel(new QLabel(this)),
      m_close(new QPushButton(u"Close"_s, this)) {
    setWindowTitle(kCaption);
    QFont font(u"Tahoma"_s);
    font.setPointSize(8);
    setFont(font);

    m_previous->setToolTip(u"View Previous Message"_s);
    m_next->setToolTip(u"View Next Message"_s);
    m_delete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_delete->setToolTip(u"Delete this message file (will be sent to recycle bin)."_s);
    m_linkLabel->setTextFormat(Qt::PlainText);
    m_linkLabel->setAlignment(Qt::AlignCenter);
    m_linkLabel->hide();
    for (QPushButton* button : {m_previous, m_next, m_close})
        button->setAutoDefault(false);

    auto* panel = new QHBoxLayout;
    panel->addWidget(m_previous);
    panel->addWidget(m_next);
    panel->addWidget(m_delete);
    panel->addWidget(m_linkLabel, 1);
    panel->addStretch();
    panel->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(m_text, 1);
    layout->addLayout(panel);

    connect(m_previous, &QPushButton::clicked, this, [this] {
        m_alerts.GoBack();
        ShowCurrent();
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        m_alerts.GoForward();
        ShowCurrent();
    });
    connect(m_delete, &QToolButton::clicked, this, &tMessageViewerWindow::DeleteCurrent);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    m_text->SetLinkHandler([this](const QString& address) { OpenLink(address); });

    resize(628, 440);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ShowCurrent();
}

void tMessageViewerWindow::SetOpener(std::function<bool(const QString&)> opener) {
    m_opener = std::move(opener);
}

void tMessageViewerWindow::ShowCurrent() {
    m_linkLabel->hide();
    if (m_alerts.HasCurrent()) {
        const tAlertView view = m_alerts.View(m_dateFormat);
        QFont font = m_text->document()->defaultFont();
        font.setPointSize(kMessageFontSize);
        m_text->document()->setDefaultFont(font);
        m_text->ShowDocument(view.page.text);
        setWindowTitle(view.caption);
        m_delete->setToolTip(view.deleteHint);
    } else {
        ShowNoMessages();
        setWindowTitle(kCaption);
    }
    m_previous->setEnabled(m_alerts.CanGoBack());
    m_next->setEnabled(m_alerts.CanGoForward());
    m_delete->setEnabled(m_alerts.CanDelete());
}

void tMessageViewerWindow::ShowNoMessages() {
    m_text->clear();
    QTextCursor cursor(m_text->document());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    QTextCharFormat format;
    format.setFontFamilies({u"Tahoma"_s});
    format.setFontPointSize(20);
    format.setFontWeight(QFont::Bold);
    format.setForeground(QColor(Qt::red));
    cursor.insertText(QString(5, QChar::LineSeparator) + NoSavedMessagesText(), format);
}

void tMessageViewerWindow::DeleteCurrent() {
    if (!m_alerts.HasCurrent()) return;
    const QString name = m_alerts.Messages()[static_cast<std::size_t>(m_alerts.Current())].fileName;
    if (!m_alerts.DeleteCurrent()) {
        CurrentPrompt().Warning(
            windowTitle(),
            FormatText("The message file %s could not be sent to the trash; it is kept.", name));
    }
    ShowCurrent();
}

void tMessageViewerWindow::OpenLink(const QString& address) {
    m_linkLabel->setText(u"Opening page: "_s + address);
    m_linkLabel->show();
    m_linkLabel->repaint();
    if (m_opener(address)) {
        m_linkLabel->hide();
        return;
    }
    LogFmt("ViewMessages: link <%s> refused", address);
    m_linkLabel->setText(u"Not opened, this is no web or mail address: "_s + address);
}

void tMessageViewer::Show(tStoredAlerts& alerts) {
    tMessageViewerWindow window(alerts, m_dateFormat, m_owner);
    window.exec();
}

} // namespace kdr
