// The rules console's progression ops through the real binary: profiles and games in the saved
// files' JSON forms in, the updated records out, each answer what the progression code gives for
// the same records in process.
#include "tests/tool/ConsolePipe.h"

#include "engine/core/Folders.h"
#include "progression/ConfigManager.h"
#include "progression/Experience.h"
#include "rules/CurrentGameState.h"
#include "rules/GamePlayTool.h"
#include "rules/LocationCodes.h"
#include "rules/PlayerStat.h"
#include "session/FileTime.h"
#include "session/SavedFiles.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

Json ProfileJson(const PlayerStat& stat) { return Json::parse(SavedFiles::PlayerStatText(stat)); }

// A game in progress on the identity deal, or finished (every card home) when `won`.
CurrentGameState Game(gamesModeState mode, bool won, int score, float seconds, int step) {
    CurrentGameState game;
    std::vector<std::int32_t> code(52);
    std::iota(code.begin(), code.end(), 0);
    game.deskData = GamePlayTool::MakeDeskData(code);
    if (won) {
        game.deskData.Makenew();
        for (int id = 0; id < 52; ++id) {
            auto& f = game.deskData.Foundations[static_cast<std::size_t>(id % 4)]._list;
            f.emplace_back(id, cardStatus::inFoundation, Location::FirstFoundation + id % 4,
                           static_cast<std::int32_t>(f.size()));
        }
    }
    game.ModeStates = mode;
    game.isPlaying = true;
    game.isDone = won;
    game.Score = score;
    game.PlayTime = seconds;
    game.Step = step;
    return game;
}

Json GameJson(const CurrentGameState& game) { return Json::parse(SavedFiles::CurrentGameStateText(game)); }

class ProgressionConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_console.Running()) << "cannot start " << SOLITAIRE_TOOL;
        eng::Folders::SetResources(std::filesystem::path(SOLITAIRE_SOURCE_DIR) / "resources");
        m_levels = ConfigManager::LoadLevelConfig();
        m_titles = ConfigManager::LoadTitlesConfig();
    }
    Console m_console;
    UserLevelConfig m_levels;
    UserTitlesConfig m_titles;
};

