// Canvas scaling to portrait and landscape screens, layout groups and the paged scroll view.
#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::Vector2;

// Checks the scale factor alone, without an application. Match 0 takes the width ratio, match 1
// the height ratio, and values between blend the two.
TEST(UiCanvas, ScaleFactorMatchesWidthHeightOrBetween) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    const Vector2 ref{1080, 1920};
    // For 2160 x 960 the ratios are 2 and 0.5. The blend has to be geometric to give 1 at match
    // 0.5; a plain average would give 1.25. For 2048 x 1536 at match 1 the result is 1536 / 1920 =
    // 0.8.
    const std::vector<Case> cases = {
        {{1080, 1920}, 0.0f, 1.0f},      {{1080, 1920}, 1.0f, 1.0f},   {{540, 960}, 0.5f, 0.5f},
        {{2048, 1536}, 1.0f, 0.8f},      {{2048, 1536}, 0.0f, 2048.0f / 1080.0f},
        {{2160, 960}, 0.5f, 1.0f},       // twice as wide, half as tall: balanced
        {{1536, 2048}, 0.0f, 1536.0f / 1080.0f}, {{0, 0}, 0.5f, 1.0f}, // degenerate screen keeps 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        EXPECT_NEAR(eng::Canvas::ComputeScaleFactor(c.screen, ref, c.match), c.scale, 1e-4f);
    }
}

TEST(UiCanvas, CanvasCoversThePortraitAndLandscapeScreenAndFollowsChanges) {
    eng::Application app;
    app.GetScreen().SetSize(1080, 1920);
    eng::GameObject* root = eng::GameObject::Create("Canvas");
    auto* canvas = root->AddComponent<eng::Canvas>();
    // No reference resolution is set here, so the expected numbers rest on the canvas default
    // being 1080 x 1920.
    canvas->SetMatchWidthOrHeight(1.0f);
    eng::GameObject* corner = eng::GameObject::Create("TopRight", root);
    // Anchors and pivot all sit at the upper-right corner, so the object's maximum corner must
    // coincide with that of the screen at any scale.
    corner->Transform()->SetAnchors({1, 1}, {1, 1});
    corner->Transform()->SetSizeDelta({100, 100});
    corner->Transform()->SetPivot({1, 1});
    app.Step();
    EXPECT_EQ(root->Transform()->Size(), Vector2(1080, 1920));
    EXPECT_NEAR(corner->Transform()->WorldRect().Max().x, 1080, 1e-3);

    // Landscape tablet: the height of 1920 reference units fits 1536 pixels, width grows to 2560.
    app.GetScreen().SetSize(2048, 1536);
    app.Step();
    // 1536 / 1920 = 0.8, and 2048 / 0.8 = 2560 units of width. The root's size is in canvas units,
    // while the world rect of the corner is in pixels.
    EXPECT_NEAR(canvas->ScaleFactor(), 0.8f, 1e-5f);
    EXPECT_NEAR(root->Transform()->Size().x, 2560, 1e-2);
    EXPECT_NEAR(root->Transform()->Size().y, 1920, 1e-2);
    const eng::Rect r = corner->Transform()->WorldRect();
    EXPECT_NEAR(r.Max().x, 2048, 1e-2);
    EXPECT_NEAR(r.Max().y, 1536, 1e-2);
    EXPECT_NEAR(r.width, 80, 1e-3); // 100 units at 0.8

    // Changing the match at run time applies at once.
    canvas->SetMatchWidthOrHeight(0.0f);
    // No frame runs between the setter and these checks, so the setter itself has to update both
    // the scale and the root's size.
    EXPECT_NEAR(canvas->ScaleFactor(), 2048.0f / 1080.0f, 1e-4f);
    EXPECT_NEAR(root->Transform()->Size().x, 1080, 1e-2);
    EXPECT_NEAR(corner->Transform()->WorldRect().Max().x, 2048, 1e-2);
}

