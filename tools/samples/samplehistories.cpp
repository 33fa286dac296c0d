#include "samplehistories.h"

#include <algorithm>
#include <filesystem>
#include <random>

namespace kdr {

namespace {

// std::mt19937's output is fixed by the standard; the distributions are not, so draw by hand.
class Draws {
public:
    explicit Draws(std::uint32_t seed) : m_engine(seed) {}
    int Below(int n) {
        const std::uint32_t range = static_cast<std::uint32_t>(n);
        const std::uint32_t limit = 0xFFFFFFFFu - 0xFFFFFFFFu % range;
        std::uint32_t v;
        do
            v = m_engine();
        while (v >= limit);
        return static_cast<int>(v % range);
    }
    // k distinct numbers of 1..highest in drawn order, none of them in taken.
    std::vector<int> Distinct(int k, int highest, const std::vector<int>& taken = {}) {
        std::vector<int> out;
        while (static_cast<int>(out.size()) < k) {
            const int v = 1 + Below(highest);
            if (std::find(out.begin(), out.end(), v) == out.end() &&
                std::find(taken.begin(), taken.end(), v) == taken.end())
                out.push_back(v);
        }
        return out;
    }

private:
    std::mt19937 m_engine;
};

} // namespace

const std::vector<tSampleGame>& SampleGames() {
    using S = tSampleGame::Structure;
    const std::vector<int> everyDay = {0, 1, 2, 3, 4, 5, 6};
    static const std::vector<tSampleGame> games = {
        {.fileName = "can0649.kdr",
         .lottoName = "Lotto 6/49",
         .drawSize = 6,
         .bonusCount = 1,
         .betSize = 6,
         .ballsetType = 1,
         .structures = {S{ToDayNumber(2012, 1, 4), 49, 0}},
         .weekdays = {3, 6},
         .lastDay = ToDayNumber(2026, 12, 12),
         .seed = 649},
        {.fileName = "us0569.kdr",
         .lottoName = "Powerball",
         .drawSize = 5,
         .bonusCount = 1,
         .betSize = 5,
         .powerball = true,
         .bonusName = "Powerball",
         .structures = {S{ToDayNumber(2012, 1, 18), 59, 35}, S{ToDayNumber(2015, 10, 7), 69, 26}},
         .weekdays = {3, 6},
         .lastDay = ToDayNumber(2026, 12, 12),
         .seed = 569},
        {.fileName = "ohkeno.kdr",
         .lottoName = "Keno 20/80",
         .drawSize = 20,
         .betSize = 10,
         .structures = {S{ToDayNumber(2021, 6, 1), 80, 0}},
         .weekdays = everyDay,
         .lastDay = ToDayNumber(2026, 12, 13),
         .seed = 2080},
        {.fileName = "tx0336.kdr",
         .lottoName = "Pick 3 of 36",
         .drawSize = 3,
         .betSize = 3,
         .autosort = false,
         .ballsetType = 1,
         .structures = {S{ToDayNumber(2025, 1, 1), 36, 0}},
         .weekdays = everyDay,
         .perDay = 2,
         .lastDay = ToDayNumber(2026, 12, 13),
         .seed = 336},
        // Discontinued in 1988; the vendor site's index always lists it.
        {.fileName = "pa0640.kdr",
         .lottoName = "Lotto 6/40",
         .drawSize = 6,
         .betSize = 6,
         .structures = {S{ToDayNumber(1982, 4, 5), 40, 0}},
         .weekdays = {1},
         .lastDay = ToDayNumber(1988, 2, 15),
         .seed = 640},
    };
    return games;
}

void BuildSampleHistory(const tSampleGame& game, tKdr& history) {
    history.NewHistory();
    history.SetLottoName(game.lottoName);
    history.SetSizes(game.drawSize, game.bonusCount);
    history.SetBetSize(game.betSize);
    history.SetPowerball(game.powerball);
    history.SetAutosortDrawings(game.autosort);
    history.SetBallsetType(game.ballsetType);
    history.SetBonusName(game.bonusName);
    for (std::size_t e = 0; e < game.structures.size(); ++e) {
        history.AddEntry(game.structures[e].start, game.structures[e].highest);
        history.SetBonusHighest(static_cast<int>(e), game.structures[e].bonusHighest);
    }
    history.SetNotes("Sample history generated for testing; not real results.");

    Draws draws(game.seed);
    std::size_t entry = 0;
    for (DayNumber day = game.structures.front().start; day <= game.lastDay; ++day) {
        if (std::find(game.weekdays.begin(), game.weekdays.end(), DayOfWeek(day)) == game.weekdays.end())
            continue;
        while (entry + 1 < game.structures.size() && game.structures[entry + 1].start <= day)
            ++entry;
        const tSampleGame::Structure& s = game.structures[entry];
        for (int n = 1; n <= game.perDay; ++n) {
            tDrawRecord record;
            record.date = PackDayNumber(day);
            record.ballset = static_cast<std::uint8_t>(game.perDay > 1    ? n
                                                       : game.ballsetType ? 1 + draws.Below(4)
                                                                          : 0);
            std::vector<int> main = draws.Distinct(game.drawSize, s.highest);
            if (game.autosort) std::sort(main.begin(), main.end());
            std::vector<int> bonus = game.powerball ? draws.Distinct(game.bonusCount, s.bonusHighest)
                                                    : draws.Distinct(game.bonusCount, s.highest, main);
            std::copy(main.begin(), main.end(), record.numbers.begin());
            std::copy(bonus.begin(), bonus.end(), record.numbers.begin() + game.drawSize);
            history.AppendDrawing();
            history.SetDrawing(history.DrawCount(), record);
        }
    }
}

std::vector<std::string> WriteSampleHistories(const std::string& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::vector<std::string> written;
    for (const tSampleGame& game : SampleGames()) {
        tKdr history;
        BuildSampleHistory(game, history);
        history.SetFileName((std::filesystem::path(folder) / game.fileName).string());
        history.SetReadOnly(false);
        if (!history.SaveToFile()) {
            error = history.LastError();
            return {};
        }
        written.push_back(history.FileName());
    }
    return written;
}

} // namespace kdr
