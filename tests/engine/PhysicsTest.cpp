/*
 * Checks which box colliders an overlap query finds and how a collider's world box is derived. The
 * fixture's helper builds an object with a rectangle, layer and tag and adds a collider to it;
 * queries then search the scene directly, without a frame being stepped first. Layer names are
 * turned into bits of a mask that narrows a query.
 */
#include "engine/core/Application.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/LayerMask.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using eng::BoxCollider2D;
using eng::GameObject;
using eng::LayerMask;
using eng::Physics2D;
using eng::Vector2;
using eng::Vector3;

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { m_app.Scenes().CreateScene("Table"); }
    BoxCollider2D* Box(const char* name, Vector3 pos, Vector2 size, const char* layer = "Card",
                       const char* tag = "Card") {
        GameObject* go = GameObject::Create(name);
        // The collider is given no size of its own, so it takes this one from the rectangle.
        go->Transform()->SetSizeDelta(size);
        go->Transform()->SetLocalPosition(pos);
        go->SetLayer(LayerMask::NameToLayer(layer));
        go->SetTag(tag);
        return go->AddComponent<BoxCollider2D>();
    }
    static std::vector<std::string> Names(const std::vector<BoxCollider2D*>& hits) {
        std::vector<std::string> out;
        for (auto* c : hits) out.push_back(c->GetGameObject()->Name());
        return out;
    }
    eng::Application m_app;
};

TEST(LayerMaskTest, NamesMapToStableLayers) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    const int card = LayerMask::NameToLayer("Card");
    // A name that is not built in must land at 8 or above, clear of Default and UI.
    EXPECT_GE(card, 8);
    EXPECT_EQ(LayerMask::NameToLayer("Card"), card);
    EXPECT_EQ(LayerMask::LayerToName(card), "Card");
    // One bit per layer: UI is layer 5, so it adds 32.
    EXPECT_EQ(LayerMask::GetMask({"Card", "UI"}), (1u << card) | (1u << 5));
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
}

TEST_F(PhysicsTest, OverlapFindsBoxesOnTheMaskOnly) {
    // Positions are centres: Pile0 spans x 30 to 170 and Pile1 190 to 330. A query at 180 spans
    // 110 to 250 and meets both; one at 240 spans 170 to 310 and merely touches Pile0.
    Box("Pile0", {100, 100, 0}, {140, 196});
    Box("Pile1", {260, 100, 0}, {140, 196});
    Box("Far", {900, 900, 0}, {140, 196});
    // Lies within the first query's area but on another layer, so only the mask keeps it out.
    Box("Button", {120, 110, 0}, {50, 50}, "UI", "Untagged");
    const auto mask = LayerMask::GetMask({"Card"});
    // A card dropped between the two piles overlaps both.
    EXPECT_EQ(Names(Physics2D::OverlapBoxAll({180, 100}, {140, 196}, mask)), (std::vector<std::string>{"Pile0", "Pile1"}));
    // Without a mask every layer counts, and Button joins the two piles.
    EXPECT_EQ(Names(Physics2D::OverlapBoxAll({180, 100}, {140, 196})).size(), 3u);
    // Touching edges only is no overlap.
    EXPECT_TRUE(Physics2D::OverlapBoxAll({100 + 140, 100}, {140, 196}, LayerMask::Of(LayerMask::NameToLayer("Card")))
                    .size() == 1);
    EXPECT_EQ(Physics2D::OverlapBox({500, 500}, {10, 10}, mask), nullptr);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({905, 905}, mask)), (std::vector<std::string>{"Far"}));
}

TEST_F(PhysicsTest, InactiveDisabledAndDestroyedCollidersAreIgnored) {
    auto* a = Box("A", {0, 0, 0}, {100, 100});
    auto* b = Box("B", {10, 0, 0}, {100, 100});
    auto* c = Box("C", {20, 0, 0}, {100, 100});
    Box("D", {30, 0, 0}, {100, 100});
    // All four boxes cover the origin, so position cannot explain a miss. No frame runs between
    // these changes and the query: even the destroyed object has to drop out at once.
    a->GetGameObject()->SetActive(false);
    b->SetEnabled(false);
    eng::Object::Destroy(c->GetGameObject());
    EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0, 0}, {10, 10})), (std::vector<std::string>{"D"}));
}

TEST_F(PhysicsTest, BoxFollowsRectScaleParentAndExplicitSize) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->Transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    auto* card = Box("Card", {0, 0, 0}, {140, 196});
    card->GetGameObject()->SetParent(canvas);
    // Set after parenting, so it is measured in the canvas's halved space.
    card->GetTransform()->SetLocalPosition({400, 0, 0}); // world x 200
    const auto bounds = card->WorldBounds();
    EXPECT_NEAR(bounds.Center().x, 200.0f, 1e-3f);
    // The parent's scale applies to the size too: 140 and 196 become 70 and 98.
    EXPECT_NEAR(bounds.width, 70.0f, 1e-3f);
    EXPECT_NEAR(bounds.height, 98.0f, 1e-3f);
    // An explicit size replaces the rectangle's, and size and offset are both scaled: 20 becomes
    // 10, and the offset of 100 moves the centre by 50, from 200 to 250.
    card->SetSize({20, 20});
    card->SetOffset({100, 0});
    EXPECT_NEAR(card->WorldBounds().Center().x, 250.0f, 1e-3f);
    EXPECT_NEAR(card->WorldBounds().width, 10.0f, 1e-3f);
    // Back to the rectangle's width of 140, so the zero below comes from the quarter turn alone.
    card->UseRectSize();
    card->SetOffset({});
    // A card squeezed flat mid-flip has no width to hit.
    card->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(card->WorldBounds().width, 0.0f, 1e-3f);
    EXPECT_TRUE(card->CompareTag("Card"));
}

} // namespace