// Fixture with a panel at a known place for the layout groups to fill. The expected rects are
// written in world coordinates and assume one canvas unit per pixel.
class UiLayout : public ::testing::Test {
protected:
    void SetUp() override {
        root = eng::GameObject::Create("Canvas");
        root->AddComponent<eng::Canvas>();
        panel = eng::GameObject::Create("Panel", root);
        panel->Transform()->SetAnchors({0, 0}, {0, 0});
        panel->Transform()->SetPivot({0, 0});
        panel->Transform()->SetSizeDelta({500, 400});
        panel->Transform()->SetAnchoredPosition({100, 200}); // panel spans x 100..600, y 200..600
    }
    // Adds a child to the panel and records it, so that World(i) can find it by creation order.
    // Inactive children keep their index too.
    eng::GameObject* Child(Vector2 size) {
        eng::GameObject* c = eng::GameObject::Create(fmt::format("c{}", children.size()), panel);
        c->Transform()->SetSizeDelta(size);
        children.push_back(c);
        return c;
    }
    eng::Rect World(int i) const { return children[static_cast<std::size_t>(i)]->Transform()->WorldRect(); }

    eng::Application app;
    eng::GameObject* root = nullptr;
    eng::GameObject* panel = nullptr;
    std::vector<eng::GameObject*> children;
};

TEST_F(UiLayout, HorizontalPlacesChildrenWithPaddingSpacingAndAlignment) {
    auto* h = panel->AddComponent<eng::HorizontalLayoutGroup>();
    // The order is left, right, top, bottom, as the inner box shows: x from 100 + 10 to 600 - 20,
    // y from 200 + 40 to 600 - 30.
    h->SetPadding({10, 20, 30, 40});
    h->SetSpacing(5);
    Child({100, 50});
    Child({60, 80});
    eng::GameObject* hidden = Child({999, 999});
    hidden->SetActive(false); // inactive children take no room
    h->ForceRebuild();
    // Without an alignment set, children start at the upper-left of the inner box. World y points
    // up, so a child's y is the top edge minus its own height: 600 - 30 - 50 = 520. The second
    // child starts at 110 + 100 + 5 = 215.
    EXPECT_EQ(World(0), eng::Rect(110, 600 - 30 - 50, 100, 50));
    EXPECT_EQ(World(1), eng::Rect(215, 600 - 30 - 80, 60, 80));

    h->SetChildAlignment(eng::TextAnchor::MiddleCenter);
    h->ForceRebuild();
    // Inner box x 110..580 (470 wide), content 165 wide; y 240..570 (330 tall).
    EXPECT_NEAR(World(0).x, 110 + (470 - 165) / 2.0f, 1e-3);
    // The second argument of the alignment works on each child across the row: the centre of the
    // 330-tall box is y = 405, whatever the child's height.
    EXPECT_NEAR(World(0).Center().y, 240 + 330 / 2.0f, 1e-3);

    // Controlled and expanded: equal shares of the inner width, full inner height.
    h->SetControlChildSize(true, true);
    // Control lets the group set the sizes, and expansion shares out the spare room. Each child
    // becomes (470 - 5) / 2 = 232.5 wide, so the second begins at 347.5.
    h->SetChildForceExpand(true, true);
    h->ForceRebuild();
    EXPECT_NEAR(World(0).width, (470 - 5) / 2.0f, 1e-3);
    EXPECT_NEAR(World(1).x, 110 + (470 - 5) / 2.0f + 5, 1e-3);
    EXPECT_NEAR(World(1).height, 330, 1e-3);
}

TEST_F(UiLayout, VerticalRunsTopToBottomAndCanFitItsContent) {
    auto* v = panel->AddComponent<eng::VerticalLayoutGroup>();
    v->SetSpacing(10);
    v->SetPadding({0, 0, 5, 5});
    Child({100, 50});
    Child({100, 70});
    v->ForceRebuild();
    // The first child goes to the top: y = 545, and the second 10 below it at y = 465. The
    // horizontal padding is 0, so both keep the panel's left edge at x = 100.
    EXPECT_EQ(World(0), eng::Rect(100, 600 - 5 - 50, 100, 50));
    EXPECT_EQ(World(1), eng::Rect(100, 600 - 5 - 50 - 10 - 70, 100, 70));
    v->SetFitContent(true);
    v->ForceRebuild();
    // The group now resizes its own panel, from a height of 400 to 140, the content plus both
    // paddings.
    EXPECT_NEAR(panel->Transform()->Size().y, 5 + 50 + 10 + 70 + 5, 1e-3);
}