// Both stages, the top of the first, and a second-stage level: the console's level triples and
// experience are the game's own.
TEST_F(ProgressionConsoleTest, LevelOpsAnswerAsTheGame) {
    struct Case {
        std::int32_t exp, exp1, lv1;
    };
    const Case cases[] = {{0, 0, 0},   {40, 0, 0},  {m_levels.maxExp - 1, 0, 0}, {m_levels.maxExp, 0, 0},
                          {m_levels.maxExp, 70, 0}, {m_levels.maxExp, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Exp " << c.exp << " Exp1 " << c.exp1 << " Lv1 " << c.lv1);
        PlayerStat stat;
        stat.Exp = c.exp;
        stat.Exp1 = c.exp1;
        stat.Lv1 = c.lv1;
        // As every profile read: a day slot for each day of the year.
        stat.dailyDatas.FillDaySlots();
        const Json profile = ProfileJson(stat);
        EXPECT_EQ(m_console.Ask({{"op", "GetLevelInfo"}, {"profile", profile}}),
                  Json({{"level", Experience::GetLevelInfo(stat, m_levels)}}));
        EXPECT_EQ(m_console.Ask({{"op", "CaculateOldLevel"}, {"exp", c.exp}}),
                  Json({{"level", m_levels.CaculateOldLevel(c.exp)}}));

        PlayerStat after = stat;
        const ExpChange change = Experience::AddExp(after, m_levels, m_titles);
        const Json answer = m_console.Ask({{"op", "AddExp"}, {"profile", profile}});
        EXPECT_EQ(answer.value("profile", Json()), ProfileJson(after));
        EXPECT_EQ(answer.value("lastLevel", Json()), Json(change.lastLevel));
        EXPECT_EQ(answer.value("nextLevel", Json()), Json(change.nextLevel));
        EXPECT_EQ(answer.value("levelChanged", Json()), change.levelChanged);
    }
    // Experience grows by a win's worth from a new profile.
    const Json fresh = m_console.Ask({{"op", "AddExp"}, {"profile", Json::object()}});
    EXPECT_EQ(fresh["profile"]["Exp"], m_levels.expPerWin);
    EXPECT_TRUE(m_console.Ask({{"op", "CaculateOldLevel"}, {"exp", -1}}).contains("error"));
}

// The default parameters: special deals from counted game 9 on, every 4th; above 70 harder (-40),
// below 20 easier (+40), between them the coin; targets clamped to 0-99.
TEST_F(ProgressionConsoleTest, DealChoiceFollowsTheTargetAndTheSpecialDeals) {
    struct Case {
        int target, played;
        const char* coin;  // nullptr: none given
        Json expected;
    };
    const Case cases[] = {
        {60, 3, nullptr, {{"n", 4}, {"special", false}, {"specialMap", 0}, {"target", 60}, {"bucket", 6}}},
        {5, 0, nullptr, {{"n", 1}, {"special", false}, {"specialMap", 0}, {"target", 5}, {"bucket", 0}}},
        {80, 8, nullptr, {{"n", 9}, {"special", true}, {"specialMap", -1}, {"target", 40}, {"bucket", 4}}},
        {10, 12, nullptr, {{"n", 13}, {"special", true}, {"specialMap", 1}, {"target", 50}, {"bucket", 5}}},
        {60, 8, "harder", {{"n", 9}, {"special", true}, {"specialMap", -1}, {"target", 20}, {"bucket", 2}}},
        {60, 8, "easier", {{"n", 9}, {"special", true}, {"specialMap", 1}, {"target", 99}, {"bucket", 9}}},
        // The coin is not read when the target decides.
        {80, 8, "easier", {{"n", 9}, {"special", true}, {"specialMap", -1}, {"target", 40}, {"bucket", 4}}},
        {60, 8, nullptr,
         {{"n", 9},
          {"special", true},
          {"choices",
           Json::array({Json{{"specialMap", -1}, {"target", 20}, {"bucket", 2}},
                        Json{{"specialMap", 1}, {"target", 99}, {"bucket", 9}}})}}},
    };
    for (bool draw1 : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "draw1 " << draw1 << " target " << c.target << " played " << c.played);
            PlayerStat stat;
            (draw1 ? stat.Draw1RandomWinRate : stat.Draw3RandomWinRate) = c.target;
            (draw1 ? stat.Draw1RandomGamePlayed : stat.Draw3RandomGamePlayed) = c.played;
            // The other draw mode's numbers must not be read.
            (draw1 ? stat.Draw3RandomWinRate : stat.Draw1RandomWinRate) = 99;
            Json request{{"op", "ChooseDeal"}, {"profile", ProfileJson(stat)}, {"Draw1", draw1}};
            if (c.coin) request["coin"] = c.coin;
            EXPECT_EQ(m_console.Ask(request), c.expected);
        }
    }
    // The parameters of the request: every game special, and "n" given outright.
    EXPECT_EQ(m_console.Ask({{"op", "ChooseDeal"},
                             {"profile", {{"Draw1RandomWinRate", 90}, {"Draw1RandomGamePlayed", 5}}},
                             {"Draw1", true},
                             {"config", {{"B", -1}, {"L", 25}}}}),
              Json({{"n", 6}, {"special", true}, {"specialMap", -1}, {"target", 65}, {"bucket", 6}}));
    EXPECT_EQ(m_console.Ask({{"op", "ChooseDeal"}, {"profile", Json::object()}, {"Draw1", true}, {"n", 5}})["special"],
              false);
    EXPECT_TRUE(m_console.Ask({{"op", "ChooseDeal"}, {"profile", Json::object()}, {"Draw1", true}, {"n", 9},
                               {"coin", true}})
                    .contains("error"));
}

// The end of a game: a won random deal (statistics, final score with its time bonus, experience,
// target down), a given-up Vegas game (the bank), a won daily deal (the mark and the trophy, the
// target left alone).
TEST_F(ProgressionConsoleTest, EndPlayUpdatesTheProfile) {
    PlayerStat stat;
    stat.Draw1RandomWinRate = 50;
    const Json won = m_console.Ask({{"op", "EndPlay"},
                                    {"profile", ProfileJson(stat)},
                                    {"game", GameJson(Game(gamesModeState::Random, true, 100, 30.5f, 80))},
                                    {"today", "2026-12-25"}});
    ASSERT_TRUE(won.contains("profile")) << won.dump();
    const Json& p = won["profile"];
    EXPECT_EQ(p["Draw1"]["GamesPlayed"], 1);
    EXPECT_EQ(p["Draw1"]["GamesWon"], 1);
    EXPECT_EQ(p["Draw1"]["HighScore"], 100 * 11 - 30 * 10);
    EXPECT_EQ(p["Draw1"]["FewestMove"], 80);
    EXPECT_EQ(p["Draw1"]["FastestWin"], 30);
    EXPECT_EQ(p["Draw1RandomWinRate"], 50 - 10);
    EXPECT_EQ(p["Exp"], m_levels.expPerWin);
    EXPECT_EQ(p["History"]["Draw1"]["Streak"], 1);
    EXPECT_EQ(won["game"]["isPlaying"], false);
    EXPECT_EQ(won["game"]["Score"], 0);
    EXPECT_EQ(won["result"]["Score"], 800);
    EXPECT_EQ(won["result"]["PlayTime"], 30);
    EXPECT_EQ(won["result"]["nextLevel"], Json::array({1, m_levels.expPerWin, 100}));

    stat.Vegas.MoneyCost = -52;
    const Json vegas = m_console.Ask({{"op", "EndPlay"},
                                      {"profile", ProfileJson(stat)},
                                      {"game", GameJson(Game(gamesModeState::Vegas, false, 35, 60.0f, 20))},
                                      {"today", "2026-12-25"}});
    EXPECT_EQ(vegas["profile"]["Vegas"]["GamesPlayed"], 1);
    EXPECT_EQ(vegas["profile"]["Vegas"]["GamesWon"], 0);
    EXPECT_EQ(vegas["profile"]["Vegas"]["MoneyWon"], 35);
    EXPECT_EQ(vegas["profile"]["Exp"], 0);
    EXPECT_FALSE(vegas.contains("result"));

    CurrentGameState daily = Game(gamesModeState::Daily, true, 10, 100.0f, 90);
    daily.DayPlaying = *FileTime::FromDay(std::chrono::year{2026} / 12 / 31);
    const Json done = m_console.Ask({{"op", "EndPlay"},
                                     {"profile", ProfileJson(stat)},
                                     {"game", GameJson(daily)},
                                     {"today", "2027-01-01"}});
    EXPECT_EQ(done["profile"]["dailyDatas"]["Draw1Statuses"][371], 1);
    EXPECT_EQ(done["profile"]["Trophy"], 1);
    EXPECT_EQ(done["profile"]["Draw1RandomWinRate"], 50);

    // A game that was never started changes no statistic.
    CurrentGameState idle = Game(gamesModeState::Random, false, 0, 0.0f, 0);
    idle.isPlaying = false;
    const Json none =
        m_console.Ask({{"op", "EndPlay"}, {"profile", ProfileJson(stat)}, {"game", GameJson(idle)}, {"today", "2026-12-25"}});
    EXPECT_EQ(none["profile"]["Draw1"]["GamesPlayed"], 0);
}

