// The whole game in a headless host, played by taps and drags like a player: a library deal won
// along its stored winning line, and a game that goes on after the program was closed mid-play.
#include "tests/session/SessionHost.h"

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

namespace {

// The draw-one library deal with the shortest stored winning line.
const solver::PackedResult& ShortestWin() {
    static const solver::PackedResult result = [] {
        std::string error;
        const auto all = solver::ReadPackedResults(SourceDir() / "resources" / "DeskData_DeskCode" / "results_draw1.jsonl.xz", &error);
        EXPECT_TRUE(error.empty()) << error;
        solver::PackedResult best;
        std::size_t bestLength = SIZE_MAX;
        for (const auto& r : all)
            if (r.record.WinMove && !r.record.WinMove->_list.empty() && r.record.WinMove->_list.size() < bestLength) {
                best = r;
                bestLength = r.record.WinMove->_list.size();
            }
        return best;
    }();
    return result;
}

const CardData* FindCard(const DeskData& desk, int id) {
    auto in = [id](const std::vector<CardData>& cards) -> const CardData* {
        for (const auto& c : cards)
            if (c.ID == id) return &c;
        return nullptr;
    };
    for (const auto& pile : desk.Piles)
        if (const CardData* c = in(pile._list)) return c;
    for (const auto& foundation : desk.Foundations)
        if (const CardData* c = in(foundation._list)) return c;
    if (const CardData* c = in(desk.Waste)) return c;
    return in(desk.Stock);
}

class Player {
public:
    explicit Player(SessionRun& run) : m_run(run) {}

    GameManager* Table() const { return m_run.host->App().Scenes().FindObjectOfType<GameManager>(); }
    const DeskData& Desk() const { return Table()->CurrentDeskData; }

    // Waits until nothing moves and the table takes touches again. (A flight starts the frame
    // after its tap, so the flying copies are waited for as well as the tweens.)
    bool Settle() {
        auto& host = *m_run.host;
        host.Step();
        auto idle = [&] {
            auto* ui = host.App().Scenes().FindObjectOfType<UIManager>();
            GameManager* table = Table();
            return !(ui && ui->IsInputBlocked()) && table && table->TempCard.empty() && table->CardMoving.empty();
        };
        return host.WaitUntil(idle, 900) && host.WaitUntilSettled(900) && host.WaitUntil(idle, 900);
    }

    // A point on the visible top strip of a card (a covered card shows only that much).
    std::optional<eng::Vector2> GrabPoint(const std::string& path) const {
        auto* go = m_run.host->Find(path);
        if (!go) return std::nullopt;
        const eng::Rect r = go->Transform()->WorldRect();
        return eng::Vector2{r.Center().x, r.y + r.height * 0.92f};
    }

    // One entry of a stored line, played as a player would. Empty on success, else what failed.
    std::string Play(const solver::SolverMove& step, std::size_t number) {
        const std::string at = "step " + std::to_string(number) + ": ";
        if (step.IsStockDraw()) {
            if (!m_run.host->Tap("StockButton")) return at + "no stock button";
            if (!Settle()) return at + "the stock click never settled";
            return "";
        }
        const CardData* card = FindCard(Desk(), step.from.ID);
        if (!card) return at + "card " + std::to_string(step.from.ID) + " is not on the desk";
        const int target = step.to.LocationCode;
        const std::string cardPath = "Card" + std::to_string(step.from.ID);
        const auto grab = GrabPoint(cardPath);
        if (!grab) return at + "no object " + cardPath;
        const MoveData click = GamePlayTool::findMoveClick(*card, Desk());
        if (click.to.LocationCode == target) {
            m_run.host->TapAt(*grab);
            ++taps;
        } else {
            // The drop target: the top card of the target place, or its empty base.
            const CardDataList* list = nullptr;
            std::string base;
            if (Location::IsPile(target)) {
                list = &Desk().Piles[static_cast<std::size_t>(target)];
                base = "Pile" + std::to_string(target);
            } else if (Location::IsFoundation(target)) {
                list = &Desk().Foundations[static_cast<std::size_t>(target - Location::FirstFoundation)];
                base = "Foundation" + std::to_string(target - Location::FirstFoundation);
            } else {
                return at + "a recorded move to place " + std::to_string(target);
            }
            const std::string dropPath = list->_list.empty() ? base : "Card" + std::to_string(list->_list.back().ID);
            const auto target = m_run.host->ScreenPositionOf(dropPath);
            const auto centre = m_run.host->ScreenPositionOf(cardPath);
            if (!target || !centre) return at + "no drop target " + dropPath;
            // Let go where the card's centre meets the target's, as a player aims the card.
            const eng::Vector2 dropPoint = *target + (*grab - *centre);
            const auto drop = std::optional<eng::Vector2>(dropPoint);
            m_run.host->PointerDown(*grab);
            m_run.host->Step();
            for (int i = 1; i <= 12; ++i) {
                m_run.host->PointerMove(*grab + (*drop - *grab) * (static_cast<float>(i) / 12.0f));
                m_run.host->Step();
            }
            // The card trails the finger a little; hold still over the target before letting go.
            for (int i = 0; i < 12; ++i) {
                m_run.host->PointerMove(*drop);
                m_run.host->Step();
            }
            m_run.host->PointerUp(*drop);
            m_run.host->Step();
            ++drags;
        }
        if (!Settle()) return at + "the move never settled";
        const CardData* moved = FindCard(Desk(), step.from.ID);
        if (!moved || moved->LocationCode != target) {
            // To look at what the player saw: SOLITAIRE_E2E_SHOTS=<folder>.
            if (const char* dir = std::getenv("SOLITAIRE_E2E_SHOTS"))
                m_run.host->SaveScreenshot(std::filesystem::path(dir) / ("failed_step_" + std::to_string(number) + ".png"));
            return at + "card " + std::to_string(step.from.ID) + " did not reach place " + std::to_string(target) +
                   " (it is at " + (moved ? std::to_string(moved->LocationCode) : std::string("nowhere")) + ")";
        }
        return "";
    }

    int taps = 0;
    int drags = 0;

private:
    SessionRun& m_run;
};

// Deals a library deal on the booted table, as the deal buttons do after choosing it.
bool DealLibraryDeal(SessionRun& run, const std::string& path) {
    auto* table = run.host->App().Scenes().FindObjectOfType<GameManager>();
    if (!table) return false;
    table->LoadNewLV(path);
    Player player(run);
    return player.Settle() && DeskCheck::Check(player.Desk()) == "" &&
           run.States()->currentGameState.deskData == player.Desk();
}

} // namespace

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
        EXPECT_FALSE(fs::exists(m_data.Path() / "currentGameState.data.corrupt")) << "round " << round;
    }
}
