// The game session: start-up with and without saved files, the daily calendar's turn of the year,
// the game clock and idle penalty, the Vegas stake, and the saves after every counted move.
#include "SampleGames.h"
#include "SessionHost.h"

#include "rules/DeskCheck.h"
#include "session/SavedFiles.h"
#include "table/GameManager.h"
#include "ui/HEventSystem.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace session_test;
using namespace std::chrono;

namespace {

std::set<int> MonthsMarked(const std::vector<DayStatus>& list) {
    std::set<int> months;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d)
            if (list[DailyDatas::DaySlot(m, d)] == DayStatus::done) months.insert(m);
    return months;
}

std::set<int> AllMonths() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}; }

} // namespace

// Marks of another year never show on this year's calendar; last December's stay in January,
// where they are the previous month's page.
TEST(DailyRollOver, ClearsEveryMarkOfAnEarlierYear) {
    struct Case {
        int storedYear;
        year_month_day today;
        std::set<int> kept;
    };
    const Case cases[] = {
        {2026, 2026y / March / 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},  // same year: last December goes
        {2026, 2026y / December / 31, AllMonths()},
        {2026, 2026y / January / 20, AllMonths()},
        {2025, 2026y / January / 1, {12}},   // last December is last month
        {2024, 2026y / January / 1, {}},     // an older December is not
        {2025, 2026y / February / 2, {}},
        {2025, 2026y / March / 1, {}},       // January and February of last year too
        {2025, 2026y / December / 1, {}},    // and last year's December in December
        {0, 2026y / June / 15, {}},          // a profile that never rolled over
        {2027, 2026y / April / 4, {}},       // a clock turned back: the marks are not this year's
    };
    for (const Case& c : cases) {
        DailyDatas data;
        data.CurrentYear = c.storedYear;
        data.Draw1Statuses.assign(DailyDatas::DaySlots, DayStatus::done);
        data.Draw3Statuses.assign(DailyDatas::DaySlots, DayStatus::done);
        GameStates::RollDailyCalendar(data, c.today);
        const std::string label = std::to_string(c.storedYear) + " -> " +
                                  std::to_string(static_cast<int>(c.today.year())) + "-" +
                                  std::to_string(static_cast<unsigned>(c.today.month()));
        EXPECT_EQ(MonthsMarked(data.Draw1Statuses), c.kept) << label;
        EXPECT_EQ(MonthsMarked(data.Draw3Statuses), c.kept) << label;
        EXPECT_EQ(data.CurrentYear, static_cast<int>(c.today.year())) << label;
        EXPECT_EQ(data.Draw1Statuses.size(), DailyDatas::DaySlots);
    }
    // Short lists (an old profile) are padded before the slots are touched.
    DailyDatas shortLists;
    shortLists.CurrentYear = 2025;
    shortLists.Draw1Statuses.assign(5, DayStatus::done);
    GameStates::RollDailyCalendar(shortLists, 2026y / January / 3);
    EXPECT_EQ(shortLists.Draw1Statuses.size(), DailyDatas::DaySlots);
    EXPECT_EQ(shortLists.Draw3Statuses.size(), DailyDatas::DaySlots);
    EXPECT_TRUE(MonthsMarked(shortLists.Draw1Statuses).empty());
}

class GameStatesTest : public ::testing::Test {
protected:
    TempDataFolder m_data;
    FixedToday m_today{2026y / June / 15};
};

// The clock and the idle penalty: 2 points every 15 s, only after a counted move of this run,
// never while paused (a dialog is open) or in Vegas, and never below 0.
TEST_F(GameStatesTest, IdlePenaltyFollowsTheClockRules) {
    struct Case {
        const char* name;
        gamesModeState mode;
        bool moved;
        bool paused;
        int startScore;
        float seconds;
        int score;
        bool clockRuns;
    };
    const Case cases[] = {
        {"one period", gamesModeState::Random, true, false, 10, 16.0f, 8, true},
        {"two periods", gamesModeState::Random, true, false, 10, 31.0f, 6, true},
        {"not yet 15 s", gamesModeState::Random, true, false, 10, 14.5f, 10, true},
        {"no move this run", gamesModeState::Random, false, false, 10, 40.0f, 10, false},
        {"dialog open", gamesModeState::Random, true, true, 10, 40.0f, 10, false},
        {"vegas", gamesModeState::Vegas, true, false, 10, 40.0f, 10, true},
        {"daily", gamesModeState::Daily, true, false, 10, 16.0f, 8, true},
        {"floored at 0", gamesModeState::Winning, true, false, 1, 16.0f, 0, true},
    };
    for (const Case& c : cases) {
        SessionRun run(m_data.Path());
        ASSERT_TRUE(run.BootSessionOnly()) << c.name;
        GameStates* s = run.States();
        s->currentGameState.ModeStates = c.mode;
        s->currentGameState.isPlaying = true;
        s->currentGameState.Score = c.startScore;
        s->currentGameState.PlayTime = 0.0f;
        if (c.moved) s->Move();
        s->Pause = c.paused;
        run.host->Step(static_cast<int>(c.seconds * 60.0f));
        EXPECT_EQ(s->currentGameState.Score, c.score) << c.name;
        const float expected = c.clockRuns ? c.seconds : 0.0f;
        EXPECT_NEAR(s->currentGameState.PlayTime, expected, 0.1f) << c.name;
    }
}

