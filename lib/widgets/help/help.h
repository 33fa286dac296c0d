#pragma once

#include "helpwindow.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace kdr {

// Marks a window (and what it holds) with its place in the help: the context number is an anchor of
// the help document. 0 clears the mark.
void SetHelpContext(QWidget* widget, int context);
// The context of the widget or of the nearest enclosing one that has one; 0 when none has.
int HelpContextOf(const QWidget* widget);

// A program's help: one document from its resources, shown in the help window. While it exists, F1
// anywhere in the program opens the document at the context of the focused widget.
class tHelp final : public QObject {
public:
    explicit tHelp(QString document, QObject* parent = nullptr);
    ~tHelp() override;

    void ShowContents();
    void ShowContext(int context);
    // Closes the help window if it is open.
    void Close();
    // Null until the help was first shown.
    tHelpWindow* Window() const { return m_window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_document;
    QPointer<tHelpWindow> m_window;
};

} // namespace kdr
