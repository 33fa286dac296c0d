/*
 * Gives the application's tooltips one look and routes them through ShowHint, which wraps plain
 * text and applies the hide pause. InitHints must run first: it sets the style and installs the
 * event filter that catches tooltip events. Help calls are passed on to m_help.
 */
#include "widgetguihost.h"

#include "hintstyle.h"
#include "hinttext.h"

#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>

namespace kdr {

using namespace Qt::StringLiterals;

tWidgetGuiHost::tWidgetGuiHost(const QString& helpDocument, QObject* parent)
    : QObject(parent), m_help(helpDocument) {}

tWidgetGuiHost::~tWidgetGuiHost() {
    // Without InitHints nothing was saved, and restoring would overwrite the tooltip look with
    // empty values.
    if (!m_hintsInstalled) return;
    QToolTip::setPalette(m_savedPalette);
    QToolTip::setFont(m_savedFont);
}

void tWidgetGuiHost::InitHints() {
    if (m_hintsInstalled) return;
    m_hintsInstalled = true;
    // A new style brings its own hint look: it goes first.
    m_style = new tHintStyle;
    // The application takes ownership of the style, so it is not deleted here.
    QApplication::setStyle(m_style);
    m_savedPalette = QToolTip::palette();
    m_savedFont = QToolTip::font();
    QPalette palette = m_savedPalette;
    palette.setColor(QPalette::ToolTipBase, QColor(0, 0, 128));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    QToolTip::setPalette(palette);
    QToolTip::setFont(QFont(u"Tahoma"_s, 12));
    qApp->installEventFilter(this);
}

void tWidgetGuiHost::SetHintPause(int milliseconds) {
    // Before InitHints there is no style yet and the value is dropped.
    if (m_style != nullptr) m_style->SetWakeUpDelay(milliseconds);
}

void tWidgetGuiHost::SetHintHidePause(int milliseconds) {
    m_hidePause = milliseconds;
}

void tWidgetGuiHost::SetShowHints(bool show) {
    m_showHints = show;
    if (!show) QToolTip::hideText();
}

void tWidgetGuiHost::ShowHelpContents(const QString&) {
    m_help.ShowContents();
}

void tWidgetGuiHost::CloseHelp() {
    m_help.Close();
}

void tWidgetGuiHost::ShowHint(const QPoint& globalPos, const QString& text, QWidget* widget) const {
    if (!m_showHints) return;
    const QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
    // A fifth of the screen: 1920 pixels allow lines of 384.
    const int width = screen != nullptr ? screen->geometry().width() / 5 : 200;
    // Rich text goes through unwrapped, since line breaks put in by width could fall inside its
    // tags.
    const QString shown =
        Qt::mightBeRichText(text) ? text : WrapHint(text, QFontMetrics(QToolTip::font()), width);
    QToolTip::showText(globalPos, shown, widget, {}, m_hidePause);
}

bool tWidgetGuiHost::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // True swallows the event, so while hints are off a widget's own tooltip handling does not see
    // it either.
    if (!m_showHints) return true;
    // Widgets with hints of their own (item views) show them themselves, through ShowHint.
    if (widget->toolTip().isEmpty()) return false;
    ShowHint(static_cast<QHelpEvent*>(event)->globalPos(), widget->toolTip(), widget);
    return true;
}

} // namespace kdr
