// Images, fills, canvas-group alpha, masks and text as they come out of the off-screen renderer.
#include "engine/core/Application.h"
#include "engine/render/Font.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture with a 200 x 200 screen, an off-screen renderer of the same size and a canvas whose
// reference resolution matches both. The scale factor is therefore 1, and the tests can use pixel
// coordinates and canvas units interchangeably.
class UiDraw : public ::testing::Test {
protected:
    void SetUp() override {
        app.GetScreen().SetSize(200, 200);
        renderer = eng::SdlRenderer::CreateOffscreen(200, 200);
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on to
        // use a null renderer.
        ASSERT_NE(renderer, nullptr);
        canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::Canvas>()->SetReferenceResolution({200, 200});
    }
    // A full-canvas image of `color` under `parent`.
    eng::Image* FullImage(eng::GameObject* parent, eng::Color color) {
        eng::GameObject* go = eng::GameObject::Create("Image", parent);
        go->Transform()->StretchToParent();
        auto* image = go->AddComponent<eng::Image>();
        image->SetColor(color);
        return image;
    }
    // Pixel at (x, y) in world space (y up).
    eng::Color At(int x, int y) {
        // Each reading runs a whole frame and renders again, so a property changed between two
        // calls is already visible in the second one.
        app.Step();
        eng::SceneRenderer::Render(app, *renderer, eng::Color::Black());
        auto pixels = renderer->ReadPixels();
        // Pixel rows count from the top while world y counts from the bottom, so y = 50 reads row
        // 149.
        return pixels->PixelAt(x, 199 - y);
    }

    // Members are destroyed in reverse order, so the renderer goes before the application.
    eng::Application app;
    std::unique_ptr<eng::SdlRenderer> renderer;
    eng::GameObject* canvas = nullptr;
};

TEST_F(UiDraw, HorizontalVerticalAndRadialFillsShowTheirShare) {
    eng::Image* image = FullImage(canvas, eng::Color::White());
    image->SetType(eng::Image::Type::Filled);
    // Half of 200 pixels is 100, so x = 50 lies well inside the filled part and x = 150 well
    // outside. Staying far from the boundary keeps edge pixels out of the test.
    image->SetFillAmount(0.5f);
    EXPECT_GT(At(50, 100).r, 0.9f);
    EXPECT_LT(At(150, 100).r, 0.1f);
    image->SetFillOrigin(1); // from the right
    EXPECT_LT(At(50, 100).r, 0.1f);
    EXPECT_GT(At(150, 100).r, 0.9f);

    image->SetFillMethod(eng::Image::FillMethod::Vertical);
    image->SetFillOrigin(0); // from the bottom
    EXPECT_GT(At(100, 50).r, 0.9f);
    EXPECT_LT(At(100, 150).r, 0.1f);

    // Radial from the top, clockwise, a quarter: the upper-right quadrant only.
    image->SetFillMethod(eng::Image::FillMethod::Radial360);
    // The meaning of the origin number depends on the fill method: 1 was the right edge for the
    // horizontal fill, 2 is the top for the radial one.
    image->SetFillOrigin(2);
    image->SetFillAmount(0.25f);
    EXPECT_GT(At(150, 150).r, 0.9f);
    EXPECT_LT(At(50, 150).r, 0.1f);
    EXPECT_LT(At(150, 50).r, 0.1f);
    // Same origin and amount, swept the other way: the lit quarter moves from upper right to upper
    // left.
    image->SetFillClockwise(false);
    EXPECT_GT(At(50, 150).r, 0.9f);
    EXPECT_LT(At(150, 150).r, 0.1f);
    image->SetFillAmount(0.0f);
    EXPECT_LT(At(50, 150).r, 0.1f);
}

TEST_F(UiDraw, CanvasGroupAlphaAndRectMaskApplyToEverythingBelow) {
    eng::GameObject* panel = eng::GameObject::Create("Panel", canvas);
    // With both anchors and the pivot at the lower-left corner, the size delta is the plain size
    // and the rect starts at (0, 0).
    panel->Transform()->SetAnchors({0, 0}, {0, 0});
    panel->Transform()->SetPivot({0, 0});
    panel->Transform()->SetSizeDelta({100, 200}); // left half
    auto* group = panel->AddComponent<eng::CanvasGroup>();
    panel->AddComponent<eng::RectMask>();
    eng::GameObject* inner = eng::GameObject::Create("Inner", panel);
    inner->Transform()->SetAnchors({0, 0}, {0, 0});
    inner->Transform()->SetPivot({0, 0});
    inner->Transform()->SetSizeDelta({200, 200}); // wider than the mask
    inner->AddComponent<eng::Image>()->SetColor(eng::Color::White());

    EXPECT_GT(At(50, 100).r, 0.9f);
    EXPECT_LT(At(150, 100).r, 0.1f); // clipped
    group->SetAlpha(0.5f);
    // White at alpha 0.5 over the black background leaves about 0.5 in the red channel; the
    // tolerance absorbs 8-bit rounding.
    EXPECT_NEAR(At(50, 100).r, 0.5f, 0.05f);
    // The inner object has no group of its own, so the 0.5 comes from the panel above it.
    EXPECT_NEAR(eng::CanvasGroup::EffectiveAlpha(inner), 0.5f, 1e-6f);
}

TEST_F(UiDraw, VietnameseTextAndSuitsDrawInsideTheirRect) {
    if (eng::Font::Locate("DejaVuSans").empty()) GTEST_SKIP() << "DejaVu fonts not installed";
    eng::GameObject* go = eng::GameObject::Create("Label", canvas);
    go->Transform()->SetAnchors({0, 0}, {0, 0});
    go->Transform()->SetPivot({0, 0});
    go->Transform()->SetSizeDelta({200, 100}); // lower half
    auto* text = go->AddComponent<eng::Text>();
    text->SetText("Tiếp tục ♠♥♦♣");
    text->SetFontSize(30);
    text->SetAlignment(eng::TextAnchor::MiddleCenter);
    app.Step();
    eng::SceneRenderer::Render(app, *renderer, eng::Color::Black());
    auto pixels = renderer->ReadPixels();
    int lit = 0, litOutside = 0;
    // These are raw image rows, counted from the top: y >= 100 is the lower half, where the label
    // sits.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (pixels->PixelAt(x, y).r > 0.5f) (y >= 100 ? ++lit : ++litOutside);
    EXPECT_GT(lit, 100);
    EXPECT_EQ(litOutside, 0);
    EXPECT_GT(text->PreferredSize().x, 50.0f);
    EXPECT_FALSE(text->IsRaycastTarget());
}

} // namespace
