/*
 * Checks what ending a game does to the player's statistics, to the counters of game and session,
 * and to the hooks it calls. The end-to-end tests share one fixture: Play writes the state of a
 * game at its end, End runs EndPlay on it, and the recording hooks keep the calls for the test to
 * read. That order matters, since EndPlay reads the counters and then clears them. The arithmetic
 * for score, records, win-rate target and tracking pairs is also tested by direct calls.
 */
#include "progression/EndOfGame.h"

#include "rules/CurrentGameState.h"
#include "rules/GamePlayTool.h"
#include "rules/PlayerStat.h"
#include "session/FileTime.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace std::chrono;

namespace {

// Apart from AddExp, the overrides just store their arguments or count the call. Each hook has its
// own list, so the order between two different hooks can't be seen.
class RecordingHooks : public EndPlayHooks {
public:
    std::vector<std::pair<std::string, EventPairs>> events;
    std::vector<std::string> journey;
    std::vector<WinUiData> cinematics;
    std::vector<std::pair<int, bool>> cells;
    int winSounds = 0;
    int hudTime = -1;
    int hidden = 0;

    void SendEvent(const std::string& name, const EventPairs& pairs) override { events.emplace_back(name, pairs); }
    void CountUserJourney(const std::string& name) override { journey.push_back(name); }
    void ShowHudTime(int seconds) override { hudTime = seconds; }
    void HideAutoCompleteButton() override { ++hidden; }
    void PlayWinSound() override { ++winSounds; }
    // Changes the profile too: Exp1 grows by a fixed 10, with last taken before and next after. A
    // first win therefore shows 10 in nextLevel[1], with no need for real level tables.
    void AddExp(PlayerStat& stat, const CurrentGameState&, LevelInfo& last, LevelInfo& next) override {
        last = {stat.Lv1, stat.Exp1, 100};
        stat.Exp1 += 10;
        next = {stat.Lv1, stat.Exp1, 100};
    }
    void PlayWinCinematic(const WinUiData& data) override { cinematics.push_back(data); }
    void MarkDailyCellDone(int day, bool currentMonthPage) override { cells.emplace_back(day, currentMonthPage); }

    // at() throws when the event was not sent, which fails the test. A missing key gives a text
    // that matches no expected value.
    std::string Pair(std::size_t event, const std::string& key) const {
        for (const auto& [k, v] : events.at(event).second)
            if (k == key) return v;
        return "<none>";
    }
};

struct Fixture {
    PlayerStat stat;
    CurrentGameState game;
    MapPickingConfig config;
    GameSessionFlags session;
    RecordingHooks hooks;
    year_month_day today{year{2026}, month{3}, day{20}};

    void End() {
        EndOfGame::Context context{stat, game, config, session, hooks, today};
        EndOfGame::EndPlay(context);
    }
    // won sets both isDone and isWin. The three help counters get different non-zero values, so
    // one left uncleared shows up. deskData and DayPlaying are not touched; a test that needs them
    // sets them itself.
    void Play(gamesModeState mode, bool won, int score, float seconds, int steps) {
        game.ModeStates = mode;
        game.isPlaying = true;
        game.isDone = won;
        game.Score = score;
        game.PlayTime = seconds;
        game.Step = steps;
        game.RerollCount = 2;
        game.HintCount = 3;
        game.UndoCount = 4;
        game.isWin = won;
    }
};

// Deals the cards in plain order 0 to 51, so the desk is the same on each run, with 21 pile cards
// face down.
DeskData DealtDesk() {
    std::vector<std::int32_t> code(52);
    std::iota(code.begin(), code.end(), 0);
    return GamePlayTool::MakeDeskData(code);
}

} // namespace