TEST_F(UiLayout, GridFillsRowsByFixedColumnsOrByRoom) {
    auto* g = panel->AddComponent<eng::GridLayoutGroup>();
    g->SetCellSize({100, 100});
    g->SetSpacing({10, 20});
    // The children ask for 1 x 1, so the 100 x 100 rects below prove that the cell size overrides
    // their own.
    for (int i = 0; i < 5; ++i) Child({1, 1});
    g->SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount, 2);
    g->ForceRebuild();
    EXPECT_EQ(g->Columns(), 2);
    EXPECT_EQ(g->Rows(), 3);
    // Five children in two columns need three rows. Index 1 is at 100 + 110 = 210 in the top row;
    // index 4 opens the third row, two steps of 120 lower, at y = 260.
    EXPECT_EQ(World(1), eng::Rect(210, 500, 100, 100));
    EXPECT_EQ(World(4), eng::Rect(100, 500 - 240, 100, 100));

    // Flexible: as many 110-unit steps as fit in 500 -> 4 columns.
    g->SetConstraint(eng::GridLayoutGroup::Constraint::Flexible);
    g->ForceRebuild();
    EXPECT_EQ(g->Columns(), 4);
    // With four columns, index 4 is the first cell of the second row: 600 - 100 - 120 = 380.
    EXPECT_EQ(World(4), eng::Rect(100, 380, 100, 100));

    // Rebuilt every frame without being asked once the children change.
    Child({1, 1});
    app.Step();
    EXPECT_EQ(World(5), eng::Rect(210, 380, 100, 100));
}

TEST_F(UiLayout, PagedScrollViewSnapsToPagesAfterDrags) {
    panel->Transform()->SetSizeDelta({400, 400});
    panel->AddComponent<eng::HitArea>();
    eng::GameObject* content = eng::GameObject::Create("Content", panel);
    content->Transform()->SetAnchors({0, 0}, {0, 0});
    content->Transform()->SetPivot({0, 0});
    // Three pages of 400, the width of the panel, so page n rests at x = -400 * n.
    content->Transform()->SetSizeDelta({1200, 400});
    for (int i = 0; i < 3; ++i) eng::GameObject::Create("Page", content);
    auto* view = panel->AddComponent<eng::PagedScrollView>();
    view->SetContent(content->Transform());
    std::vector<int> pages;
    view->OnPageChanged().Subscribe([&](int p) { pages.push_back(p); });
    eng::PointerRouter::Of(app).SetDragThreshold(10);
    app.Step();
    ASSERT_EQ(view->PageCount(), 3);

    // Plays one press, twenty small moves and a release, with a frame after each move, then runs
    // 120 frames so the snap can finish before anything is checked. The same event object is
    // reused, so the release carries the last move position.
    auto drag = [&](float dx) {
        eng::InputEvent e;
        e.type = eng::InputEventType::PointerDown;
        e.position = {300, 400};
        app.GetInput().Push(e);
        app.Step();
        e.type = eng::InputEventType::PointerMove;
        for (int s = 1; s <= 20; ++s) {
            e.position = {300 + dx * s / 20.0f, 400};
            app.GetInput().Push(e);
            app.Step(); // a slow drag: a third of a second
        }
        e.type = eng::InputEventType::PointerUp;
        app.GetInput().Push(e);
        for (int f = 0; f < 120; ++f) app.Step();
    };
    auto contentX = [&] { return content->Transform()->AnchoredPosition().x; };

    // A fifth of a 400-wide page is 80: 150 passes it and turns the page, while the 40 of the next
    // drag does not.
    drag(-150); // more than a fifth of a page to the left: next page
    EXPECT_EQ(view->CurrentPage(), 1);
    EXPECT_NEAR(contentX(), -400, 0.5);
    drag(40); // a small drag back: stays
    EXPECT_EQ(view->CurrentPage(), 1);
    EXPECT_NEAR(contentX(), -400, 0.5);
    drag(-200);
    drag(-200); // past the last page: stays on it
    EXPECT_EQ(view->CurrentPage(), 2);
    EXPECT_NEAR(contentX(), -800, 0.5);
    EXPECT_FALSE(view->IsMoving());
    view->SetPage(0, false);
    // Compared exactly and without a frame in between: with false as the second argument the view
    // jumps to the page instead of animating.
    EXPECT_EQ(contentX(), 0);
    // The small drag back and the drag past the end add no entry, because the page did not change.
    // The SetPage call does report its change.
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 0}));
}