// A move resets the idle time: steady play is never penalised.
TEST_F(GameStatesTest, EveryCountedMoveRestartsTheIdleTime) {
    SessionRun run(m_data.Path());
    ASSERT_TRUE(run.BootSessionOnly());
    GameStates* s = run.States();
    s->currentGameState.isPlaying = true;
    s->currentGameState.Score = 20;
    for (int i = 0; i < 6; ++i) {
        s->Move();
        run.host->Step(10 * 60);
    }
    EXPECT_EQ(s->currentGameState.Score, 20);
    EXPECT_EQ(s->currentGameState.Step, 6);
    // Moves of the automatic finish are not the player's.
    s->currentGameState.isAutoPlay = true;
    s->Move();
    EXPECT_EQ(s->currentGameState.Step, 6);
}

// The stake of a Vegas game is taken once, at its first counted move; a Vegas deal left before
// any move costs nothing. The display shows the bank after the stake from the deal on.
TEST_F(GameStatesTest, VegasStakeIsTakenAtTheFirstMove) {
    SessionRun run(m_data.Path());
    ASSERT_TRUE(run.BootSessionOnly());
    GameStates* s = run.States();
    s->playerStat.Vegas.MoneyCost = -100;
    s->playerStat.Vegas.MoneyWon = 30;
    auto& game = s->currentGameState;
    game.ModeStates = gamesModeState::Vegas;
    game.isPlaying = false;
    game.Score = 0;
    EXPECT_EQ(s->ScoreText(), "-122");

    // Abandoned before the first move: nothing taken, nothing counted.
    const int played = s->playerStat.Vegas.GamesPlayed;
    s->EndPlay();
    EXPECT_EQ(s->playerStat.Vegas.MoneyCost, -100);
    EXPECT_EQ(s->playerStat.Vegas.GamesPlayed, played);

    game.ModeStates = gamesModeState::Vegas;
    s->StartPlay();
    EXPECT_TRUE(game.isPlaying);
    EXPECT_EQ(s->playerStat.Vegas.MoneyCost, -152);
    EXPECT_EQ(s->ScoreText(), "-122") << "the first move does not change the number shown";
    s->StartPlay();
    s->StartPlay();
    EXPECT_EQ(s->playerStat.Vegas.MoneyCost, -152);
    s->ChangeScore(5);
    EXPECT_EQ(s->ScoreText(), "-117");
    // Outside Vegas nothing is staked and the score stays the game's own.
    game.isPlaying = false;
    game.ModeStates = gamesModeState::Random;
    s->StartPlay();
    EXPECT_EQ(s->playerStat.Vegas.MoneyCost, -152);
    EXPECT_EQ(s->ScoreText(), std::to_string(game.Score));
}

// The session keeps the score, ends a finished game and saves from the table's change records
// alone: nothing else calls it here.
TEST_F(GameStatesTest, TheTablesChangeRecordsKeepTheScoreEndTheGameAndSave) {
    SessionRun run(m_data.Path());
    ASSERT_TRUE(run.BootSessionOnly());
    GameStates* s = run.States();
    s->currentGameState = SampleGames::Game(11, 3);
    s->currentGameState.ModeStates = gamesModeState::Random;
    s->currentGameState.isPlaying = true;
    s->currentGameState.isDone = false;
    s->currentGameState.Score = 20;
    run.host->Step(1);
    ASSERT_FALSE(s->IsSaveDue());
    auto& changed = HEventSystem::Instance()->DeskChanged;
    const SavedFiles files(m_data.Path());

    DeskChange scored;
    scored.points = 15;
    changed.Raise(scored);
    EXPECT_EQ(s->currentGameState.Score, 35);
    EXPECT_FALSE(s->IsSaveDue()) << "a record that asks for no save writes nothing";

    DeskChange penalty;
    penalty.kind = DeskChange::Kind::Stock;
    penalty.points = -100;
    penalty.saveDue = true;
    changed.Raise(penalty);
    EXPECT_EQ(s->currentGameState.Score, 0) << "the score never drops below zero outside Vegas";
    EXPECT_TRUE(s->IsSaveDue());
    run.host->Step(1);
    CurrentGameState onDisk;
    ASSERT_EQ(files.LoadCurrentGameState(onDisk), SavedFileLoad::Loaded);
    EXPECT_EQ(onDisk.Score, 0);

    const int wonBefore = s->playerStat.setting.Draw1 ? s->playerStat.Draw1.GamesWon : s->playerStat.Draw3.GamesWon;
    DeskChange over;
    over.gameOver = true;
    over.saveDue = true;
    changed.Raise(over);
    EXPECT_TRUE(s->currentGameState.isDone);
    const int wonAfter = s->playerStat.setting.Draw1 ? s->playerStat.Draw1.GamesWon : s->playerStat.Draw3.GamesWon;
    EXPECT_EQ(wonAfter, wonBefore + 1) << "the game over record ends the game as a win";
    EXPECT_TRUE(s->IsSaveDue());
}

