// The recent games behind the statistics chart: what the end of a game adds, the streaks, the
// reset, and how the new profile field reads from old and from damaged files.
#include "progression/EndOfGame.h"

#include "rules/CurrentGameState.h"
#include "rules/PlayerStat.h"

#include <gtest/gtest.h>

namespace {

struct Table {
    PlayerStat stat;
    CurrentGameState game;
    MapPickingConfig config;
    GameSessionFlags session;
    EndPlayHooks hooks;

    void Finish(gamesModeState mode, bool draw1, bool won, int score, float seconds) {
        stat.setting.Draw1 = draw1;
        game.ModeStates = mode;
        game.isPlaying = true;
        game.isDone = won;
        game.Score = score;
        game.PlayTime = seconds;
        EndOfGame::Context context{stat, game, config, session, hooks, std::chrono::year{2026} / 6 / 15};
        EndOfGame::EndPlay(context);
    }
};

} // namespace

TEST(GameHistoryTest, EachCountedGameGoesToItsPageWithItsStreak) {
    Table t;
    t.Finish(gamesModeState::Random, true, true, 300, 95.5f);     // 2350 with the time bonus
    t.Finish(gamesModeState::Winning, true, true, 40, 120.0f);
    t.Finish(gamesModeState::Random, true, false, -20, 30.0f);
    t.Finish(gamesModeState::Daily, false, true, 100, 50.0f);
    t.Finish(gamesModeState::Vegas, true, false, 52, 70.0f);      // 52 is not a Vegas win
    t.Finish(gamesModeState::Vegas, false, true, 130, 80.0f);
    const auto& h = t.stat.History;
    const std::vector<RecentGame> draw1{{true, 2350, 95}, {true, 40, 120}, {false, 0, 30}};
    EXPECT_EQ(h.Draw1.Games, draw1);
    EXPECT_EQ(h.Draw1.Streak, 0);
    EXPECT_EQ(h.Draw1.BestStreak, 2);
    EXPECT_EQ(h.Draw3.Games, (std::vector<RecentGame>{{true, 600, 50}}));
    EXPECT_EQ(h.Vegas.Games, (std::vector<RecentGame>{{false, 52, 70}, {true, 130, 80}}));
    EXPECT_EQ(h.Vegas.Streak, 1);

    // A deal left untouched leaves no trace.
    t.game.isPlaying = false;
    EndOfGame::Context context{t.stat, t.game, t.config, t.session, t.hooks, std::chrono::year{2026} / 6 / 15};
    EndOfGame::EndPlay(context);
    EXPECT_EQ(t.stat.History.Draw1.Games.size(), 3u);

    EndOfGame::ResetStats(t.stat);
    EXPECT_EQ(t.stat.History, GameHistory());
}

TEST(GameHistoryTest, OnlyTheLastThirtyAreKeptAndTheBestStreakOutlivesThem) {
    GameHistoryPage page;
    for (int i = 0; i < 40; ++i) page.Add({true, i, i});
    page.Add({false, 99, 99});
    ASSERT_EQ(page.Games.size(), GameHistoryPage::Kept);
    EXPECT_EQ(page.Games.front().score, 11);
    EXPECT_EQ(page.Games.back().score, 99);
    EXPECT_EQ(page.Streak, 0);
    EXPECT_EQ(page.BestStreak, 40);
}

TEST(GameHistoryTest, OldAndDamagedProfilesReadSafely) {
    // A profile written before the history existed: every other field kept, the history empty.
    PlayerStat old;
    RecordJson::Read(RecordJson::Json::parse(R"({"Trophy": 4, "Exp": 120})"), old);
    EXPECT_EQ(old.Trophy, 4);
    EXPECT_EQ(old.History, GameHistory());

    // Impossible entries: skipped or set right field by field.
    std::string games = "[";
    for (int i = 0; i < 45; ++i) games += std::string(i ? "," : "") + R"({"won":true,"score":)" + std::to_string(i) + R"(,"time":5})";
    games += "]";
    const std::string text = R"({"Exp": 7, "History": {"Draw1": {"Games": )" + games +
                             R"(, "Streak": 9, "BestStreak": 3}, "Draw3": {"Games": [{"won": 1, "score": -5, "time": -1}],
                             "Streak": -4}, "Vegas": "x"}})";
    PlayerStat stat;
    RecordJson::JsonReadLog log;
    RecordJson::Read(RecordJson::Json::parse(text), stat, &log);
    EXPECT_EQ(stat.Exp, 7);
    EXPECT_EQ(stat.History.Draw1.Games.size(), GameHistoryPage::Kept);
    EXPECT_EQ(stat.History.Draw1.Games.back().score, 44) << "the newest are kept";
    EXPECT_EQ(stat.History.Draw1.BestStreak, 9);
    EXPECT_EQ(stat.History.Draw3.Streak, 0);
    for (const auto& g : stat.History.Draw3.Games) {
        EXPECT_GE(g.score, 0);
        EXPECT_GE(g.time, 0);
    }
    EXPECT_EQ(stat.History.Vegas, GameHistoryPage());
    EXPECT_GT(log.Count(), 0u);

    // Written and read back, it is the same.
    PlayerStat again;
    RecordJson::Read(RecordJson::Json::parse(RecordJson::ToText(stat)), again);
    EXPECT_EQ(again.History, stat.History);
}
