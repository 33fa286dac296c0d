/*
 * Fills lines greedily: each paragraph is split at spaces, its words are cut into pieces that fit,
 * and pieces are joined while the measured line stays within the width. Runs of spaces shrink to
 * one.
 */
#include "hinttext.h"

#include <QFontMetrics>
#include <QStringList>

namespace kdr {

namespace {

// Splits a word wider than a line into pieces that fit, each at least one character.
QStringList Pieces(const QString& word, const QFontMetrics& metrics, int maxWidth) {
    QStringList pieces;
    QString piece;
    for (const QChar c : word) {
        // An empty piece takes its character unmeasured, so even a width of 0 gives one character
        // per piece, not an empty piece.
        if (!piece.isEmpty() && metrics.horizontalAdvance(piece + c) > maxWidth) {
            pieces.append(piece);
            piece.clear();
        }
        piece += c;
    }
    if (!piece.isEmpty()) pieces.append(piece);
    return pieces;
}

} // namespace

QString WrapHint(const QString& text, const QFontMetrics& metrics, int maxWidth) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            for (const QString& piece : Pieces(word, metrics, maxWidth)) {
                const QString longer = line.isEmpty() ? piece : line + QLatin1Char(' ') + piece;
                // Measured with the space included; the piece that does not fit opens the next
                // line.
                if (!line.isEmpty() && metrics.horizontalAdvance(longer) > maxWidth) {
                    lines.append(line);
                    line = piece;
                } else {
                    line = longer;
                }
            }
        }
        // Also reached with an empty line, which keeps blank lines in the text.
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace kdr
