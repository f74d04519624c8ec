// Hints in the whole game: the suggestions shown in turn inside the frame, the stock hint, and
// cancelling a hint at any moment, which always leaves the table as it was and free to use.
#include "tests/e2e/E2EHost.h"

#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/AnimationManager.h"
#include "rules/GameRules.h"
#include "table/Card.h"
#include "ui/GameplayUI.h"
#include "ui/HEventSystem.h"
#include "ui/LocalizationManager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int CardId(int rank, int suit) { return (rank - 1) * 4 + suit; }

// The Ace of spades home, a run of four onto the ten of hearts, the two of diamonds onto the
// three of clubs.
DeskData ThreeMoveDesk() {
    tabletest::DeskSpec spec;
    spec.piles[0] = {{1, false}, {CardId(1, 0), true}};
    spec.piles[1] = {{2, false}, {3, false}, {CardId(10, 2), true}};
    spec.piles[2] = {{4, false}, {CardId(9, 1), true}, {CardId(8, 2), true}, {CardId(7, 1), true}, {CardId(6, 2), true}};
    spec.piles[3] = {{5, false}, {CardId(3, 1), true}};
    spec.piles[4] = {{6, false}, {CardId(2, 3), true}};
    spec.piles[5] = {{8, false}, {CardId(13, 0), true}};
    spec.piles[6] = {{10, false}, {CardId(13, 1), true}};
    return tabletest::MakeDesk(spec);
}

// Nothing to play on the table; the stock holds the Ace of hearts (draw-one: a stock hint that
// has to measure the empty waste).
DeskData StockOnlyDesk() {
    return tabletest::MakeDesk(tabletest::TopsOverFaceDown(
        {CardId(13, 0), CardId(13, 1), CardId(13, 2), CardId(13, 3), CardId(5, 0), CardId(5, 1), CardId(9, 0)},
        {CardId(1, 2)}));
}

// Draw-one, the stock used up, the Ace of hearts inside the waste: the hint is to turn it over.
DeskData WasteOnlyDesk() {
    const std::vector<int> waste = {CardId(4, 0), CardId(1, 2), CardId(4, 1)};
    tabletest::DeskSpec spec = tabletest::TopsOverFaceDown(
        {CardId(13, 0), CardId(13, 1), CardId(13, 2), CardId(13, 3), CardId(5, 0), CardId(5, 1), CardId(9, 0)}, waste);
    spec.waste = waste;
    return tabletest::MakeDesk(spec);
}

// The Ace of hearts on the last pile is the only move: a hint of one suggestion ("1/1").
DeskData OneMoveDesk() {
    return tabletest::MakeDesk(tabletest::TopsOverFaceDown(
        {CardId(13, 0), CardId(13, 1), CardId(13, 2), CardId(13, 3), CardId(5, 0), CardId(5, 1), CardId(1, 2)}));
}

// How strongly a shot differs from another inside the screen rect `r` (screen pixels, y up):
// the mean and the largest channel difference.
struct Drawn {
    double mean = 0.0;
    int peak = 0;
};
Drawn DifferenceIn(const eng::Texture& shot, const eng::Texture& base, eng::Rect r) {
    Drawn d;
    long sum = 0, count = 0;
    for (int y = int(r.y); y < int(r.y + r.height); ++y) {
        for (int x = int(r.x); x < int(r.x + r.width); ++x) {
            const int row = shot.Height() - 1 - y; // pixels are stored top down
            if (x < 0 || row < 0 || x >= shot.Width() || row >= shot.Height()) continue;
            const eng::Color p = shot.PixelAt(x, row), q = base.PixelAt(x, row);
            const int delta = std::max({std::abs(eng::Color::ToByte(p.r) - eng::Color::ToByte(q.r)),
                                        std::abs(eng::Color::ToByte(p.g) - eng::Color::ToByte(q.g)),
                                        std::abs(eng::Color::ToByte(p.b) - eng::Color::ToByte(q.b))});
            sum += delta;
            d.peak = std::max(d.peak, delta);
            ++count;
        }
    }
    d.mean = count ? double(sum) / double(count) : 0.0;
    return d;
}

