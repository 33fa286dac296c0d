#pragma once

#include "guihost.h"
#include "help.h"

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPointer>

class QPoint;
class QWidget;

namespace kdr {

class tHintStyle;

// The programs' hints and help. Hints show white 12-point "Tahoma" on navy, wrapped at a fifth of the
// screen width, after the hint pause and for the hide pause; the help is the program's document.
class tWidgetGuiHost final : public QObject, public tGuiHost {
public:
    // helpDocument: the resource path of the program's help, such as ":/help/kdredit.html".
    explicit tWidgetGuiHost(const QString& helpDocument, QObject* parent = nullptr);
    ~tWidgetGuiHost() override;

    void InitHints() override;
    void SetHintPause(int milliseconds) override;
    void SetHintHidePause(int milliseconds) override;
    void SetShowHints(bool show) override;
    // The help is the document in the resources; the help file's path names the described file beside
    // the program and is not read.
    void ShowHelpContents(const QString& helpFile) override;
    void CloseHelp() override;

    // For hints a widget computes itself (a grid cell's): shown like every other hint.
    void ShowHint(const QPoint& globalPos, const QString& text, QWidget* widget) const;
    tHelp& Help() { return m_help; }
    int HintHidePause() const { return m_hidePause; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    tHelp m_help;
    QPointer<tHintStyle> m_style;
    bool m_hintsInstalled = false;
    bool m_showHints = true;
    int m_hidePause = 15000;
    QPalette m_savedPalette;
    QFont m_savedFont;
};

} // namespace kdr
