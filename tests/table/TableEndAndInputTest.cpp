// The last card home, and what the table does with deals and desks it cannot use.
#include "TableHost.h"

#include "engine/ui/InputBlocker.h"
#include "ui/UIManager.h"

using namespace tabletest;

namespace {

// With ranks 0 to 12 and suits 0 to 3 this covers 0 to 51, so Id(12, 3) = 51 is the last card.
constexpr int Id(int rank, int suit) { return rank * 4 + suit; }

} // namespace

TEST_F(TableTest, TheLastCardHomeBlocksInputAtOnceAndEndsTheGameOnArrival) {
    StartHost(1080, 1920);
    UIManager* ui = UIManager::Instance();
    if (!ui->DisableInput) ui->DisableInput = eng::InputBlocker::Create("DisableInput", 1000);
    for (const bool byDrag : {false, true}) {
        SCOPED_TRACE(byDrag ? "drop" : "tap");
        DeskSpec spec;
        // Three full suits and the fourth up to its Queen are 51 cards; the King on pile 2 is the
        // only one left.
        spec.foundationTops = {12, 12, 12, 11};
        spec.piles[2] = {{Id(12, 3), true}};
        Lay(MakeDesk(spec));
        // Lay does not touch these two flags, and the first pass ends with isDone set.
        Game().isDone = false;
        Game().isPlaying = true;
        // Read anew in each pass, so that each win must add exactly one.
        const int wonBefore = States().playerStat.Draw1.GamesWon;
        if (byDrag) {
            DragCard(Id(12, 3), Pos(CardObj(Id(11, 3))->GetGameObject()));
        } else {
            ASSERT_TRUE(TapCard(Id(12, 3)));
            EXPECT_TRUE(ui->IsInputBlocked()) << "nothing may be touched while the last card flies";
            EXPECT_FALSE(Game().isDone) << "the game ends when the card lands";
        }
        Settle();
        EXPECT_TRUE(Game().isDone);
        EXPECT_EQ(States().playerStat.Draw1.GamesWon, wonBefore + 1);
        EXPECT_EQ(gm->CurrentDeskData().Foundations[3]._list.size(), 13u);
        // The win leaves input blocked under this name. Without the release, the drag of the
        // second pass could not reach the card.
        ui->ReleaseInput("win");
    }
}

TEST_F(TableTest, ADealThatCannotBeReadGivesWayToAnotherDeal) {
    StartHost(1080, 1920);
    for (const char* path : {"1/0/no_such_deal", "../../etc/passwd", ""}) {
        SCOPED_TRACE(path);
        gm->LoadNewLV(path);
        Settle();
        EXPECT_TRUE(DeskCheck::IsValid(gm->CurrentDeskData())) << DeskCheck::Check(gm->CurrentDeskData());
        // The piles take 1 + 2 + ... + 7 = 28 cards, which leaves 24 of the 52.
        EXPECT_EQ(gm->CurrentDeskData().Stock.size(), 24u);
        EXPECT_EQ(Game().deskData, gm->CurrentDeskData());
        for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(gm->PileList[k].size(), k + 1);
    }
}

TEST_F(TableTest, ABrokenDeskIsNotLaidAndTheTableKeepsItsCards) {
    StartHost(1080, 1920);
    DeskSpec spec;
    spec.piles[0] = {{Id(4, 0), true}};
    const DeskData good = MakeDesk(spec);
    Lay(good);
    DeskData twice = good;
    // The stock keeps its length, so counting cards would not reveal the fault; the IDs have to be
    // checked.
    twice.Stock.back() = twice.Stock.front(); // one card twice, one missing
    DeskData fewPiles = good;
    // The removed pile is empty, so all 52 cards are still there and only the number of piles is
    // wrong.
    fewPiles.Piles.pop_back();
    for (const DeskData& broken : {twice, fewPiles}) {
        // Called directly because Lay asserts that its desk is valid.
        gm->LoadLvFormDeskData(broken, false, false);
        host->Step(2);
        EXPECT_EQ(gm->CurrentDeskData(), good);
        EXPECT_EQ(CardObj(Id(4, 0))->GetGameObject()->Parent(), gm->PilesLayout[0]);
        EXPECT_EQ(gm->Stock.size(), 51u);
    }
}
