#include "entryspans.h"

#include "datetexts.h"

namespace kdr {

namespace {

int FirstDrawingOnOrAfter(const tKdr& history, PackedDate date) {
    int low = 1;
    int high = history.DrawCount() + 1;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (history.PackedDateOf(mid) < date)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

} // namespace

tEntrySpan EntrySpan(const tKdr& history, int entry) {
    tEntrySpan span;
    if (entry < 0 || entry >= history.EntryCount()) return span;
    const bool lastEntry = entry + 1 >= history.EntryCount();
    span.first = FirstDrawingOnOrAfter(history, history.EntryDate(entry));
    span.last =
        lastEntry ? history.DrawCount() : FirstDrawingOnOrAfter(history, history.EntryDate(entry + 1)) - 1;
    span.firstDay = history.EntryDay(entry);
    span.lastDay = lastEntry ? history.DrawDate(history.DrawCount()) : history.EntryDay(entry + 1) - 1;
    return span;
}

QString DeleteRangeItemText(const tEntrySpan& span, const tDateTexts& dates) {
    return QStringLiteral("Drawings %1 to %2 (%3 to %4)")
        .arg(span.first)
        .arg(span.last)
        .arg(dates.Short(span.firstDay), dates.Short(span.lastDay));
}

} // namespace kdr
