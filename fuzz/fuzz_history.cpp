// A history loaded from any bytes: the reader, the checker, the statistics and the writer must
// neither crash nor read out of bounds, and what the writer produces, with or without the capacity
// limit, must read back to a history that writes the very same bytes again.

#include "kdrcheck.h"
#include "kdru.h"
#include "uhitstats.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Saves the history and checks that the file image holds exactly what the model kept.
void SaveAndReread(kdr::tKdr& history, bool capacityLimited) {
    history.SetReadOnly(false);
    const std::vector<std::uint8_t> saved = history.SaveToBytes();
    if (saved.size() != 256u + saved[251] + 256u * saved[252]) std::abort();
    kdr::tKdr reread;
    if (!reread.LoadFromBytes(saved.data(), saved.size(), capacityLimited)) std::abort();
    reread.SetReadOnly(false);
    if (reread.DrawCount() != history.DrawCount() || reread.Records() != history.Records() ||
        reread.RangeStart() != history.RangeStart() || reread.SaveToBytes() != saved)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kdr::CheckHistoryBytes(data, size);
    kdr::tKdr history;
    if (!history.LoadFromBytes(data, size, true)) return 0;
    const int count = history.DrawCount();
    if (count > 0) {
        history.NextDrawDate(count);
        history.NextDrawDate(0);
        history.FindByDate(history.PackedDateOf(count / 2 + 1));
        for (int e = 0; e < history.EntryCount(); ++e)
            history.EntrySpan(e);
        kdr::ComputeTotals(history);
        const kdr::THitStats stats(history);
        stats.MedianSkip(history.Number(count, 1), count);
        history.ExpectedHits(history.Number(count, 1), count);
    }
    SaveAndReread(history, true);

    // Without the limit every drawing counts, and only the 16-bit length field bounds the save.
    kdr::tKdr unlimited;
    if (!unlimited.LoadFromBytes(data, size, false)) std::abort();
    SaveAndReread(unlimited, false);
    return 0;
}
