// Drag and drop against tap-to-move: the two ways of moving a card must end in the same desk
// and score; drops that fit nothing change nothing.
#include "TableHost.h"

#include "rules/GamePlayTool.h"

using namespace tabletest;

namespace {

// Card IDs: rank * 4 + suit; suits 0, 1 black, 2, 3 red.
constexpr int Id(int rank, int suit) { return rank * 4 + suit; }

// The target is either a card or a named base. targetBase is looked up only when targetCard is -1,
// and must then not be null; 0 could not serve as the marker because it is the ID of a real card.
struct MoveCase {
    const char* name;
    DeskSpec desk;
    int card;       // the card tapped or dragged
    int targetCard; // the card it lands on, or -1 for a base
    const char* targetBase;
    int startScore;
};

// A tap picks its own target while a drag is told one, so each desk must be laid so that the tap's
// choice is the target named here. Cards a case does not mention go to the stock.
std::vector<MoveCase> MoveCases() {
    std::vector<MoveCase> cases;
    {   // waste 4 of hearts onto the black 5 of pile 2: +5
        // Ranks count from 0, so Id(3, 2) = 14 is a 4 and Id(4, 0) = 16 is a 5.
        MoveCase c{"waste to pile", {}, Id(3, 2), Id(4, 0), nullptr, 0};
        c.desk.piles[2] = {{Id(9, 1), false}, {Id(4, 0), true}};
        // The last entry is the top of the waste, the one that can be played.
        c.desk.waste = {Id(7, 3), Id(3, 2)};
        cases.push_back(c);
    }
    {   // an Ace from a pile to its foundation, uncovering a face-down card: +10 and +5
        // This Ace is of suit 1 but goes to Foundation0: with all foundations empty, the tap is
        // expected to take the first.
        MoveCase c{"pile to foundation, card turned", {}, Id(0, 1), -1, "Foundation0", 0};
        c.desk.piles[4] = {{Id(11, 2), false}, {Id(10, 0), false}, {Id(0, 1), true}};
        cases.push_back(c);
    }
    {   // a run of three from pile 1 onto pile 5, uncovering a face-down card
        MoveCase c{"run pile to pile", {}, Id(8, 2), Id(9, 0), nullptr, 0};
        // Ranks 8, 7 and 6 in alternating colours form the run. Only its first card is named as
        // the moved one; the two lying on it have to come along.
        c.desk.piles[1] = {{Id(2, 3), false}, {Id(8, 2), true}, {Id(7, 1), true}, {Id(6, 3), true}};
        c.desk.piles[5] = {{Id(12, 1), false}, {Id(9, 0), true}};
        cases.push_back(c);
    }
    {   // the 2 of spades back from its foundation onto the red 3 of pile 0: -15
        // A starting score of 40 leaves 25 after the loss, so the full deduction can be seen.
        MoveCase c{"foundation to pile", {}, Id(1, 0), Id(2, 2), nullptr, 40};
        // The 1 is the highest rank there, so this foundation holds the Ace and the 2.
        c.desk.foundationTops = {1, -1, -1, -1};
        c.desk.piles[0] = {{Id(2, 2), true}};
        cases.push_back(c);
    }
    {   // a King from the waste onto an empty pile: +5
        // Only pile 1 holds a card, so six piles could take the King. The tap is expected to
        // choose Pile0, and the drag is aimed there to match.
        MoveCase c{"king to empty pile", {}, Id(12, 3), -1, "Pile0", 0};
        c.desk.piles[1] = {{Id(5, 0), true}};
        c.desk.waste = {Id(12, 3)};
        cases.push_back(c);
    }
    return cases;
}

} // namespace

// Plays each case twice from the same desk, first with a tap and then with a drag, and holds the
// second outcome against the first.
TEST_F(TableTest, TapAndDropLeaveTheSameDeskAndScore) {
    StartHost(1080, 1920);
    for (const MoveCase& c : MoveCases()) {
        SCOPED_TRACE(c.name);
        const DeskData start = MakeDesk(c.desk);

        Lay(start);
        // Lay sets the score to 0, so the starting score has to be set after it.
        Game().Score = c.startScore;
        ASSERT_TRUE(TapCard(c.card));
        Settle();
        const DeskData tapped = gm->CurrentDeskData();
        const int tapScore = Game().Score;
        const std::size_t tapHistory = Game().deskDatahistory.size();

        // Laying the desk again also clears the undo history, so the drag's records are counted
        // from zero as the tap's were.
        Lay(start);
        Game().Score = c.startScore;
        const eng::Vector2 to = c.targetCard >= 0 ? Pos(c.targetCard) : Pos(host->Find(c.targetBase));
        DragCard(c.card, to);
        Settle();

        // Without this check, a tap and a drag that both did nothing would agree and pass.
        EXPECT_NE(tapped, start) << "the tap moved nothing";
        EXPECT_EQ(gm->CurrentDeskData(), tapped);
        EXPECT_EQ(Game().Score, tapScore);
        // Both ways must store the same number of undo records, or undo would behave differently
        // after a drag.
        EXPECT_EQ(Game().deskDatahistory.size(), tapHistory);
        EXPECT_EQ(Game().deskData, gm->CurrentDeskData()) << "the saved game holds the table's desk";
        EXPECT_TRUE(DeskCheck::IsValid(gm->CurrentDeskData())) << DeskCheck::Check(gm->CurrentDeskData());
        // Every card object stands where its record says, visible.
        for (const auto& pile : gm->CurrentDeskData().Piles)
            for (const CardData& r : pile._list) {
                EXPECT_EQ(CardObj(r.ID)->cardData, r);
                EXPECT_FLOAT_EQ(CardObj(r.ID)->CardCanvasGroup->GetAlpha(), 1.0f);
            }
    }
}

