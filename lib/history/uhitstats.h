#pragma once

// Figures that put each drawing into the distribution of the statistics range: the range
// totals, and THitStats, an index of every number's appearances for the hit queries.

#include "kdru.h"

#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <vector>

namespace kdr {

struct tRangeTotals {
    int lowestSum = INT_MAX;
    int highestSum = 0;
    double averageSum = 0;
    int medianSum = 0;
    // Indexed by k = 0..25: drawings with k odd, low, or repeated numbers.
    std::array<int, 26> odd{};
    std::array<int, 26> low{};
    std::array<int, 26> inL5{};
    std::array<int, 26> inL10{};
    // Rounded standard deviation and unique-gap score to the number of drawings with it.
    std::map<int, int> deviation;
    int lowestDeviation = INT_MAX;
    int highestDeviation = 0;
    std::map<int, int> gaps;
    int lowestGap = INT_MAX;
    int highestGap = 0;
    // Range drawings with a sum below, equal to and above s.
    struct SumRank {
        int below = 0, equal = 0, above = 0;
    };
    SumRank RankOfSum(int sum) const;

    std::vector<int> sortedSums;
};

tRangeTotals ComputeTotals(const tKdr& history);

// A number key is the stored byte for main numbers and 100 + the stored byte for bonus numbers.
class THitStats {
public:
    explicit THitStats(const tKdr& history);

    int Hits(int key, int last) const;
    double HitRatio(int key, int last) const;
    double AvgSkip(int key, int last) const;
    double MedianSkip(int key, int last) const;
    int Skipped(int key, int last) const;
    std::size_t EntryCount() const { return m_entries.size(); }

private:
    // The drawings from the range start to last in which the key was drawn, as an entry range.
    std::pair<const std::uint32_t*, const std::uint32_t*> Appearances(int key, int last) const;
    int RangeStart() const;

    const tKdr& m_history;
    std::vector<std::uint32_t> m_entries;
};

} // namespace kdr