TEST_F(UiLayout, ScrollViewFollowsGlidesAndSpringsBackInsideItsContent) {
    // Viewport 500 x 400 at (100, 200); content 1000 tall, its top at the viewport's top.
    panel->AddComponent<eng::HitArea>();
    eng::GameObject* content = eng::GameObject::Create("Content", panel);
    // The content stretches over the viewport's width and hangs from its top edge. Its anchored y
    // is therefore the scroll offset: 0 at the top, and 1000 - 400 = 600 at the bottom.
    content->Transform()->SetAnchors({0, 1}, {1, 1});
    content->Transform()->SetPivot({0.5f, 1});
    content->Transform()->SetSizeDelta({0, 1000});
    auto* view = panel->AddComponent<eng::ScrollView>();
    view->SetContent(content->Transform());
    eng::PointerRouter::Of(app).SetDragThreshold(10);
    app.Step();
    // Normalized y runs the other way from the offset: 1 is the top of the content, 0 the bottom.
    EXPECT_EQ(view->NormalizedPosition(), Vector2(0, 1));
    auto y = [&] { return content->Transform()->AnchoredPosition().y; };

    // The frame count sets the speed: 200 over 20 frames is 10 pixels a frame, 300 over 3 frames
    // is 100. That is what separates a slow drag from a flick.
    auto drag = [&](float dy, int frames) {
        eng::InputEvent e;
        e.type = eng::InputEventType::PointerDown;
        e.position = {300, 300};
        app.GetInput().Push(e);
        app.Step();
        e.type = eng::InputEventType::PointerMove;
        for (int s = 1; s <= frames; ++s) {
            e.position = {300, 300 + dy * s / frames};
            app.GetInput().Push(e);
            app.Step();
        }
        e.type = eng::InputEventType::PointerUp;
        app.GetInput().Push(e);
        app.Step();
    };

    drag(200, 20); // slow: follows the finger, little glide
    EXPECT_NEAR(y(), 200, 30);
    for (int f = 0; f < 300; ++f) app.Step();
    const float rest = y();
    // The exact length of the glide is left open; it may only carry on in the direction of the
    // drag and must stay within the content.
    EXPECT_GE(rest, 200);
    EXPECT_LE(rest, 600);
    drag(300, 3); // a flick: glides on to the end and no further
    for (int f = 0; f < 300; ++f) app.Step();
    // From a rest of at least 200, the flick itself reaches at least 500, and the glide has to
    // cover what is left up to 600.
    EXPECT_NEAR(y(), 600, 0.5);
    EXPECT_NEAR(view->NormalizedPosition().y, 0.0f, 1e-3f);
    // From 600, a pull of 900 goes 300 beyond the top, so the offset has to come back to 0 by
    // itself after the release.
    drag(-900, 30); // far past the top: springs back to it
    for (int f = 0; f < 120; ++f) app.Step();
    EXPECT_NEAR(y(), 0, 0.5);
    view->SetNormalizedPosition({0, 0.5f});
    // Halfway is 0.5 * 600 = 300, applied by the setter without a frame.
    EXPECT_NEAR(y(), 300, 1e-3);
    EXPECT_NEAR(view->NormalizedPosition().y, 0.5f, 1e-4f);
}

} // namespace
