// The whole game in a headless host, played by taps and drags like a player: a library deal won
// along its stored winning line, and a game that goes on after the program was closed mid-play.
#include "tests/e2e/LibraryPlayer.h"
#include "tests/session/SessionHost.h"

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "rules/DeskCheck.h"
#include "rules/GamePlayTool.h"
#include "rules/LocationCodes.h"
#include "session/SavedFiles.h"
#include "solver/SolveTool.h"
#include "solver/tool/LibraryFiles.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>
#include <cstdlib>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

using namespace session_test;

using namespace e2e_library;

class GameEndToEnd : public ::testing::Test {
protected:
    TempDataFolder m_data;
    FixedToday m_today{std::chrono::year{2026} / std::chrono::June / 15};
};

// A library deal won along its stored line by taps and drags; the win reaches the statistics and
// both saved files.
TEST_F(GameEndToEnd, AStoredWinningLinePlayedByTouchWinsTheGame) {
    const auto& deal = ShortestWin();
    ASSERT_FALSE(deal.Path.empty());
    SessionRun run(m_data.Path(), true);
    ASSERT_TRUE(run.Boot());
    GameStates* s = run.States();
    const int playedBefore = s->playerStat.GamePlayed;
    ASSERT_TRUE(DealLibraryDeal(run, deal.Path));
    EXPECT_EQ(s->currentGameState.currentDeskPath, deal.Path);
    EXPECT_EQ(s->playerStat.GamePlayed, playedBefore + 1);

    Player player(run);
    const auto& line = deal.record.WinMove->_list;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::string failure = player.Play(line[i], i);
        ASSERT_EQ(failure, "") << "deal " << deal.Path;
        if (s->currentGameState.isDone) break;
    }
    if (const char* dir = std::getenv("SOLITAIRE_E2E_SHOTS")) run.host->SaveScreenshot(std::filesystem::path(dir) / "won.png");
    EXPECT_TRUE(GamePlayTool::CheckisDone(player.Desk()));
    EXPECT_TRUE(s->currentGameState.isDone);
    EXPECT_FALSE(s->currentGameState.isPlaying);
    EXPECT_GT(player.taps, 0);
    EXPECT_EQ(s->playerStat.Draw1.GamesPlayed, 1);
    EXPECT_EQ(s->playerStat.Draw1.GamesWon, 1);
    EXPECT_GT(s->playerStat.Draw1.HighScore, 0);
    EXPECT_LT(s->playerStat.Draw1RandomWinRate, PlayerStat::InitialWinRate) << "a win lowers the target";

    run.host->Step(2);
    PlayerStat profile;
    CurrentGameState game;
    const SavedFiles files(m_data.Path());
    ASSERT_EQ(files.LoadPlayerStat(profile), SavedFileLoad::Loaded);
    ASSERT_EQ(files.LoadCurrentGameState(game), SavedFileLoad::Loaded);
    EXPECT_EQ(profile.Draw1.GamesWon, 1);
    EXPECT_EQ(profile.GamePlayed, s->playerStat.GamePlayed);
    EXPECT_TRUE(game.isDone);
    EXPECT_TRUE(GamePlayTool::CheckisDone(game.deskData));

    // The win is told, and its button deals the next game (the table is not left locked).
    ASSERT_TRUE(player.Settle()) << "the table stays locked after the win";
    auto* ui = run.host->App().Scenes().FindObjectOfType<UIManager>();
    ASSERT_TRUE(ui->IsActiveDialog(GameScreen::Result) || ui->IsActiveDialog(GameScreen::PopUp));
    if (ui->IsActiveDialog(GameScreen::PopUp)) {
        ASSERT_TRUE(run.host->Tap("PopUp/UIContent/btnOK"));
    } else {
        ui->HideDialog(GameScreen::Result);
        ASSERT_TRUE(player.Settle());
        ASSERT_TRUE(run.host->Tap("NewGameButton"));
    }
    ASSERT_TRUE(player.Settle());
    if (const char* dir = std::getenv("SOLITAIRE_E2E_SHOTS")) run.host->SaveScreenshot(std::filesystem::path(dir) / "next_deal.png");
    EXPECT_FALSE(ui->IsAnyDialogShowed());
    EXPECT_FALSE(s->currentGameState.isDone);
    EXPECT_FALSE(GamePlayTool::CheckisDone(player.Desk()));
    EXPECT_EQ(DeskCheck::Check(player.Desk()), "");
    EXPECT_EQ(s->playerStat.Draw1.GamesPlayed, 1) << "the won game is not counted twice";
}