// The move finder's hint (the exact hint has tests of its own).
class Hint : public e2e::GameTest {
protected:
    void SetUp() override {
        e2e::GameTest::SetUp();
        gs->playerStat.setting.ExactHint = false;
    }
    AnimationManager* Am() { return AnimationManager::Instance(); }
    std::string Expected(int i, int n) {
        return LocalizationManager::FormatText(LocalizationManager::Instance()->GetLocalizedValue("Gameplay_Hint_Text"),
                                               {std::to_string(i), std::to_string(n)});
    }
    // Hint copies still out of the pool, wherever they hang.
    int CopiesOnScreen() {
        int n = 0;
        for (Card* c : gm->HintHolder->GetComponentsInChildren<Card>()) n += c->isRealCard ? 0 : 1;
        return n;
    }
    void ExpectTableFree(const DeskData& desk, const std::string& when) {
        EXPECT_FALSE(Am()->isHint) << when;
        EXPECT_TRUE(Am()->CardHintList.empty()) << when;
        EXPECT_EQ(CopiesOnScreen(), 0) << when;
        EXPECT_FALSE(InputBlocked()) << when;
        EXPECT_EQ(gm->GhostCard->Parent(), gm->DragHolder) << when;
        EXPECT_TRUE(!Am()->GlowParent || !Am()->GlowParent->ActiveSelf()) << when;
        EXPECT_EQ(gm->CurrentDeskData(), desk) << when;
    }
    void PressKey() {
        eng::InputEvent e;
        e.type = eng::InputEventType::Key;
        e.key = "F1"; // any key that is not a table shortcut
        Host().App().GetInput().Push(e);
    }
};

TEST_F(Hint, ShowsEachMoveInTurnInAFrameSizedToTheRun) {
    Lay(ThreeMoveDesk(), true, gamesModeState::Random);
    const DeskData desk = gm->CurrentDeskData();
    const std::vector<MoveData> moves = gm->GetHint();
    ASSERT_EQ(moves.size(), 3u);
    GameplayUI* ui = GameplayUI::Instance();
    ASSERT_TRUE(Host().Tap("HintButton"));
    ASSERT_TRUE(Am()->isHint);

    std::vector<std::string> shown;
    std::vector<float> heights;
    std::string last;
    for (int frame = 0; frame < 600 && Am()->isHint; ++frame) {
        const std::string text = ui->AnnouncementText[0]->GetText();
        if (text != last && ui->AnnouncementTextCanvas[0]->GetGameObject()->ActiveSelf()) {
            shown.push_back(text);
            heights.push_back(Am()->Glow->SizeDelta().y);
            EXPECT_FLOAT_EQ(Am()->Glow->SizeDelta().x, Am()->hintBaseWidth);
            EXPECT_TRUE(Am()->GlowParent->ActiveSelf());
            EXPECT_EQ(Am()->CardHintList.size(), 1u);
            last = text;
        }
        Host().Step(1);
    }
    ASSERT_EQ(shown, (std::vector<std::string>{Expected(1, 3), Expected(2, 3), Expected(3, 3)}));
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const bool run = moves[i].from.ID == CardId(9, 1);
        const float extra = run ? 3.0f * float(gm->CurrentShowPaddingtop[2]) : 0.0f;
        EXPECT_FLOAT_EQ(heights[i], Am()->hintBaseHeight + extra) << "suggestion " << i;
    }
    Host().WaitUntilSettled(300);
    ExpectTableFree(desk, "after the run");
    EXPECT_FALSE(ui->AnnouncementTextCanvas[0]->GetGameObject()->ActiveSelf());
}

class DrawnHint : public Hint {
protected:
    void SetUp() override {
        renderFrames = true;
        Hint::SetUp();
    }
};

