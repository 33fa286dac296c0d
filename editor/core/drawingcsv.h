#pragma once

// Drawings as text lines "date,n1..nN[,b1..bB][,ballset]", the form kdrtool import reads: copied from
// the grid, and pasted from the clipboard (also tab-separated, as spreadsheets and web pages copy).

#include "kdru.h"

#include <QString>
#include <vector>

namespace kdr {

struct tPastedDrawings {
    std::vector<tDrawRecord> records;
    // The first bad line (1-based) and why; 0 when every line is a drawing.
    int badLine = 0;
    QString reason;
};

// Each line is checked against the structure in force at its date; nothing is taken when one fails.
tPastedDrawings ParseDrawings(const tKdr& history, const QString& text);
// Appends the records in their order; false when the history takes no drawings.
bool AppendDrawings(tKdr& history, const std::vector<tDrawRecord>& records);
// One line per drawing, in the form ParseDrawings reads.
QString DrawingsText(const tKdr& history, const std::vector<int>& drawings);

} // namespace kdr
