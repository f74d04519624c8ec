#include "progression/DealSelection.h"

#include "engine/core/Random.h"
#include "rules/CurrentGameState.h"
#include "rules/GamePlayTool.h"
#include "rules/PlayerStat.h"
#include "session/FileTime.h"

#include "ProgressionTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono;

namespace {

std::filesystem::path SourceResources() { return std::filesystem::path(SOLITAIRE_SOURCE_DIR) / "resources"; }

const ResourcesDeskPath& Library() {
    static const ResourcesDeskPath index = [] {
        ResourcesDeskPath i;
        i.Load(SourceResources());
        return i;
    }();
    return index;
}

struct Table {
    PlayerStat stat;
    CurrentGameState game;
    MapPickingConfig config;
    GameSessionFlags session;
    EndPlayHooks hooks;
    eng::Random random{42};
    DealPicker picker{Library(), SourceResources(), random};
    DealSelection selection{{stat, game, config, session, hooks, picker, year_month_day{year{2026}, month{3}, day{20}}}};

    // What the table controller does with a path: read the deal and lay it out.
    void Deal(const std::string& path) {
        const LoadedDeal deal = selection.ReadDeal(path);
        ASSERT_EQ(deal.deckCode.size(), 52u);
        game.deskData = GamePlayTool::MakeDeskData(deal.deckCode);
    }
    void PlayAndEnd(bool won) {
        game.isPlaying = true;
        game.isDone = won;
        game.Step = 10;
        game.PlayTime = 100.0f;
    }
    int Bucket(const std::string& path) const {
        int bucket = -1;
        EXPECT_TRUE(ResourcesDeskPath::ParsePath(path, nullptr, &bucket, nullptr)) << path;
        return bucket;
    }
};

} // namespace

TEST(DealSelectionTest, RandomDealsCountOnlyPlayedGamesAndFollowTheTarget) {
    Table t;
    t.game.deskDatahistory.resize(3);
    t.game.isReplay = true;
    std::string path = t.selection.RandomDeal(gamesModeState::Winning, true, false);
    EXPECT_EQ(t.stat.Draw1RandomGamePlayed, 1);  // the very first deal counts
    EXPECT_EQ(t.game.ModeStates, gamesModeState::Winning);
    EXPECT_TRUE(t.game.deskDatahistory.empty());
    EXPECT_FALSE(t.game.isReplay);
    EXPECT_EQ(t.Bucket(path), 6);
    EXPECT_EQ(path[0], '1');
    t.Deal(path);
    EXPECT_EQ(t.game.currentDeskPath, path);

    // Asking again without touching the deal adds nothing.
    t.selection.RandomDeal(gamesModeState::Random, true, false);
    EXPECT_EQ(t.stat.Draw1RandomGamePlayed, 1);
    // A lost game: counted, target up by Y = 10, next bucket 7.
    t.PlayAndEnd(false);
    path = t.selection.RandomDeal(gamesModeState::Random, true, false);
    EXPECT_EQ(t.stat.Draw1RandomGamePlayed, 2);
    EXPECT_EQ(t.stat.Draw1RandomWinRate, 70);
    EXPECT_EQ(t.stat.Draw1.GamesPlayed, 1);
    EXPECT_EQ(t.Bucket(path), 7);
    // Two wins: 70 -> 60 -> 50.
    for (int i = 0; i < 2; ++i) {
        t.PlayAndEnd(true);
        path = t.selection.RandomDeal(gamesModeState::Random, true, false);
    }
    EXPECT_EQ(t.stat.Draw1RandomWinRate, 50);
    EXPECT_EQ(t.Bucket(path), 5);
    EXPECT_EQ(t.stat.Draw1.GamesWon, 2);
    // The continue button of the result dialog always counts.
    t.selection.RandomDeal(gamesModeState::Random, true, true);
    EXPECT_EQ(t.stat.Draw1RandomGamePlayed, 5);
    // Draw-three keeps its own counter and target.
    path = t.selection.RandomDeal(gamesModeState::Vegas, false, false);
    EXPECT_EQ(path[0], '3');
    EXPECT_FALSE(t.stat.setting.Draw1);
    EXPECT_EQ(t.stat.Draw3RandomGamePlayed, 1);
    EXPECT_EQ(t.stat.Draw3RandomWinRate, 60);
}

