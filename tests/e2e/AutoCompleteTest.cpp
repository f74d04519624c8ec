// Auto-complete in the whole game: a certainly won desk played home to the win, and desks it
// cannot finish handed back instead of looping.
#include "tests/e2e/E2EHost.h"

#include "rules/GamePlayTool.h"

namespace {

using AutoComplete = e2e::GameTest;

using tabletest::DeskSpec;
using tabletest::MakeDesk;

constexpr int Id(int rank, int suit) { return rank * 4 + suit; }

// Foundations at Nine in every suit, every other card face up in alternating runs and one in the
// stock. The move finder lists pile moves first (the lone Jack of diamonds onto the Queen of
// spades, the Jack of hearts too) before the Ten of clubs can go home; the Ten of spades must be
// drawn from the stock when nothing else moves.
constexpr int kLoneJack = Id(10, 3);
constexpr int kTenOfClubs = Id(9, 1);
DeskData SureWinDesk() {
    DeskSpec s;
    s.foundationTops = {8, 8, 8, 8};
    s.piles[0] = {{kLoneJack, true}};
    s.piles[1] = {{Id(12, 2), true}, {Id(11, 0), true}};
    s.piles[2] = {{Id(12, 3), true}, {Id(11, 1), true}, {Id(10, 2), true}, {kTenOfClubs, true}};
    s.piles[3] = {{Id(12, 0), true}, {Id(11, 2), true}, {Id(10, 1), true}, {Id(9, 3), true}};
    s.piles[4] = {{Id(12, 1), true}, {Id(11, 3), true}, {Id(10, 0), true}, {Id(9, 2), true}};
    s.stock = {Id(9, 0)};
    return MakeDesk(s);
}

// Face-down cards under black tops that have nowhere to go; the stock holds nothing that plays.
DeskData StuckDesk() {
    DeskSpec s;
    const std::vector<std::vector<int>> down = {{0, 1}, {2, 3}, {14, 15}, {30, 31}, {38}, {39}, {46, 47}};
    const std::vector<int> tops = {Id(4, 0), Id(4, 1), Id(8, 0), Id(8, 1), Id(10, 0), Id(10, 1), Id(12, 0)};
    for (std::size_t p = 0; p < 7; ++p) {
        for (int id : down[p]) s.piles[p].push_back({id, false});
        s.piles[p].push_back({tops[p], true});
    }
    return MakeDesk(s);
}

TEST_F(AutoComplete, AutoCompletePlaysASureWinHomeAndEndsTheGameOnce) {
    Lay(SureWinDesk(), true, gamesModeState::Random);
    const DrawStat before = gs->playerStat.Draw1;
    const std::vector<MoveData> listed = GamePlayTool::findAllMove(gm->CurrentDeskData(), false);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front().from.ID, kLoneJack);
    ASSERT_TRUE(GamePlayToolComponent::IsSureWin(gm->CurrentDeskData(), true, false));
    EXPECT_TRUE(gs->currentGameState.isWin);

    tool->AutoComplete();
    Host().Step();
    EXPECT_TRUE(InputBlocked());
    EXPECT_TRUE(gm->isAutoComplete);
    // A second press while it runs changes nothing.
    tool->AutoComplete();

    // Foundation moves come first: the first card home is the Ten of clubs, and the Jack whose pile
    // move is listed first has not moved.
    ASSERT_TRUE(Host().WaitUntil([&] { return e2e::HomeCardObjects(*gm) > 36; }, 300));
    EXPECT_EQ(gm->CurrentDeskData().Foundations[1]._list.back().ID, kTenOfClubs);
    ASSERT_EQ(gm->CurrentDeskData().Piles[0]._list.size(), 1u);
    EXPECT_EQ(gm->CurrentDeskData().Piles[0]._list[0].ID, kLoneJack);

    ASSERT_TRUE(Host().WaitUntil([&] { return !tool->IsAutoCompleting(); }, 3000));
    EXPECT_TRUE(GamePlayTool::CheckisDone(gm->CurrentDeskData()));
    EXPECT_EQ(e2e::HomeCardObjects(*gm), 52u);
    EXPECT_FALSE(gm->isAutoComplete);
    EXPECT_EQ(gs->playerStat.Draw1.GamesWon, before.GamesWon + 1);
    EXPECT_EQ(gs->playerStat.Draw1.GamesPlayed, before.GamesPlayed + 1);