// The banner's dark pill and its text fade as one: in no drawn frame does the pill still show
// once its text is gone (it used to stay, empty, for about 0.4 s after "Hint 1/1").
TEST_F(DrawnHint, TheBannerPillFadesWithItsText) {
    GameplayUI* ui = GameplayUI::Instance();
    Lay(OneMoveDesk(), true, gamesModeState::Random);
    ASSERT_EQ(gm->GetHint().size(), 1u);
    const auto base = Host().Screenshot();
    ASSERT_TRUE(base);
    ui->HintsClick();
    ASSERT_EQ(ui->AnnouncementText[0]->GetText(), Expected(1, 1));
    eng::GameObject* banner = ui->AnnouncementTextCanvas[0]->GetGameObject();
    const eng::Rect pill = banner->Transform()->WorldRect();
    // The pill's ends hold no text; its middle holds the short "Hint 1/1".
    const eng::Rect end{pill.x + 6.0f, pill.y + 0.25f * pill.height, 0.1f * pill.width, 0.5f * pill.height};
    const eng::Rect middle{pill.x + 0.3f * pill.width, pill.y, 0.4f * pill.width, pill.height};
    // Every third frame (drawing a frame is what costs): the empty pill lasted about 24.
    std::vector<Drawn> ends, middles;
    for (int frame = 0; frame < 400 && (Am()->isHint || banner->ActiveSelf()); frame += 3) {
        const auto shot = Host().Screenshot();
        ends.push_back(DifferenceIn(*shot, *base, end));
        middles.push_back(DifferenceIn(*shot, *base, middle));
        Host().Step(3);
    }
    double fullPill = 0.0;
    int fullText = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        fullPill = std::max(fullPill, ends[i].mean);
        fullText = std::max(fullText, middles[i].peak);
    }
    ASSERT_GT(fullPill, 6.0) << "the pill should show against the table";
    ASSERT_GT(fullText, 100) << "the white text should show";
    // Drawn as one, both fade alike (within a few per cent); a pill left behind stays at full.
    int pillAhead = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const double text = double(middles[i].peak) / fullText, shown = ends[i].mean / fullPill;
        if (shown - text > 0.3) ++pillAhead;
    }
    EXPECT_EQ(pillAhead, 0) << "drawn frames (of every third) with the pill still shown as its text goes";
}

TEST_F(Hint, StockAnswerMovesAStockLookingCardToTheWaste) {
    Lay(StockOnlyDesk(), true, gamesModeState::Random);
    const DeskData desk = gm->CurrentDeskData();
    ASSERT_TRUE(gm->GetHint().empty());
    ASSERT_TRUE(Host().Tap("HintButton"));
    ASSERT_EQ(Am()->CardHintList.size(), 1u);
    Card* copy = Am()->CardHintList[0]->GetComponent<Card>();
    EXPECT_EQ(copy->CardImage->GetSprite(), gm->StockSprites[0]);
    EXPECT_TRUE(Host().WaitUntil([&] { return !Am()->isHint; }, 300));
    Host().WaitUntilSettled(300);
    ExpectTableFree(desk, "after the stock hint");
}

TEST_F(Hint, EmptyStockAnswerMakesTheStockButtonGlowThenFadesTheFrameOut) {
    Lay(WasteOnlyDesk(), true, gamesModeState::Random);
    const DeskData desk = gm->CurrentDeskData();
    ASSERT_TRUE(gm->Stock.empty());
    ASSERT_TRUE(gm->GetHint().empty());
    ASSERT_TRUE(Host().Tap("HintButton"));
    ASSERT_NE(Am()->GlowParent, nullptr);
    EXPECT_TRUE(Am()->GlowParent->ActiveSelf());
    EXPECT_TRUE(Am()->CardHintList.empty()) << "no copy: the button itself glows";
    EXPECT_LT(Am()->glowcanvas->GetAlpha(), 0.5f) << "fading in";
    Host().Step(20);
    EXPECT_FLOAT_EQ(Am()->glowcanvas->GetAlpha(), 1.0f);
    const eng::Vector3 frame = Am()->GlowParent->Transform()->Position();
    const eng::Vector3 button = gm->StockBtImage->Transform()->Position();
    EXPECT_NEAR(frame.x, button.x, 0.5f);
    EXPECT_NEAR(frame.y, button.y, 0.5f);
    ASSERT_TRUE(Host().WaitUntil([&] { return !Am()->isHint; }, 120));
    ASSERT_TRUE(Host().WaitUntil([&] { return !Am()->GlowParent->ActiveSelf(); }, 60));
    EXPECT_FLOAT_EQ(Am()->glowcanvas->GetAlpha(), 1.0f) << "ready for the next hint";
    ExpectTableFree(desk, "after the glow");
}

