#pragma once

// A read-only window over a plain text (release notes, a program's documents) that reflows the text
// whenever its width in characters changes.

#include <QDialog>
#include <QString>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace kdr {

class tTextViewer : public QDialog {
public:
    // Takes the owner's place and size (at least a third of the screen wide); without an owner half the
    // screen, centred.
    tTextViewer(QWidget* owner, const QString& caption, const QString& text);

    QPlainTextEdit* Memo() const { return m_memo; }
    QPushButton* OkButton() const { return m_ok; }
    // Characters per line at the last layout.
    int LineWidth() const { return m_lineWidth; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceWindow(QWidget* owner);
    void Rewrap();

    QPlainTextEdit* m_memo;
    QPushButton* m_ok;
    std::vector<QString> m_paragraphs;
    int m_lineWidth = -1;
};

// The text of a file or a Qt resource (":/..."), Windows-1252; empty when it cannot be read.
QString LoadViewerText(const QString& path);

// Shows the text modally under the caption.
void ShowText(QWidget* owner, const QString& caption, const QString& text);
// Shows the file's text modally; a missing file shows an empty viewer.
void ShowTextFile(QWidget* owner, const QString& caption, const QString& path);

} // namespace kdr
