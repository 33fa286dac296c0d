#pragma once

#include "richtext.h"

#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;
class QTextDocumentFragment;

namespace kdr {

// Replaces the document's content: RTF when the bytes begin with "{\rtf", else Windows-1252 plain text;
// web and mail addresses written in the text become links (MarkWebAddresses).
void FillDocument(QTextDocument& document, const QByteArray& bytes);
void FillDocument(QTextDocument& document, const tRichDocument& rich);

// The selection of a filled document as it looks: the looks its blocks lay out over the text become the
// copy's own character formats, so pasted rich text keeps them.
QTextDocumentFragment LookingFragment(const QTextCursor& selection);

// The address a clicked link stands for: "www." gets "http://". Whether it may be opened is
// OpenWebAddress's decision.
QString WebLinkAddress(const QString& link);

} // namespace kdr