// Whatever step the hint has reached, a press ends it with every copy returned, the ghost card
// home, the frame hidden and the input blocker off; the desk never changes.
TEST_F(Hint, CancelledAtAnyFrameLeavesTheTableUnchangedAndFree) {
    const struct {
        const char* name;
        DeskData desk;
        bool byTurning; // the screen turns instead of a key press
    } cases[] = {{"moves", ThreeMoveDesk(), false},
                 {"stock", StockOnlyDesk(), false},
                 {"glow", WasteOnlyDesk(), false},
                 {"stock, turned", StockOnlyDesk(), true}};
    GameplayUI* ui = GameplayUI::Instance();
    for (const auto& c : cases) {
        Lay(c.desk, true, gamesModeState::Random);
        const DeskData desk = gm->CurrentDeskData();
        // How long an uncancelled run lasts.
        ui->HintsClick();
        int length = 0;
        while (Am()->isHint && length < 600) {
            Host().Step(1);
            ++length;
        }
        ASSERT_LT(length, 600) << c.name;
        ASSERT_GT(length, 30) << c.name << ": the run should take a while";
        Host().WaitUntilSettled(300);
        for (int at = 0; at <= length; ++at) {
            ui->HintsClick();
            Host().Step(at);
            if (c.byTurning) HEventSystem::Instance()->OnResolutionChange.Raise();
            else PressKey();
            Host().Step(2);
            ExpectTableFree(desk, std::string(c.name) + " cancelled at frame " + std::to_string(at));
            if (HasFailure()) return;
        }
    }
}

TEST_F(Hint, ATapOnTheTableDuringAHintRemovesTheCopiesAtOnce) {
    Lay(ThreeMoveDesk(), true, gamesModeState::Random);
    const DeskData desk = gm->CurrentDeskData();
    ASSERT_TRUE(Host().Tap("HintButton"));
    Host().Step(10);
    ASSERT_EQ(Am()->CardHintList.size(), 1u);
    Host().TapAt({540.0f, 300.0f}); // the empty table above the footer
    EXPECT_TRUE(Am()->CardHintList.empty());
    Host().Step(2);
    ExpectTableFree(desk, "after the tap");
    // And the next press starts again from the first suggestion.
    ASSERT_TRUE(Host().Tap("HintButton"));
    EXPECT_EQ(GameplayUI::Instance()->AnnouncementText[0]->GetText(), Expected(1, 3));
}

} // namespace

namespace {

// A settle waits for the whole hint (glides, pauses) and for a card turning after a move: what the
// next scripted tap meets is a quiet table.
TEST_F(Hint, SettleWaitsForTheWholeHintAndForACardTurning) {
    Lay(ThreeMoveDesk(), true, gamesModeState::Random);
    ASSERT_TRUE(Host().Tap("HintButton"));
    ASSERT_TRUE(Host().WaitUntilSettled(900));
    EXPECT_FALSE(Am()->isHint);
    EXPECT_TRUE(Am()->CardHintList.empty());

    // The Ace home uncovers a face-down card, which turns.
    ASSERT_TRUE(Host().Tap(fmt::format("Card{}", CardId(1, 0))));
    ASSERT_TRUE(Host().WaitUntilSettled(600));
    for (Card* c : gm->cardsList) EXPECT_FALSE(c->isFliping) << c->cardData.ID;
    EXPECT_TRUE(gm->CardMoving.empty());
    EXPECT_EQ(gm->CurrentDeskData().Piles[0]._list.back().status, cardStatus::topOfPile);
    EXPECT_TRUE(gm->cardsList[1]->IsShowingFront());
}

} // namespace

namespace {

// The desktop keys: Space deals from the stock, Ctrl+Z takes it back, H shows a hint; none of them
// acts while a dialog is open.
TEST_F(Hint, DesktopKeysPlayTheTable) {
    Lay(ThreeMoveDesk(), true, gamesModeState::Random);
    gs->currentGameState.deskData = gm->CurrentDeskData();
    const std::size_t stock = gm->CurrentDeskData().Stock.size();
    ASSERT_GT(stock, 0u);
    Host().PressKey("Space");
    Host().WaitUntilSettled(600);
    EXPECT_EQ(gm->CurrentDeskData().Stock.size(), stock - 1);
    Host().PressKey("Ctrl+Z");
    Host().WaitUntilSettled(600);
    EXPECT_EQ(gm->CurrentDeskData().Stock.size(), stock);
    Host().PressKey("Z"); // without Control, nothing
    Host().PressKey("H");
    EXPECT_TRUE(Am()->isHint);
    Host().WaitUntilSettled(900);
    Host().PressBack(); // the quit box
    Host().WaitUntilSettled(300);
    ASSERT_TRUE(UIManager::Instance()->IsAnyDialogShowed());
    Host().PressKey("Return");
    Host().WaitUntilSettled(300);
    EXPECT_EQ(gm->CurrentDeskData().Stock.size(), stock) << "a key under a dialog does nothing";
}

} // namespace
