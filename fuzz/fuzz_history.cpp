// A history loaded from any bytes: the reader, the checker, the statistics and the writer must
// neither crash nor read out of bounds, and what the writer produces must read back to a history
// that writes the very same bytes again.

#include "kdrcheck.h"
#include "kdru.h"
#include "uhitstats.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kdr::CheckHistoryBytes(data, size);
    kdr::tKdr history;
    if (!history.LoadFromBytes(data, size, true)) return 0;
    const int count = history.DrawCount();
    if (count > 0) {
        history.NextDrawDate(count);
        history.FindByDate(history.PackedDateOf(count / 2 + 1));
        kdr::ComputeTotals(history);
        const kdr::THitStats stats(history);
        stats.MedianSkip(history.Number(count, 1), count);
        history.ExpectedHits(history.Number(count, 1), count);
    }
    history.SetReadOnly(false);
    const std::vector<std::uint8_t> saved = history.SaveToBytes();
    kdr::tKdr reread;
    if (!reread.LoadFromBytes(saved.data(), saved.size(), true)) std::abort();
    reread.SetReadOnly(false);
    if (reread.DrawCount() != history.DrawCount() || reread.SaveToBytes() != saved) std::abort();
    return 0;
}