// The rows pin the edges of the bonus: a score of 100 gains 10 at 99 seconds and nothing at 100. A
// score of 0 gets no bonus even at 0 seconds, a negative one ends as 0, and the largest int must
// not overflow.
TEST(EndOfGameTest, FinalScoreAddsTheTimeBonus) {
    struct Case {
        int score, seconds, expected;
    };
    const Case cases[] = {
        {300, 95, 2350}, {40, 120, 40}, {-30, 10, 0}, {0, 0, 0}, {100, 99, 110}, {100, 100, 100},
        {std::numeric_limits<int>::max(), 0, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) EXPECT_EQ(EndOfGame::FinalScore(c.score, c.seconds), c.expected) << c.score;
    // Seconds are cut, not rounded. Converting NaN or an out-of-range float to int is undefined in
    // C++, so such values have to be caught before the conversion.
    EXPECT_EQ(EndOfGame::WholeSeconds(95.9f), 95);
    EXPECT_EQ(EndOfGame::WholeSeconds(-3.0f), 0);
    EXPECT_EQ(EndOfGame::WholeSeconds(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(EndOfGame::WholeSeconds(1e30f), std::numeric_limits<int>::max());
}

TEST(EndOfGameTest, WinsAndLossesInEachDrawModeFillTheirStatistics) {
    for (bool isDraw1 : {true, false}) {
        for (auto mode : {gamesModeState::Random, gamesModeState::Winning, gamesModeState::Daily}) {
            SCOPED_TRACE(testing::Message() << "draw1=" << isDraw1 << " mode=" << static_cast<int>(mode));
            Fixture f;
            f.stat.setting.Draw1 = isDraw1;
            f.game.DayPlaying = *FileTime::FromDay(year_month_day{year{2026}, month{3}, day{14}});
            f.Play(mode, true, 300, 95.7f, 120);
            f.End();
            const DrawStat& mine = isDraw1 ? f.stat.Draw1 : f.stat.Draw3;
            const DrawStat& other = isDraw1 ? f.stat.Draw3 : f.stat.Draw1;
            // In order: games played, games won, high score, fewest steps, best time, total time.
            // After one win the 95 seconds are both the record and the total.
            EXPECT_EQ(mine, DrawStat(1, 1, 2350, 120, 95, 95));
            EXPECT_EQ(other, DrawStat());
            EXPECT_EQ(f.stat.Vegas, VegasStat());
            ASSERT_EQ(f.hooks.cinematics.size(), 1u);
            EXPECT_EQ(f.hooks.cinematics[0].Score, 2350);
            EXPECT_EQ(f.hooks.cinematics[0].TotalScore, 2350);
            EXPECT_EQ(f.hooks.cinematics[0].PlayTime, 95);
            EXPECT_EQ(f.hooks.cinematics[0].Step, 120);
            EXPECT_EQ(f.hooks.cinematics[0].nextLevel[1], 10);
            EXPECT_EQ(f.hooks.winSounds, 1);
            EXPECT_EQ(f.hooks.hudTime, 95);
            ASSERT_EQ(f.hooks.events.size(), 1u);
            EXPECT_EQ(f.hooks.events[0].first, "gameplay_stage_win");
            EXPECT_EQ(f.hooks.Pair(0, "gameplay_progression"), "100");
            EXPECT_EQ(f.hooks.Pair(0, "gameplay_draw_mode"), isDraw1 ? "1" : "3");
            EXPECT_EQ(f.hooks.journey, std::vector<std::string>{"gameplay_stage_win"});
            // Only random and winning deals move the target.
            const int target = isDraw1 ? f.stat.Draw1RandomWinRate : f.stat.Draw3RandomWinRate;
            EXPECT_EQ(target, mode == gamesModeState::Daily ? 60 : 50);
            const auto& statuses = isDraw1 ? f.stat.dailyDatas.Draw1Statuses : f.stat.dailyDatas.Draw3Statuses;
            if (mode == gamesModeState::Daily) {
                EXPECT_EQ(f.stat.Trophy, 1);
                // Each month takes 31 slots whatever its length, so 12 x 31 = 372, and 14 March is
                // 2 x 31 + 14 - 1 = 75.
                ASSERT_EQ(statuses.size(), 372u);
                EXPECT_EQ(statuses[75], DayStatus::done);
                EXPECT_EQ(f.hooks.cells, (std::vector<std::pair<int, bool>>{{14, true}}));
            } else {
                EXPECT_EQ(f.stat.Trophy, 0);
                EXPECT_TRUE(f.hooks.cells.empty());
            }

            // A lost game of the same mode: counted, with its time, no records taken.
            f.game.deskData = DealtDesk();
            f.Play(mode, false, 500, 30.0f, 7);
            f.End();
            // 30 seconds and 7 steps would beat both records, yet a loss leaves them alone; only
            // the total time grows, 95 + 30 = 125.
            EXPECT_EQ(mine, DrawStat(2, 1, 2350, 120, 95, 125));
            EXPECT_EQ(f.hooks.events.back().first, "gameplay_stage_giveup");
            EXPECT_EQ(f.hooks.Pair(f.hooks.events.size() - 1, "gameplay_progression"), "0");
            EXPECT_EQ(f.hooks.journey.back(), "gameplay_stage_giveup");
            EXPECT_EQ(f.hooks.cinematics.size(), 1u);
            const int after = isDraw1 ? f.stat.Draw1RandomWinRate : f.stat.Draw3RandomWinRate;
            EXPECT_EQ(after, 60);  // daily: untouched; random and winning: -10, then +10 (first O games)
        }
    }
}

// A Vegas game is won by money, not by finishing the board: the score must be above the stake of
// 52. So 52 on a finished board adds no win, while 53 on an unfinished one does.
TEST(EndOfGameTest, VegasKeepsTheBankAndNeverTouchesDrawStatistics) {
    struct Case {
        int score;
        bool won;
        int gamesWon;
    };
    const Case cases[] = {{52, true, 0}, {53, false, 1}, {208, true, 1}, {-40, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        Fixture f;
        f.stat.Vegas = VegasStat(3, 1, 100, -156, 200);  // bank 44, best 100
        f.Play(gamesModeState::Vegas, c.won, c.score, 300.0f, 90);
        // EndPlay adds the winnings but does not charge the stake, so it is taken here: -156 - 52
        // = -208. With a score of 208 the bank is -208 + 200 + 208 = 200, a new record.
        f.stat.Vegas.MoneyCost -= EndOfGame::VegasStake;  // paid when the game started
        f.End();
        EXPECT_EQ(f.stat.Vegas.GamesPlayed, 4);
        EXPECT_EQ(f.stat.Vegas.GamesWon, 1 + c.gamesWon);
        EXPECT_EQ(f.stat.Vegas.MoneyWon, 200 + c.score);
        EXPECT_EQ(f.stat.Vegas.HighScore, std::max(100, -208 + 200 + c.score));
        EXPECT_EQ(f.stat.Draw1, DrawStat());
        EXPECT_EQ(f.stat.Draw1RandomWinRate, 60);
        // The cinematic follows isDone, not the money: the 52 game plays it without counting as a
        // win.
        EXPECT_EQ(f.hooks.cinematics.size(), c.won ? 1u : 0u);
        if (c.won) {
            EXPECT_EQ(f.hooks.cinematics[0].Score, c.score);  // no time bonus
        }
    }
}

TEST(EndOfGameTest, AGameNeverPlayedLeavesNoTraceButCountersAreCleared) {
    Fixture f;
    f.Play(gamesModeState::Random, false, 77, 12.0f, 3);
    // Has to come after Play, which sets the flag to true. With it false the counters must not
    // reach the statistics, but they are still wiped for the next deal.
    f.game.isPlaying = false;
    f.session.idleTime = 9.0f;
    const PlayerStat before = f.stat;
    f.End();
    EXPECT_EQ(f.stat, before);
    EXPECT_TRUE(f.hooks.events.empty());
    EXPECT_EQ(f.game.Score, 0);
    EXPECT_EQ(f.game.Step, 0);
    EXPECT_EQ(f.game.PlayTime, 0.0f);
    EXPECT_EQ(f.game.RerollCount, 0);
    EXPECT_EQ(f.game.HintCount, 0);
    EXPECT_EQ(f.game.UndoCount, 0);
    EXPECT_FALSE(f.game.isWin);
    EXPECT_EQ(f.session.idleTime, 0.0f);
    EXPECT_EQ(f.hooks.hidden, 1);

    // A win ended twice (at the win, then at the next deal) counts once.
    f.Play(gamesModeState::Random, true, 10, 5.0f, 80);
    f.End();
    f.End();
    EXPECT_EQ(f.stat.Draw1.GamesPlayed, 1);
    EXPECT_EQ(f.game.isDone, true);  // left for the caller
}

TEST(EndOfGameTest, ResumedGamesReportHowTheyEnded) {
    Fixture f;
    f.session.isResume = true;
    f.session.firstMove = true;
    f.Play(gamesModeState::Random, true, 10, 5.0f, 80);
    f.End();
    // The pause event goes out ahead of the win event, hence index 0. Clearing isResume keeps the
    // same return from being reported again.
    ASSERT_GE(f.hooks.events.size(), 1u);
    EXPECT_EQ(f.hooks.events[0].first, "pause_returning_behaviour");
    EXPECT_EQ(f.hooks.Pair(0, "behaviour"), "continue_and_finish");
    EXPECT_FALSE(f.session.isResume);
}

TEST(EndOfGameTest, RecordsKeepTheBestAndZeroMeansNone) {
    DrawStat stored(5, 2, 900, 0, 0, 1000);
    // The stored steps and time are 0, meaning no record yet. A plain minimum would keep 0 for
    // good, so 140 and 200 become the first records, while 500 loses to 900.
    EndOfGame::add(stored, DrawStat(1, 1, 500, 140, 200, 200), true);
    EXPECT_EQ(stored, DrawStat(6, 3, 900, 140, 200, 1200));
    EndOfGame::add(stored, DrawStat(1, 1, 1500, 150, 100, 100), true);
    EXPECT_EQ(stored, DrawStat(7, 4, 1500, 140, 100, 1300));
    EndOfGame::add(stored, DrawStat(1, 0, 99999, 1, 1, 50), false);  // a loss takes no record
    EXPECT_EQ(stored, DrawStat(8, 4, 1500, 140, 100, 1350));
    DrawStat full(std::numeric_limits<int>::max(), 0, 0, 0, 0, std::numeric_limits<int>::max());
    EndOfGame::add(full, DrawStat(1, 0, 0, 0, 0, 10), false);
    EXPECT_EQ(full.GamesPlayed, std::numeric_limits<int>::max());
    EXPECT_EQ(full.TotalTime, std::numeric_limits<int>::max());

    VegasStat vegas(2, 1, 80, -104, 150);
    // Money is summed, -104 - 52 = -156 and 150 + 60 = 210, while the high score is only compared,
    // 120 against 80.
    EndOfGame::add(vegas, VegasStat(1, 1, 120, -52, 60));
    EXPECT_EQ(vegas, VegasStat(3, 2, 120, -156, 210));

    PlayerStat stat;
    stat.Draw1 = stored;
    stat.Vegas = vegas;
    stat.Draw1RandomWinRate = 12;
    stat.Draw3RandomGamePlayed = 40;
    stat.Trophy = 5;
    stat.Exp = 300;
    // The target goes back to its default of 60, not to 0, and trophies and experience survive the
    // reset.
    EndOfGame::ResetStats(stat);
    EXPECT_EQ(stat.Draw1, DrawStat());
    EXPECT_EQ(stat.Vegas, VegasStat());
    EXPECT_EQ(stat.Draw1RandomWinRate, 60);
    EXPECT_EQ(stat.Draw3RandomGamePlayed, 0);
    EXPECT_EQ(stat.Trophy, 5);
    EXPECT_EQ(stat.Exp, 300);
}

// The step depends on the kind of deal and on the games counted so far. With specialMap 0 it is 10
// either way at counts 3 and 5; at 6 a loss adds 3 and a win takes off 2. With -1 only a win moves
// the target, down by 5; with 1 only a loss does, up by 5.
TEST(EndOfGameTest, TheTargetFallsAfterWinsAndRisesAfterLosses) {
    struct Case {
        int special;
        int counted;
        bool won;
        int before;
        int after;
    };
    // The 95 to 99 row shows two things: 95 + 10 is cut at 99, and five counted games still use
    // the large step, since 95 + 3 would give 98.
    const Case cases[] = {
        {0, 3, false, 60, 70},  {0, 3, true, 60, 50},   {0, 5, false, 95, 99},  {0, 6, false, 60, 63},
        {0, 6, true, 60, 58},   {0, 9, true, 1, 0},     {-1, 9, false, 75, 75}, {-1, 9, true, 75, 70},
        {1, 9, false, 15, 20},  {1, 9, true, 15, 15},
    };
    for (bool isDraw1 : {true, false}) {
        for (const auto& c : cases) {
            PlayerStat stat;
            stat.setting.Draw1 = isDraw1;
            (isDraw1 ? stat.Draw1RandomWinRate : stat.Draw3RandomWinRate) = c.before;
            (isDraw1 ? stat.Draw1RandomGamePlayed : stat.Draw3RandomGamePlayed) = c.counted;
            CurrentGameState game;
            game.specialMap = c.special;
            game.isDone = c.won;
            EndOfGame::caculateWinrate(stat, game, MapPickingConfig());
            EXPECT_EQ(isDraw1 ? stat.Draw1RandomWinRate : stat.Draw3RandomWinRate, c.after)
                << "special " << c.special << " n " << c.counted << " won " << c.won;
            EXPECT_EQ(isDraw1 ? stat.Draw3RandomWinRate : stat.Draw1RandomWinRate, 60);
            // A replay moves nothing.
            game.isReplay = true;
            const PlayerStat before = stat;
            EndOfGame::caculateWinrate(stat, game, MapPickingConfig());
            EXPECT_EQ(stat, before);
        }
    }
    // Hostile parameters cannot push the target out of 0-99 nor overflow it.
    PlayerStat stat;
    MapPickingConfig wild;
    wild.Y = std::numeric_limits<int>::max();
    CurrentGameState lost;
    // 60 plus a step this large does not fit into an int, so cutting a plain int sum to 99
    // afterwards would come too late.
    EndOfGame::caculateWinrate(stat, lost, wild);
    EXPECT_EQ(stat.Draw1RandomWinRate, 99);
}

// Each draw mode has its own calendar. The day is won twice in each, and the second win finds it
// already marked, so four wins give two trophies.
TEST(EndOfGameTest, DailyTrophyOncePerDayAndDrawMode) {
    Fixture f;
    f.game.DayPlaying = *FileTime::FromDay(year_month_day{year{2026}, month{2}, day{28}});
    for (bool isDraw1 : {true, true, false, false}) {
        f.stat.setting.Draw1 = isDraw1;
        f.Play(gamesModeState::Daily, true, 100, 50.0f, 90);
        f.End();
    }
    EXPECT_EQ(f.stat.Trophy, 2);
    // 28 February is slot 31 + 28 - 1 = 58.
    EXPECT_EQ(f.stat.dailyDatas.Draw1Statuses[58], DayStatus::done);
    EXPECT_EQ(f.stat.dailyDatas.Draw3Statuses[58], DayStatus::done);
    ASSERT_EQ(f.hooks.cells.size(), 4u);
    EXPECT_EQ(f.hooks.cells[0], (std::pair<int, bool>{28, false}));  // February: the last month's page
    // A daily won without a sound day gets no mark and does not crash.
    Fixture g;
    g.game.DayPlaying = -5;
    g.Play(gamesModeState::Daily, true, 100, 50.0f, 90);
    g.End();
    EXPECT_EQ(g.stat.Trophy, 0);
    EXPECT_EQ(g.stat.Draw1.GamesWon, 1);
}

// The comparison includes the order: the caller's pairs first, then the fixed ones. The duration
// is cut to whole seconds, and false as draw mode gives "3".
TEST(EndOfGameTest, GameplayPairsFollowTheCallersOwn) {
    CurrentGameState game;
    game.ModeStates = gamesModeState::Winning;
    game.PlayTime = 61.9f;
    game.UndoCount = 2;
    game.HintCount = 1;
    auto pairs = EndOfGame::GameplayTrackingPairs(game, false, {{"a", "b"}});
    EXPECT_EQ(pairs, (EventPairs{{"a", "b"},
                                 {"gameplay_level_name", "deal_winning"},
                                 {"gameplay_duration", "61"},
                                 {"gameplay_level_mode", "winning"},
                                 {"gameplay_undo", "2"},
                                 {"gameplay_hint", "1"},
                                 {"gameplay_draw_mode", "3"}}));
    game.isReplay = true;
    // With no pairs from the caller, index 0 is the level name. A replay overrides the mode, which
    // is still Winning here.
    EXPECT_EQ(EndOfGame::GameplayTrackingPairs(game, true)[0].second, "deal_replay");

    DeskData desk = DealtDesk();
    EXPECT_EQ(EndOfGame::gameplay_progression(desk), "0");
    int turned = 0;
    // The status check skips cards that are already face up, so turned counts only cards really
    // changed.
    for (auto& pile : desk.Piles)
        for (auto& card : pile._list)
            if (card.status == cardStatus::unshowedInPlie && turned < 10) {
                card.status = cardStatus::showedInPlieButNotTop;
                ++turned;
            }
    EXPECT_EQ(EndOfGame::gameplay_progression(desk), "47");  // 10 * 100 / 21
}
