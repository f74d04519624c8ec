// A card in flight is drawn once: while its copy flies (a tap's move, a refused drop flying
// back) the real card does not show at its place.
#include "TableHost.h"

#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "rules/GamePlayTool.h"

#include <numeric>

using namespace tabletest;

namespace {

// The share of pixels of the screen rect `r` (screen pixels, y up) that differ between two shots.
double DifferenceIn(const eng::Texture& a, const eng::Texture& b, eng::Rect r) {
    long differing = 0, total = 0;
    for (int y = int(r.y); y < int(r.y + r.height); ++y) {
        for (int x = int(r.x); x < int(r.x + r.width); ++x) {
            const int row = a.Height() - 1 - y; // pixels are stored top down
            if (x < 0 || row < 0 || x >= a.Width() || row >= a.Height()) continue;
            const eng::Color p = a.PixelAt(x, row), q = b.PixelAt(x, row);
            const int d = std::max({std::abs(eng::Color::ToByte(p.r) - eng::Color::ToByte(q.r)),
                                    std::abs(eng::Color::ToByte(p.g) - eng::Color::ToByte(q.g)),
                                    std::abs(eng::Color::ToByte(p.b) - eng::Color::ToByte(q.b))});
            differing += d > 24 ? 1 : 0;
            ++total;
        }
    }
    return total ? double(differing) / double(total) : 0.0;
}

} // namespace

TEST_F(TableTest, ATappedCardShowsOnlyAsItsFlyingCopy) {
    StartHost(1080, 1920);
    Lay(OrderedDeal());
    const eng::Rect home = gm->FoundationsLayout[0]->Transform()->WorldRect();
    auto before = host->Screenshot();
    ASSERT_TRUE(before);
    ASSERT_TRUE(TapCard(0)); // the Ace flies home
    host->Step(2);
    ASSERT_FALSE(gm->CardMoving.empty()) << "the copy is still on its way";
    EXPECT_LT(eng::CanvasGroup::EffectiveAlpha(CardObj(0)->GetGameObject()), 0.01f);
    auto during = host->Screenshot();
    Shot("flight_tap_during");
    // The foundation still looks empty: the Ace is not drawn there before its copy arrives.
    EXPECT_LT(DifferenceIn(*before, *during, home), 0.02);
    Settle();
    EXPECT_FLOAT_EQ(eng::CanvasGroup::EffectiveAlpha(CardObj(0)->GetGameObject()), 1.0f);
}

TEST_F(TableTest, ARefusedDropShowsOnlyTheCopyFlyingBack) {
    StartHost(1080, 1920);
    Lay(OrderedDeal());
    // The top card of pile 6 dropped on the bare table flies back.
    const int id = gm->CurrentDeskData().Piles[6]._list.back().ID;
    const eng::Rect place = CardObj(id)->GetTransform()->WorldRect();
    CardObj(id)->CardImage->SetEnabled(false);
    auto without = host->Screenshot();
    CardObj(id)->CardImage->SetEnabled(true);
    ASSERT_TRUE(without);
    DragCard(id, {540.0f, 700.0f});
    host->Step(2);
    ASSERT_FALSE(gm->CardMoving.empty()) << "the copy is still flying back";
    EXPECT_LT(eng::CanvasGroup::EffectiveAlpha(CardObj(id)->GetGameObject()), 0.01f);
    auto during = host->Screenshot();
    Shot("flight_drop_back_during");
    EXPECT_LT(DifferenceIn(*without, *during, place), 0.02);
    Settle();
    EXPECT_EQ(gm->CurrentDeskData().Piles[6]._list.back().ID, id);
    EXPECT_FLOAT_EQ(eng::CanvasGroup::EffectiveAlpha(CardObj(id)->GetGameObject()), 1.0f);
}