// Every counted move is on disk at the end of its frame, once, through SaveSoon.
TEST_F(GameStatesTest, EveryCountedMoveIsSavedAtTheEndOfItsFrame) {
    SessionRun run(m_data.Path());
    ASSERT_TRUE(run.BootSessionOnly());
    GameStates* s = run.States();
    s->currentGameState = SampleGames::Game(11, 3);
    const SavedFiles files(m_data.Path());
    for (int move = 1; move <= 4; ++move) {
        s->Move();
        EXPECT_TRUE(s->IsSaveDue());
        run.host->Step(1);
        EXPECT_FALSE(s->IsSaveDue());
        CurrentGameState onDisk;
        ASSERT_EQ(files.LoadCurrentGameState(onDisk), SavedFileLoad::Loaded);
        EXPECT_EQ(onDisk.Step, s->currentGameState.Step) << "move " << move;
        EXPECT_EQ(onDisk.deskData, s->currentGameState.deskData);
    }
    // A frame without a change writes nothing.
    fs::remove(files.GamePath());
    run.host->Step(3);
    EXPECT_FALSE(fs::exists(files.GamePath()));
    // Going to the background saves at once.
    s->currentGameState.Score = 77;
    run.host->App().SetPaused(true);
    CurrentGameState paused;
    ASSERT_EQ(files.LoadCurrentGameState(paused), SavedFileLoad::Loaded);
    EXPECT_EQ(paused.Score, 77);
    // And so does quitting (closing the window ends in the same call).
    s->currentGameState.Score = 88;
    s->playerStat.Exp = 1234;
    run.host->App().Shutdown();
    CurrentGameState quit;
    PlayerStat profile;
    ASSERT_EQ(files.LoadCurrentGameState(quit), SavedFileLoad::Loaded);
    ASSERT_EQ(files.LoadPlayerStat(profile), SavedFileLoad::Loaded);
    EXPECT_EQ(quit.Score, 88);
    EXPECT_EQ(profile.Exp, 1234);
}

// Killing the process at any moment loses at most the move of the frame being played: a child
// plays moves and reports each finished frame; it is killed at random moments, and the game on
// disk always holds every reported move.
TEST_F(GameStatesTest, AKilledGameLosesAtMostTheLastMove) {
    std::mt19937 rng(5);
    for (int round = 0; round < 6; ++round) {
        fs::remove_all(m_data.Path());
        fs::create_directories(m_data.Path());
        int ticks[2];
        ASSERT_EQ(::pipe(ticks), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ticks[0]);
            SessionRun run(m_data.Path());
            if (!run.BootSessionOnly()) ::_exit(3);
            GameStates* s = run.States();
            s->currentGameState = SampleGames::Game(20 + static_cast<std::uint32_t>(round), 40);
            s->currentGameState.Step = 0;
            for (;;) {
                s->Move();
                run.host->Step(1);
                const std::int32_t step = s->currentGameState.Step;
                if (::write(ticks[1], &step, sizeof step) != sizeof step) ::_exit(1);
            }
        }
        ::close(ticks[1]);
        const int frames = 2 + static_cast<int>(rng() % 30);
        std::int32_t lastReported = 0;
        for (int i = 0; i < frames; ++i) ASSERT_EQ(::read(ticks[0], &lastReported, sizeof lastReported), 
                                                   static_cast<ssize_t>(sizeof lastReported));
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(rng() % 20000);
        while (std::chrono::steady_clock::now() < until) {
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(ticks[0]);

        CurrentGameState onDisk;
        ASSERT_EQ(SavedFiles(m_data.Path()).LoadCurrentGameState(onDisk), SavedFileLoad::Loaded) << "round " << round;
        EXPECT_GE(onDisk.Step, lastReported) << "round " << round;
        EXPECT_EQ(DeskCheck::Check(onDisk.deskData), "");
        PlayerStat profile;
        EXPECT_EQ(SavedFiles(m_data.Path()).LoadPlayerStat(profile), SavedFileLoad::Loaded);
    }
}