TEST_F(TableTest, DropsThatFitNothingChangeNothing) {
    StartHost(1080, 1920);
    DeskSpec spec;
    spec.piles[0] = {{Id(6, 0), true}, {Id(5, 2), true}};                     // black 7 under red 6
    spec.piles[1] = {{Id(7, 3), false}, {Id(9, 1), true}};                    // face-down red 8 under black 10
    spec.piles[2] = {{Id(5, 1), true}, {Id(4, 3), true}};                     // black 6 covered by red 5
    spec.piles[4] = {{Id(4, 2), true}};                                        // red 5 alone
    spec.piles[5] = {{Id(12, 0), false}, {Id(1, 2), true}, {Id(0, 0), true}}; // 2 of hearts under Ace of spades
    spec.foundationTops = {-1, -1, 0, -1};                                      // Ace of hearts home
    const DeskData start = MakeDesk(spec);

    // ontoCard is read only when ontoBase is null; the -1 beside a named base is never used as an
    // ID.
    struct Refusal {
        const char* name;
        int card;
        const char* ontoBase; // or onto the card below
        int ontoCard;
    };
    // Each drop breaks one rule while the rest would allow it. The 2 of hearts, for instance, does
    // follow the Ace on Foundation2, but the Ace of spades lies on it and would have to come
    // along.
    const Refusal refusals[] = {
        {"a run onto its foundation", Id(1, 2), "Foundation2", -1},
        {"onto a face-down card that would fit", Id(6, 0), nullptr, Id(7, 3)},
        {"onto a covered face-up card that would fit", Id(4, 2), nullptr, Id(5, 1)},
        {"onto a card of the wrong rank", Id(4, 2), nullptr, Id(9, 1)},
        {"a card other than a King onto an empty pile", Id(4, 2), "Pile6", -1},
        {"an Ace from its foundation onto an empty one", Id(0, 2), "Foundation0", -1},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        Lay(start);
        // Measured after Lay, since laying the desk is what puts the card in its place.
        const eng::Vector2 before = Pos(r.card);
        DragCard(r.card, r.ontoBase ? Pos(host->Find(r.ontoBase)) : Pos(r.ontoCard));
        Settle();
        EXPECT_EQ(gm->CurrentDeskData(), start);
        EXPECT_TRUE(Game().deskDatahistory.empty()) << "a refused drop stores no undo record";
        EXPECT_EQ(Game().Score, 0);
        // The card travels there and back, so its position is compared within half a pixel.
        EXPECT_NEAR(Pos(r.card).x, before.x, 0.5f);
        EXPECT_NEAR(Pos(r.card).y, before.y, 0.5f);
        // The real card is hidden while its copy flies back; it must be fully visible again after
        // landing.
        EXPECT_FLOAT_EQ(CardObj(r.card)->CardCanvasGroup->GetAlpha(), 1.0f);
        EXPECT_FALSE(CardObj(r.card)->isFliping);
    }
}

TEST_F(TableTest, DragTakesWhatTapLeavesOutAndTheNearestTargetWins) {
    StartHost(1080, 1920);
    {
        SCOPED_TRACE("a King alone at the bottom of pile 0 onto the empty pile 3");
        DeskSpec spec;
        spec.piles[0] = {{Id(12, 2), true}};
        spec.piles[1] = {{Id(3, 0), true}};
        Lay(MakeDesk(spec));
        DragCard(Id(12, 2), Pos(host->Find("Pile3")));
        Settle();
        ASSERT_EQ(gm->CurrentDeskData().Piles[3]._list.size(), 1u);
        EXPECT_EQ(gm->CurrentDeskData().Piles[3]._list[0].ID, Id(12, 2));
        EXPECT_TRUE(gm->CurrentDeskData().Piles[0]._list.empty());
        // The object tree has to follow the records: the bottom card of a pile is a child of the
        // pile's layout object.
        EXPECT_EQ(CardObj(Id(12, 2))->GetGameObject()->Parent(), gm->PilesLayout[3]);
    }
    {
        SCOPED_TRACE("two black 6s take the red 5: the nearer one wins");
        DeskSpec spec;
        spec.piles[2] = {{Id(5, 0), true}};
        spec.piles[3] = {{Id(5, 1), true}};
        spec.piles[6] = {{Id(4, 2), true}};
        // The drop point lies on the line from a to b. At 0.35 it is nearer to pile 2, at 0.65
        // nearer to pile 3, so a fixed preference for one pile would fail one of the two.
        for (const float share : {0.35f, 0.65f}) {
            Lay(MakeDesk(spec));
            const eng::Vector2 a = Pos(Id(5, 0)), b = Pos(Id(5, 1));
            DragCard(Id(4, 2), a + (b - a) * share);
            Settle();
            const std::size_t winner = share < 0.5f ? 2 : 3;
            // Asserted rather than expected, because the next line reads the second entry.
            ASSERT_EQ(gm->CurrentDeskData().Piles[winner]._list.size(), 2u) << share;
            EXPECT_EQ(gm->CurrentDeskData().Piles[winner]._list[1].ID, Id(4, 2));
        }
    }
}

