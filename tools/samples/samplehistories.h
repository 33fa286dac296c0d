#pragma once

#include "kdru.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kdr {

// A game to generate: its structures and how often it is drawn.
struct tSampleGame {
    std::string fileName{}; // without folder, with ".kdr"
    std::string lottoName{};
    int drawSize = 6;
    int bonusCount = 0;
    int betSize = 6;
    bool powerball = false;
    bool autosort = true;
    int ballsetType = 0;
    std::string bonusName{};
    struct Structure {
        DayNumber start;
        int highest;
        int bonusHighest;
    };
    std::vector<Structure> structures{};
    // Days of the week drawn on (0 = Sunday), and drawings per drawing day.
    std::vector<int> weekdays{};
    int perDay = 1;
    DayNumber lastDay = 0;
    std::uint32_t seed = 1;
};

// The sample games: 6/49 with a bonus number and numeric ballsets, a 5/69 + 1/26 powerball
// game with two structures, a 20/80 keno game, a 3/36 game drawn twice a day, and an old
// 6/40 game that ended in 1988.
const std::vector<tSampleGame>& SampleGames();

// Builds the history of a game in memory; the same game always gives the same bytes.
void BuildSampleHistory(const tSampleGame& game, tKdr& history);

// Writes every sample game into the folder; returns the paths written, or empty on failure.
std::vector<std::string> WriteSampleHistories(const std::string& folder, std::string& error);

} // namespace kdr
