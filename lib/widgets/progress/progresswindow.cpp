#include "progresswindow.h"

#include "gradientwidgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <array>
#include <climits>

namespace kdr {

using namespace Qt::StringLiterals;

namespace {

// How often, at most, the panel takes new values and is painted while pieces arrive: a fast transfer
// reports far more pieces than anyone can read, and each new text costs a layout of its glyphs.
constexpr qint64 kDisplayInterval = 100;

// The width of the labels and the bar inside the upper panel.
constexpr int kInnerWidth = 433;

const QColor kMaroon(128, 0, 0);

// The bar's colour below 70 %, from 70 % and from 90 %.
const std::array kLevelColours{QColor(0, 200, 0), QColor(255, 215, 0), QColor(255, 0, 0)};

int LevelOf(qint64 position, qint64 total) {
    if (total <= 0) return 0;
    if (position * 10 >= total * 9) return 2;
    return position * 10 >= total * 7 ? 1 : 0;
}

// Labels of a fixed size: a new text then repaints the label without laying out the window again,
// which a transfer's every piece would otherwise cost.
QLabel* PanelLabel(const QString& objectName, int width, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setFixedSize(width, QFontMetrics(font).height() + 2);
    return label;
}

QPushButton* PanelButton(const QString& text, QWidget* parent) {
    auto* button = new tGradientButton(text, parent);
    button->setFixedSize(114, 26);
    return button;
}

// A title or name wider than its label (a set's title ends in the history folder's path) loses its
// middle; the hint holds it whole.
void ShowElided(QLabel& label, const QString& text) {
    label.setText(label.fontMetrics().elidedText(text, Qt::ElideMiddle, label.width()));
    label.setToolTip(label.text() != text ? text : QString());
}

// Events by which a window takes commands.
bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

tProgressWindow::tProgressWindow(QWidget* owner)
    : QDialog(owner), m_ownerWindow(owner != nullptr ? owner->window() : nullptr) {
    setWindowTitle(u"Download Progress"_s);
    setFixedSize(451, 174);
    setFont(QFont(u"Tahoma"_s, 8));
    QPalette maroon = palette();
    maroon.setColor(QPalette::Window, kMaroon);
    setPalette(maroon);
    setAutoFillBackground(true);

    m_upper = new tGradientPanel(kMaroon, kMaroon, this);
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPixelSize(15);
    m_state = PanelLabel(u"state"_s, kInnerWidth, font(), m_upper);
    m_state->setText(u"Downloading:"_s);
    m_title = PanelLabel(u"title"_s, kInnerWidth, titleFont, m_upper);
    m_title->setAlignment(Qt::AlignHCenter);
    m_file = PanelLabel(u"file"_s, kInnerWidth / 2, font(), m_upper);
    m_amount = PanelLabel(u"amount"_s, kInnerWidth - kInnerWidth / 2, font(), m_upper);
    m_amount->setAlignment(Qt::AlignRight);
    m_bar = new QProgressBar(m_upper);
    m_bar->setFixedSize(kInnerWidth, 18);
    m_bar->setTextVisible(false);
    m_bar->setRange(0, 1);

    auto* upper = new QVBoxLayout(m_upper);
    upper->setContentsMargins(9, 6, 9, 6);
    upper->addWidget(m_state);
    upper->addWidget(m_title);
    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(0);
    fileRow->addWidget(m_file);
    fileRow->addWidget(m_amount);
    upper->addLayout(fileRow);
    upper->addWidget(m_bar, 0, Qt::AlignHCenter);

    auto* lower = new tGradientPanel(QColor(255, 0, 0), kMaroon, this);
    lower->setFixedHeight(41);
    m_pause = PanelButton(u"Pause"_s, lower);
    m_cancel = PanelButton(u"Cancel"_s, lower);
    auto* buttons = new QHBoxLayout(lower);
    buttons->setContentsMargins(12, 0, 12, 0);
    buttons->addWidget(m_pause);
    buttons->addStretch();
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_upper, 1);
    layout->addWidget(lower);