TEST_F(TableTest, TapWithoutAMoveShakesAndStoresNothing) {
    StartHost(1080, 1920);
    DeskSpec spec;
    // A black 9 and a red Queen: neither fits on the other, neither is an Ace for a foundation,
    // and neither is a King for an empty pile.
    spec.piles[0] = {{Id(8, 0), true}};
    spec.piles[1] = {{Id(11, 2), true}};
    const DeskData start = MakeDesk(spec);
    Lay(start);
    const eng::Vector2 before = Pos(Id(8, 0));
    ASSERT_TRUE(host->Tap(CardPath(Id(8, 0))));
    // Four frames are few enough to catch the card in the middle of its shake; Settle would run
    // past it.
    host->Step(4);
    const float during = Pos(Id(8, 0)).x;
    Settle();
    EXPECT_NE(during, before.x) << "the card shakes sideways";
    EXPECT_TRUE(CardObj(Id(8, 0))->DoneShake);
    EXPECT_EQ(gm->CurrentDeskData(), start);
    EXPECT_TRUE(Game().deskDatahistory.empty());
    EXPECT_NEAR(Pos(Id(8, 0)).x, before.x, 0.5f);
    EXPECT_NEAR(Pos(Id(8, 0)).y, before.y, 0.5f);
    EXPECT_EQ(CardObj(Id(8, 0))->GetGameObject()->Parent(), gm->PilesLayout[0]);
}

TEST_F(TableTest, ACardHeldWhenTheGameGoesAwayIsLetGoOnReturn) {
    StartHost(1080, 1920);
    DeskSpec spec;
    spec.piles[3] = {{Id(7, 0), false}, {Id(6, 2), true}};
    const DeskData start = MakeDesk(spec);
    Lay(start);
    const eng::Vector2 home = Pos(Id(6, 2));
    host->PointerDown(home);
    host->Step(20); // held past the tap time: letting go is a drop where it is
    ASSERT_TRUE(CardObj(Id(6, 2))->isPointerDown);
    eng::InputEvent e;
    e.type = eng::InputEventType::Pause;
    host->App().GetInput().Push(e);
    host->Step();
    // The step between the two events lets the pause be handled by itself before the resume
    // arrives.
    e.type = eng::InputEventType::Resume;
    host->App().GetInput().Push(e);
    host->Step();
    // No pointer-up was ever sent, so the release can only come from the pause and resume.
    EXPECT_FALSE(CardObj(Id(6, 2))->isPointerDown);
    Settle();
    EXPECT_EQ(gm->CurrentDeskData(), start);
    // A card above the bottom of a pile is a child of the card beneath it, here the face-down 8.
    EXPECT_EQ(CardObj(Id(6, 2))->GetGameObject()->Parent(), CardObj(Id(7, 0))->GetGameObject());
    EXPECT_NEAR(Pos(Id(6, 2)).y, home.y, 0.5f);
    EXPECT_TRUE(CardObj(Id(6, 2))->IsTouchable());
}

TEST_F(TableTest, TappingACardAgainWhileItFliesLeavesNoCardBehind) {
    StartHost(1080, 1920);
    DeskSpec spec;
    spec.piles[0] = {{Id(3, 2), true}};                    // red 4
    spec.piles[1] = {{Id(4, 0), true}};                    // black 5
    spec.piles[2] = {{Id(4, 1), true}};                    // black 5
    Lay(MakeDesk(spec));
    ASSERT_TRUE(host->Tap(CardPath(Id(3, 2))));           // onto pile 1
    // Checked without settling: the records change at the tap, while the card is still on its way.
    // The second tap therefore starts from pile 1.
    ASSERT_EQ(gm->CurrentDeskData().Piles[1]._list.size(), 2u);
    ASSERT_TRUE(TapCard(Id(3, 2)));                        // again, mid-flight: onto pile 2
    Settle();
    EXPECT_EQ(gm->CurrentDeskData().Piles[2]._list.size(), 2u);
    EXPECT_EQ(gm->CurrentDeskData().Piles[1]._list.size(), 1u);
    // A flight that was replaced but never removed would stay in this list.
    EXPECT_TRUE(gm->CardMoving.empty());
    for (Card* c : gm->cardsList) EXPECT_FLOAT_EQ(c->CardCanvasGroup->GetAlpha(), 1.0f) << c->cardData.ID;
    // One undo record for each of the two moves, although the first flight was interrupted.
    EXPECT_EQ(Game().deskDatahistory.size(), 2u);
}