// Closing the program mid-play and starting it again finds the same game, which can still be won.
TEST_F(GameEndToEnd, AGameClosedMidPlayGoesOnWhereItWasLeft) {
    const auto& deal = ShortestWin();
    const auto& line = deal.record.WinMove->_list;
    const std::size_t half = line.size() / 2;
    DeskData desk;
    std::int32_t score = 0, step = 0;
    std::size_t history = 0;
    {
        SessionRun run(m_data.Path());
        ASSERT_TRUE(run.Boot());
        ASSERT_TRUE(DealLibraryDeal(run, deal.Path));
        Player player(run);
        for (std::size_t i = 0; i < half; ++i) ASSERT_EQ(player.Play(line[i], i), "");
        desk = player.Desk();
        score = run.States()->currentGameState.Score;
        step = run.States()->currentGameState.Step;
        history = run.States()->currentGameState.deskDatahistory.size();
        ASSERT_GT(step, 0);
        ASSERT_GT(history, 0u);
    }
    SessionRun again(m_data.Path());
    ASSERT_TRUE(again.Boot());
    GameStates* s = again.States();
    Player player(again);
    EXPECT_EQ(player.Desk(), desk);
    EXPECT_EQ(s->currentGameState.deskData, desk);
    EXPECT_EQ(s->currentGameState.Score, score);
    EXPECT_EQ(s->currentGameState.Step, step);
    EXPECT_EQ(s->currentGameState.deskDatahistory.size(), history);
    EXPECT_EQ(s->currentGameState.currentDeskPath, deal.Path);
    EXPECT_TRUE(s->isResume);
    // The card objects stand where the desk says: every pile's top card is that pile's last object.
    for (std::size_t k = 0; k < desk.Piles.size(); ++k) {
        const auto& pile = player.Table()->PileList[k];
        ASSERT_EQ(pile.size(), desk.Piles[k]._list.size()) << "pile " << k;
        if (!pile.empty()) {
            EXPECT_EQ(pile.back()->GetGameObject()->Name(), "Card" + std::to_string(desk.Piles[k]._list.back().ID));
        }
    }
    for (std::size_t i = half; i < line.size() && !s->currentGameState.isDone; ++i) ASSERT_EQ(player.Play(line[i], i), "");
    EXPECT_TRUE(s->currentGameState.isDone);
    EXPECT_EQ(s->playerStat.Draw1.GamesWon, 1);
}

// The program killed at random moments of a game played by touch: the next start finds a sound
// game of the same deal with every move that had finished on screen.
TEST_F(GameEndToEnd, AGameKilledMidPlayLosesAtMostTheMoveUnderWay) {
    const auto& deal = ShortestWin();
    const auto& line = deal.record.WinMove->_list;
    std::mt19937 rng(3);
    for (int round = 0; round < 3; ++round) {
        fs::remove_all(m_data.Path());
        fs::create_directories(m_data.Path());
        int ticks[2];
        ASSERT_EQ(::pipe(ticks), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ticks[0]);
            SessionRun run(m_data.Path());
            if (!run.Boot() || !DealLibraryDeal(run, deal.Path)) ::_exit(3);
            Player player(run);
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (!player.Play(line[i], i).empty()) ::_exit(4);
                const std::int32_t step = run.States()->currentGameState.Step;
                if (::write(ticks[1], &step, sizeof step) != sizeof step) ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(ticks[1]);
        const int moves = 3 + static_cast<int>(rng() % 40);
        std::int32_t lastReported = 0;
        for (int i = 0; i < moves; ++i)
            ASSERT_EQ(::read(ticks[0], &lastReported, sizeof lastReported), static_cast<ssize_t>(sizeof lastReported))
                << "the child stopped playing";
        // Somewhere inside the next move: its tap, its flight or its save.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 30000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Moves finished after the ones read above are still in the pipe.
        for (std::int32_t more = 0; ::read(ticks[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more);)
            lastReported = more;
        ::close(ticks[0]);

        SessionRun again(m_data.Path());
        ASSERT_TRUE(again.Boot()) << "round " << round;
        const auto& game = again.States()->currentGameState;
        EXPECT_EQ(game.currentDeskPath, deal.Path) << "round " << round;
        EXPECT_GE(game.Step, lastReported) << "round " << round;
        EXPECT_LE(game.Step, lastReported + 1) << "round " << round;
        EXPECT_EQ(DeskCheck::Check(game.deskData), "") << "round " << round;
        EXPECT_EQ(Player(again).Desk(), game.deskData) << "round " << round;
        EXPECT_TRUE(eng::FileIO::CorruptCopies(m_data.Path() / "currentGameState.data").empty()) << "round " << round;
    }
}