    connect(m_pause, &QPushButton::clicked, this, [this] { Paused() ? Resume() : Pause(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Cancel(); });
}

tProgressWindow::~tProgressWindow() {
    BlockOwner(false);
}

void tProgressWindow::ApplyColours() {
    m_upper->SetColours(QColor(165, 1, 10), kMaroon);
    for (QLabel* label : {m_state, m_title, m_file, m_amount}) {
        QPalette white = label->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(white);
    }
}

void tProgressWindow::Show() {
    m_closing = false;
    BlockOwner(true);
    setWindowModality(Qt::ApplicationModal);
    if (const QScreen* where = screen()) move(where->availableGeometry().center() - rect().center());
    // A window gone again within the first display interval is never painted.
    m_upper->setUpdatesEnabled(false);
    m_painted.start();
    m_shown.invalidate();
    show();
    raise();
    QCoreApplication::processEvents();
}

void tProgressWindow::Close() {
    m_closing = true;
    ShowLatest(true);
    m_upper->setUpdatesEnabled(true);
    hide();
    BlockOwner(false);
    QCoreApplication::processEvents();
}

void tProgressWindow::ShowTitle(const QString& title) {
    ShowElided(*m_title, title);
    // A new transfer: its first piece is shown at once.
    m_shown.invalidate();
}

void tProgressWindow::ShowFileName(const QString& name) {
    m_latestFile = name;
    m_fileDue = true;
}

void tProgressWindow::ShowStateText(const QString& text) {
    m_state->setText(text);
}

void tProgressWindow::ShowAmount(const QString& text) {
    m_latestAmount = text;
    m_amountDue = true;
}

void tProgressWindow::ShowBar(qint64 position, qint64 total) {
    m_latestPosition = position;
    m_latestTotal = total;
    m_barDue = true;
}

void tProgressWindow::ShowLatest(bool now) {
    if (!now && m_inputInterval > 0 && m_shown.isValid() && !m_shown.hasExpired(kDisplayInterval)) return;
    m_shown.start();
    if (m_fileDue) ShowElided(*m_file, m_latestFile);
    if (m_amountDue && m_amount->text() != m_latestAmount) m_amount->setText(m_latestAmount);
    if (m_barDue) ShowBarNow();
    m_fileDue = m_amountDue = m_barDue = false;
}

void tProgressWindow::ShowBarNow() {
    const qint64 total = m_latestTotal;
    if (total != m_barTotal) {
        m_barTotal = total;
        m_barShift = 0;
        while ((total >> m_barShift) > INT_MAX)
            ++m_barShift;
        // A maximum of 0 would turn the bar into a busy indicator.
        m_bar->setRange(0, std::max(1, static_cast<int>(total >> m_barShift)));
    }
    const qint64 shown = std::clamp<qint64>(m_latestPosition >> m_barShift, 0, m_bar->maximum());
    // QProgressBar repaints itself and the panel behind it at once on a new value; the next pass of
    // the event loop paints it together with the labels instead.
    m_bar->setUpdatesEnabled(false);
    m_bar->setValue(static_cast<int>(shown));
    m_bar->setUpdatesEnabled(true);
    if (const int level = LevelOf(m_latestPosition, total); level != m_barLevel) {
        m_barLevel = level;
        QPalette colours = m_bar->palette();
        colours.setColor(QPalette::Highlight, kLevelColours[level]);
        m_bar->setPalette(colours);
    }
}

void tProgressWindow::ShowPaused(bool paused) {
    m_pause->setText(paused ? u"Resume"_s : u"Pause"_s);
}

void tProgressWindow::LetMessagesRun() {
    ShowLatest(false);
    // Input runs at most once per interval; the panel is painted once the first display interval
    // passed, and from then on only where a value changed.
    if (m_inputInterval > 0 && m_inputRan.isValid() &&
        m_inputRan.nsecsElapsed() < m_inputInterval * 1000000LL)
        return;
    m_inputRan.start();
    if (!m_upper->updatesEnabled() && (!m_painted.isValid() || m_painted.hasExpired(kDisplayInterval)))
        m_upper->setUpdatesEnabled(true);
    QCoreApplication::processEvents();
}

void tProgressWindow::WaitForInput() {
    ShowLatest(true);
    m_upper->setUpdatesEnabled(true);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void tProgressWindow::closeEvent(QCloseEvent* event) {
    if (m_closing || CloseRequested())
        event->accept();
    else
        event->ignore();
}

void tProgressWindow::reject() {
    m_cancel->click();
}

bool tProgressWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != m_ownerWindow) return false;
    if (event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return IsInput(event->type());
}

void tProgressWindow::BlockOwner(bool block) {
    if (m_ownerWindow == nullptr || block == m_ownerBlocked) return;
    m_ownerBlocked = block;
    if (block)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

} // namespace kdr
