#pragma once

// Reflowing a plain text to a width in characters: lines join into paragraphs, paragraphs wrap with
// a hanging indent for bullets and numbered items.

#include <QString>
#include <QStringList>
#include <vector>

namespace kdr {

// Lines end at CR, LF or CRLF. An indented line continues the paragraph above unless it begins with
// '#', '*' or '=' after its blanks; a line that begins with a letter continues a paragraph that began
// with one. Every other line, empty ones too, begins a paragraph.
std::vector<QString> SplitParagraphs(const QString& text);

// The leading characters before the first letter or digit within the first 13; 0 when there is none.
int HangingIndent(const QString& paragraph);

// Cuts the paragraph at the last blank that lets a line fit the width (or at the width when there is
// none); further lines are indented by the hanging indent. Every line takes at least one character,
// however narrow the width.
QStringList WrapParagraph(const QString& paragraph, int width);

// All paragraphs wrapped, one line of the result per line of the window.
QString Reflow(const std::vector<QString>& paragraphs, int width);

} // namespace kdr