    // Nothing counts the game twice, and the table is the player's again once the win is shown.
    Host().Step(240);
    EXPECT_EQ(gs->playerStat.Draw1.GamesWon, before.GamesWon + 1);
    EXPECT_TRUE(Host().WaitUntil([&] { return !InputBlocked(); }, 1800));
}

// The player's way in: the tap that turns the last face-down card makes the game sure, the HUD
// offers the button, and pressing it plays the game out.
TEST_F(AutoComplete, TheButtonOfferedAfterTheLastCardTurnsFinishesTheGame) {
    DeskSpec s;
    s.foundationTops = {8, 8, 8, 8};
    s.piles[1] = {{Id(12, 2), true}, {Id(11, 0), true}};
    s.piles[2] = {{Id(12, 3), true}, {Id(11, 1), true}, {Id(10, 2), true}, {kTenOfClubs, true}};
    s.piles[3] = {{Id(12, 0), true}, {Id(11, 2), true}, {Id(10, 1), true}, {Id(9, 3), true}};
    s.piles[4] = {{Id(12, 1), true}, {Id(11, 3), true}, {Id(10, 0), true}, {Id(9, 2), true}};
    s.piles[5] = {{Id(9, 0), false}, {kLoneJack, true}};
    Lay(MakeDesk(s), true, gamesModeState::Random);
    const DrawStat before = gs->playerStat.Draw1;
    EXPECT_FALSE(GamePlayTool::IsSureWin(gm->CurrentDeskData(), true, false));
    EXPECT_EQ(Host().Find("AutoCompleteButton"), nullptr);

    ASSERT_TRUE(Host().Tap("Card" + std::to_string(kLoneJack)));
    ASSERT_TRUE(Host().WaitUntil([&] { return Host().Find("AutoCompleteButton") != nullptr; }, 300));
    EXPECT_TRUE(gs->currentGameState.isWin);
    Host().WaitUntilSettled(600);
    ASSERT_TRUE(Host().Tap("AutoCompleteButton"));
    EXPECT_TRUE(gm->isAutoComplete || tool->IsAutoCompleting() || gs->currentGameState.isDone);
    ASSERT_TRUE(Host().WaitUntil([&] { return !tool->IsAutoCompleting(); }, 3000));
    EXPECT_TRUE(GamePlayTool::CheckisDone(gm->CurrentDeskData()));
    EXPECT_EQ(gs->playerStat.Draw1.GamesWon, before.GamesWon + 1);
    EXPECT_EQ(Host().Find("AutoCompleteButton"), nullptr);
}

TEST_F(AutoComplete, AutoCompleteHandsBackADeskItCannotFinish) {
    struct Case {
        const char* name;
        gamesModeState mode;
        const char* reason; // in the log line
    };
    // Vegas draw-one cannot turn the waste over: the stock runs dry. Elsewhere the waste turns
    // over for ever: the same desk comes round again.
    const std::vector<Case> cases = {
        {"Vegas, stock spent", gamesModeState::Vegas, "stock is spent"},
        {"random, stock cycling", gamesModeState::Random, "comes round again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lay(StuckDesk(), true, c.mode);
        const DrawStat before = gs->playerStat.Draw1;
        e2e::LogCapture log;
        tool->AutoComplete();
        Host().Step();
        EXPECT_TRUE(InputBlocked());
        ASSERT_TRUE(Host().WaitUntil([&] { return !tool->IsAutoCompleting(); }, 1200));
        EXPECT_EQ(log.Count(c.reason), 1u);
        EXPECT_FALSE(InputBlocked());
        EXPECT_FALSE(gm->isAutoComplete);
        EXPECT_FALSE(gs->currentGameState.isDone);
        EXPECT_EQ(gs->playerStat.Draw1.GamesWon, before.GamesWon);
        EXPECT_EQ(e2e::HomeCardObjects(*gm), 0u);
    }
}

TEST_F(AutoComplete, StoppingTheAutomaticPlayersReleasesTheInput) {
    Lay(SureWinDesk(), true, gamesModeState::Random);
    tool->AutoComplete();
    Host().Step(10);
    ASSERT_TRUE(InputBlocked());
    tool->EndAutoPlay();
    EXPECT_FALSE(tool->IsAutoCompleting());
    EXPECT_FALSE(gm->isAutoComplete);
    Host().Step();
    EXPECT_FALSE(InputBlocked());
}

} // namespace