TEST(DealSelectionTest, TheNinthCountedGameIsSpecialAndItsResultUsesTheSpecialSteps) {
    Table t;
    t.stat.Draw1RandomGamePlayed = 7;
    t.stat.Draw1RandomWinRate = 75;
    t.PlayAndEnd(false);
    const std::string path = t.selection.RandomDeal(gamesModeState::Random, true, false);
    EXPECT_EQ(t.stat.Draw1RandomGamePlayed, 8);
    EXPECT_EQ(t.stat.Draw1RandomWinRate, 78);  // game 8 lost: + M
    EXPECT_EQ(t.game.specialMap, 0);
    t.Deal(path);
    t.PlayAndEnd(true);
    const std::string special = t.selection.RandomDeal(gamesModeState::Random, true, false);
    EXPECT_EQ(t.stat.Draw1RandomGamePlayed, 9);
    EXPECT_EQ(t.stat.Draw1RandomWinRate, 76);  // game 8 won: - N
    EXPECT_EQ(t.game.specialMap, -1);          // 76 > G: a harder deal from bucket (76 - 40) / 10
    EXPECT_EQ(t.Bucket(special), 3);
    t.Deal(special);
    t.PlayAndEnd(true);
    t.selection.RandomDeal(gamesModeState::Random, true, false);
    EXPECT_EQ(t.stat.Draw1RandomWinRate, 71);  // the special deal won: - E
    EXPECT_EQ(t.game.specialMap, 0);
}

TEST(DealSelectionTest, DailyAndReplayDeals) {
    Table t;
    const year_month_day played{year{2024}, month{3}, day{14}};
    const std::string path = t.selection.DailyDeal(played, false);
    EXPECT_EQ(path, Library().DailyData[1].list[75]);
    EXPECT_EQ(t.game.ModeStates, gamesModeState::Daily);
    EXPECT_EQ(FileTime::ToDay(t.game.DayPlaying), played);
    EXPECT_EQ(t.stat.Draw3RandomGamePlayed, 0);  // daily deals are not counted for the target
    t.Deal(path);
    const DeskData dealt = t.game.deskData;

    // Win it, then replay it: same deal, same mode and day, marked as a replay, target untouched.
    t.PlayAndEnd(true);
    const std::string again = t.selection.ReplayDeal();
    EXPECT_EQ(again, path);
    EXPECT_TRUE(t.game.isReplay);
    EXPECT_EQ(t.game.ModeStates, gamesModeState::Daily);
    EXPECT_EQ(FileTime::ToDay(t.game.DayPlaying), played);
    EXPECT_EQ(t.stat.Trophy, 1);
    t.Deal(again);
    EXPECT_EQ(t.game.deskData, dealt);
    t.PlayAndEnd(true);
    t.selection.ReplayDeal();
    EXPECT_EQ(t.stat.Trophy, 1);  // the same day again: no second trophy
    EXPECT_EQ(t.stat.Draw3.GamesWon, 2);

    // A lost random replay leaves the target alone but still counts.
    t.selection.RandomDeal(gamesModeState::Random, true, false);
    t.Deal(t.game.currentDeskPath);
    t.PlayAndEnd(false);
    t.selection.ReplayDeal();
    t.PlayAndEnd(false);
    const std::int32_t target = t.stat.Draw1RandomWinRate;
    t.selection.RandomDeal(gamesModeState::Random, true, false);
    EXPECT_EQ(t.stat.Draw1RandomWinRate, target);
    EXPECT_EQ(t.stat.Draw1.GamesPlayed, 2);
}

TEST(DealSelectionTest, PickMapTestSearchesByName) {
    Table t;
    const std::string name = Library().Bucket(false, 2).front();  // "desk3_0001234_25"
    t.selection.PickMapTest = std::to_string(std::stoi(name.substr(6, 7)));
    const std::string path = t.selection.RandomDeal(gamesModeState::Random, true, false);
    EXPECT_NE(path.find(name.substr(6, 7)), std::string::npos);
    EXPECT_TRUE(t.stat.setting.Draw1);  // the search does not change the draw setting
    t.selection.PickMapTest = "no such deal";
    progression_test::LogCapture log;
    const std::string none = t.selection.RandomDeal(gamesModeState::Random, true, false);
    EXPECT_EQ(none, "");
    // The empty path still gives a playable deal, logged.
    t.Deal(none);
    EXPECT_FALSE(t.game.currentDeskPath.empty());
    EXPECT_GE(log.Count(eng::LogLevel::Warning), 1u);
}
