/*
 * Shows a text in a read-only dialog and wraps it in its own code, with the edit control's
 * wrapping switched off. The constructor splits the text into paragraphs once and keeps them, so
 * each later layout starts from the unwrapped text. Rewrap turns the viewport's width into
 * characters per line and fills the control again; it runs at the end of construction and then
 * from the event filter whenever the viewport is resized.
 */
#include "textviewer.h"

#include "textcodec.h"
#include "textreflow.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace kdr {

using namespace Qt::StringLiterals;

namespace {

QFont MemoFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({u"Lucida Console"_s, font.family()});
    font.setPixelSize(16);
    return font;
}

} // namespace

tTextViewer::tTextViewer(QWidget* owner, const QString& caption, const QString& text)
    : QDialog(owner), m_memo(new QPlainTextEdit(this)), m_ok(new QPushButton(u"OK"_s, this)),
      m_paragraphs(SplitParagraphs(text)) {
    setWindowTitle(caption);
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Always there, so that showing it never narrows the text and starts another reflow.
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setFont(MemoFont());
    QPalette colours = m_memo->palette();
    colours.setColor(QPalette::Base, QColor(0x00, 0x00, 0x80));
    colours.setColor(QPalette::Text, Qt::white);
    m_memo->setPalette(colours);
    m_memo->viewport()->installEventFilter(this);

    auto* buttons = new QDialogButtonBox(this);
    buttons->setCenterButtons(true);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_memo, 1);
    layout->addWidget(buttons);
    PlaceWindow(owner);
    Rewrap();
}

void tTextViewer::PlaceWindow(QWidget* owner) {
    const QScreen* screen =
        owner != nullptr && owner->screen() != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    if (owner != nullptr) {
        const QRect place = owner->frameGeometry();
        // An owner 400 pixels wide on a screen with 1920 available gives a window of 640; the
        // owner's height is taken unchanged.
        resize(std::max(place.width(), available.width() / 3), place.height());
        move(place.topLeft());
        return;
    }
    resize(available.width() / 2, available.height() / 2);
    // The window's own rectangle is read here, so the resize has to come first.
    move(available.center() - rect().center());
}

bool tTextViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_memo->viewport() && event->type() == QEvent::Resize) Rewrap();
    return QDialog::eventFilter(watched, event);
}

void tTextViewer::Rewrap() {
    // One letter stands for all because the font is asked for as fixed pitch. The lower bound of 1
    // keeps the division below from dividing by zero.
    const int charWidth = std::max(QFontMetrics(m_memo->font()).horizontalAdvance(u'W'), 1);
    const int lineWidth = m_memo->viewport()->width() / charWidth;
    // A viewport of 805 pixels with 10 per character gives 80, and so does one of 809: the text is
    // then left alone, and with it the scroll position. The initial -1 matches no real width, so
    // the first call fills the control.
    if (lineWidth == m_lineWidth) return;
    m_lineWidth = lineWidth;
    m_memo->setPlainText(Reflow(m_paragraphs, lineWidth));
}

QString LoadViewerText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return FromCp1252(file.readAll());
}

void ShowText(QWidget* owner, const QString& caption, const QString& text) {
    tTextViewer viewer(owner, caption, text);
    viewer.exec();
}

void ShowTextFile(QWidget* owner, const QString& caption, const QString& path) {
    ShowText(owner, caption, LoadViewerText(path));
}

} // namespace kdr
