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
    static const std::vector<tSampleGame> games = [] {
        std::vector<tSampleGame> list;
        tSampleGame lotto;
        lotto.fileName = "can0649.kdr";
        lotto.lottoName = "Lotto 6/49";
        lotto.drawSize = 6;
        lotto.bonusCount = 1;
        lotto.betSize = 6;
        lotto.ballsetType = 1;
        lotto.structures = {{ToDayNumber(2012, 1, 4), 49, 0}};
        lotto.weekdays = {3, 6};
        lotto.lastDay = ToDayNumber(2026, 12, 12);
        lotto.seed = 649;
        list.push_back(lotto);

        tSampleGame power;
        power.fileName = "us0569.kdr";
        power.lottoName = "Powerball";
        power.drawSize = 5;
        power.bonusCount = 1;
        power.betSize = 5;
        power.powerball = true;
        power.bonusName = "Powerball";
        power.structures = {{ToDayNumber(2012, 1, 18), 59, 35}, {ToDayNumber(2015, 10, 7), 69, 26}};
        power.weekdays = {3, 6};
        power.lastDay = ToDayNumber(2026, 12, 12);
        power.seed = 569;
        list.push_back(power);

        tSampleGame keno;
        keno.fileName = "ohkeno.kdr";
        keno.lottoName = "Keno 20/80";
        keno.drawSize = 20;
        keno.betSize = 10;
        keno.structures = {{ToDayNumber(2021, 6, 1), 80, 0}};
        keno.weekdays = {0, 1, 2, 3, 4, 5, 6};
        keno.lastDay = ToDayNumber(2026, 12, 13);
        keno.seed = 2080;
        list.push_back(keno);

        tSampleGame pick;
        pick.fileName = "tx0336.kdr";
        pick.lottoName = "Pick 3 of 36";
        pick.drawSize = 3;
        pick.betSize = 3;
        pick.autosort = false;
        pick.ballsetType = 1;
        pick.structures = {{ToDayNumber(2025, 1, 1), 36, 0}};
        pick.weekdays = {0, 1, 2, 3, 4, 5, 6};
        pick.perDay = 2;
        pick.lastDay = ToDayNumber(2026, 12, 13);
        pick.seed = 336;
        list.push_back(pick);

        tSampleGame old;
        old.fileName = "pa0640.kdr";
        old.lottoName = "Lotto 6/40";
        old.drawSize = 6;
        old.betSize = 6;
        old.structures = {{ToDayNumber(1982, 4, 5), 40, 0}};
        old.weekdays = {1};
        old.lastDay = ToDayNumber(1988, 2, 15);
        old.seed = 640;
        list.push_back(old);
        return list;
    }();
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