TEST_F(ProgressionConsoleTest, DailyDaysAndTheContinueDay) {
    struct IndexCase {
        const char* date;
        int index;
    };
    for (const IndexCase& c : {IndexCase{"2026-01-01", 0}, IndexCase{"2024-02-29", 59}, IndexCase{"2026-03-01", 62},
                               IndexCase{"2026-12-31", 371}}) {
        EXPECT_EQ(m_console.Ask({{"op", "DayIndex"}, {"date", c.date}}), Json({{"DayIndex", c.index}})) << c.date;
    }

    PlayerStat stat;
    stat.dailyDatas.CurrentYear = 2027;
    stat.dailyDatas.FillDaySlots();
    // Solved in draw-one: 31 December 2026, 1 and 10 January 2027; in draw-three: 1 January.
    for (int index : {371, 0, 9}) stat.dailyDatas.Draw1Statuses[static_cast<std::size_t>(index)] = DayStatus::done;
    stat.dailyDatas.Draw3Statuses[0] = DayStatus::done;
    struct ContinueCase {
        bool draw1;
        const char* won;
        const char* today;
        Json day;
    };
    const ContinueCase cases[] = {
        {true, "2027-01-05", "2027-01-10", "2027-01-06"},   // the next day
        {true, "2027-01-10", "2027-01-10", "2027-01-09"},   // no next day yet: the latest undone one back
        {false, "2027-01-01", "2027-01-01", "2026-12-31"},  // across the year, into last month's page
        {true, "2026-12-31", "2027-01-01", "2026-12-30"},   // the next day solved, today too: back past both
        {false, "2026-12-31", "2027-01-01", "2026-12-31"},  // the other draw's marks are not read
    };
    for (const ContinueCase& c : cases) {
        EXPECT_EQ(m_console.Ask({{"op", "ContinueDay"},
                                 {"profile", ProfileJson(stat)},
                                 {"Draw1", c.draw1},
                                 {"won", c.won},
                                 {"today", c.today}}),
                  Json({{"day", c.day}}))
            << c.won << " / " << c.today;
    }
}

TEST_F(ProgressionConsoleTest, BadRecordsAnswerAnError) {
    const Json bad[] = {
        {{"op", "GetLevelInfo"}, {"profile", "Exp=5"}},
        {{"op", "GetLevelInfo"}},
        {{"op", "EndPlay"}, {"profile", Json::object()}, {"game", Json::object()}},
        {{"op", "EndPlay"}, {"profile", Json::object()}, {"game", {{"deskData", 3}}}},
        {{"op", "DayIndex"}, {"date", "2026-02-30"}},
        {{"op", "DayIndex"}, {"date", "31/12/2026"}},
        {{"op", "DayIndex"}, {"date", "2026-12-31x"}},
        {{"op", "ChooseDeal"}, {"profile", Json::object()}, {"Draw1", true}, {"config", {{"B", "often"}}}},
    };
    for (const Json& request : bad) EXPECT_TRUE(m_console.Ask(request).contains("error")) << request.dump();
    // An impossible level is put right as the game puts it right on reading the file, not refused.
    const Json fixed = m_console.Ask({{"op", "GetLevelInfo"}, {"profile", {{"Exp", -40}}}});
    EXPECT_EQ(fixed, Json({{"level", m_levels.CaculateOldLevel(0)}}));
}

} // namespace
