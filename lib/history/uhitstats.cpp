/*
 * Places single drawings and numbers within the statistics range of a history. ComputeTotals walks
 * the range once, gathers sums, counts and spreads, then sorts the sums so that RankOfSum can
 * search them. THitStats builds a sorted index of number appearances in its constructor, and its
 * queries begin with a binary search in it, from the range start to a given drawing. The index is
 * a snapshot while the range start is read from the history at each query, so the history must
 * outlive the object and changed drawings need a new one.
 */
#include "uhitstats.h"

#include <algorithm>
#include <cmath>

namespace kdr {

// Needs sortedSums in ascending order, which ComputeTotals sees to at its end. With sums 90, 100,
// 100, 120 the rank of 100 is 1 below, 2 equal, 1 above.
tRangeTotals::SumRank tRangeTotals::RankOfSum(int sum) const {
    const auto lower = std::lower_bound(sortedSums.begin(), sortedSums.end(), sum);
    const auto upper = std::upper_bound(lower, sortedSums.end(), sum);
    return {static_cast<int>(lower - sortedSums.begin()), static_cast<int>(upper - lower),
            static_cast<int>(sortedSums.end() - upper)};
}

tRangeTotals ComputeTotals(const tKdr& history) {
    tRangeTotals totals;
    // An invalid history, like an empty range, yields the defaults, so the lowest values stay at
    // INT_MAX.
    if (!history.IsValid()) return totals;
    const int first = std::max(1, history.RangeStart());
    const int last = std::min(history.RangeStop(), history.DrawCount());
    long long total = 0;
    for (int i = first; i <= last; ++i) {
        const int sum = history.MainSum(i);
        totals.sortedSums.push_back(sum);
        total += sum;
        totals.lowestSum = std::min(totals.lowestSum, sum);
        totals.highestSum = std::max(totals.highestSum, sum);
        ++totals.odd[static_cast<std::size_t>(history.OddCount(i))];
        ++totals.low[static_cast<std::size_t>(history.LowCount(i))];
        ++totals.inL5[static_cast<std::size_t>(history.RepeatCount(i, 5))];
        ++totals.inL10[static_cast<std::size_t>(history.RepeatCount(i, 10))];
        // nearbyint rounds halves to even in the default rounding mode.
        const int deviation = static_cast<int>(std::nearbyint(history.StdDev(i)));
        ++totals.deviation[deviation];
        totals.lowestDeviation = std::min(totals.lowestDeviation, deviation);
        totals.highestDeviation = std::max(totals.highestDeviation, deviation);
        const int gap = history.UniqueGaps(i);
        ++totals.gaps[gap];
        totals.lowestGap = std::min(totals.lowestGap, gap);
        totals.highestGap = std::max(totals.highestGap, gap);
    }
    const auto size = static_cast<long long>(totals.sortedSums.size());
    if (size > 0) {
        totals.averageSum = static_cast<double>(total / size);
        std::sort(totals.sortedSums.begin(), totals.sortedSums.end());
        // For an even count this is the upper of the two middle sums; their mean is cut to a whole
        // number, so 100 and 103 give 101.
        const auto middle = totals.sortedSums.begin() + size / 2;
        totals.medianSum = size % 2 == 1 ? *middle : (*(middle - 1) + *middle) / 2;
    }
    return totals;
}

THitStats::THitStats(const tKdr& history) : m_history(history) {
    // Entries come in drawing order, so placing them by key alone leaves them fully sorted.
    constexpr std::size_t kKeys = 100 + 256;
    const int drawSize = history.DrawSize();
    const int slots = drawSize + history.BonusCount();
    const auto keyOf = [drawSize](const std::uint8_t* record, int s) {
        return static_cast<std::size_t>(record[3 + s]) + (s < drawSize ? 0u : 100u);
    };
    // A counting sort: each key is counted one place higher, so the running sum turns start[k]
    // into the first position of key k. Counts 2, 0, 1 for keys 0 to 2 become starts 0, 2, 2.
    std::vector<std::size_t> start(kKeys + 1, 0);
    for (int i = 1; i <= history.DrawCount(); ++i)
        for (int s = 0; s < slots; ++s)
            ++start[keyOf(history.RecordBytes(i), s) + 1];
    for (std::size_t k = 1; k <= kKeys; ++k)
        start[k] += start[k - 1];
    m_entries.resize(start[kKeys]);
    for (int i = 1; i <= history.DrawCount(); ++i) {
        const std::uint8_t* record = history.RecordBytes(i);
        for (int s = 0; s < slots; ++s) {
            const std::size_t key = keyOf(record, s);
            // The key fills the bits above the lower 16 and the drawing those 16: key 7 in drawing
            // 3 is stored as 458755.
            m_entries[start[key]++] =
                static_cast<std::uint32_t>(key) * 65536u + static_cast<std::uint32_t>(i);
        }
    }
}

int THitStats::RangeStart() const {
    return std::max(1, m_history.RangeStart());
}

std::pair<const std::uint32_t*, const std::uint32_t*> THitStats::Appearances(int key, int last) const {
    const int start = RangeStart();
    // Two null pointers compare equal, so callers see no appearances.
    if (key < 0 || last < start) return {nullptr, nullptr};
    const auto base = static_cast<std::uint32_t>(key) * 65536u;
    const auto from =
        std::lower_bound(m_entries.begin(), m_entries.end(), base + static_cast<std::uint32_t>(start));
    // Without the cap at 65535, a larger last would carry into the entries of the next key.
    const auto to =
        std::upper_bound(from, m_entries.end(), base + static_cast<std::uint32_t>(std::min(last, 65535)));
    return {m_entries.data() + (from - m_entries.begin()), m_entries.data() + (to - m_entries.begin())};
}

int THitStats::Hits(int key, int last) const {
    const auto [from, to] = Appearances(key, last);
    return static_cast<int>(to - from);
}

double THitStats::HitRatio(int key, int last) const {
    const double expected = m_history.ExpectedHits(key, last);
    return expected == 0 ? 0.0 : Hits(key, last) / expected;
}

double THitStats::AvgSkip(int key, int last) const {
    const int hits = Hits(key, last);
    if (hits == 0) return 0.0;
    // Drawings without the key, shared out over its hits: 10 drawings with 2 hits give 8 / 2 = 4.
    return static_cast<double>(last - RangeStart() + 1 - hits) / hits;
}

double THitStats::MedianSkip(int key, int last) const {
    const auto [from, to] = Appearances(key, last);
    if (from == to) return 0.0;
    std::vector<int> skips;
    skips.reserve(static_cast<std::size_t>(to - from));
    // The first appearance counts as a skip of 0; the drawings before it and after the last one
    // are left out. Appearances in 3, 5 and 9 give skips 0, 1, 3 and the median 1.
    skips.push_back(0);
    for (const std::uint32_t* p = from + 1; p < to; ++p)
        skips.push_back(static_cast<int>((*p & 0xFFFFu) - (*(p - 1) & 0xFFFFu)) - 1);
    std::sort(skips.begin(), skips.end());
    const std::size_t c = skips.size();
    return c % 2 == 1 ? skips[c / 2] : (skips[c / 2 - 1] + skips[c / 2]) / 2.0;
}

int THitStats::Skipped(int key, int last) const {
    const int start = RangeStart();
    // A last of 0 stands for the first drawing of the range.
    if (last == 0) last = start;
    const auto [from, to] = Appearances(key, last);
    if (from == to) return last - start + 1;
    return last - static_cast<int>(*(to - 1) & 0xFFFFu);
}

} // namespace kdr
