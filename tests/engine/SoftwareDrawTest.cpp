// The software renderer's shortcuts: the turned blit, and the scaled copies and plain copies it
// keeps so that the same picture need not be stretched or blended on every frame.
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TurnedBlit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A picture whose every pixel tells where it came from: x in red, y in green, opaque.
struct Picture {
    int w, h;
    std::vector<std::uint32_t> pixels;
    Picture(int width, int height, std::uint8_t alpha = 255) : w(width), h(height), pixels(std::size_t(width * height)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels[std::size_t(y * w + x)] = (std::uint32_t(alpha) << 24) | (std::uint32_t(x) << 16) | (std::uint32_t(y) << 8) | 7;
    }
    eng::PixelView View() { return {pixels.data(), w, h, w}; }
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y * w + x)]; }
};

struct TurnCase {
    const char* name;
    std::array<eng::Vector2, 4> corners; // where the picture's TL, TR, BR, BL land
    // Expected source pixel for a destination pixel.
    int (*srcX)(int x, int y);
    int (*srcY)(int x, int y);
};

TEST(TurnedBlit, QuarterTurnsAndMirrorsLandEveryPixelWhereItBelongs) {
    // A 6 x 4 picture drawn at (10, 20).
    const TurnCase cases[] = {
        {"straight", {{{10, 20}, {16, 20}, {16, 24}, {10, 24}}}, [](int x, int) { return x - 10; }, [](int, int y) { return y - 20; }},
        {"quarter turn clockwise", {{{14, 20}, {14, 26}, {10, 26}, {10, 20}}}, [](int, int y) { return y - 20; }, [](int x, int) { return 13 - x; }},
        {"half turn", {{{16, 24}, {10, 24}, {10, 20}, {16, 20}}}, [](int x, int) { return 15 - x; }, [](int, int y) { return 23 - y; }},
        {"mirrored", {{{16, 20}, {10, 20}, {10, 24}, {16, 24}}}, [](int x, int) { return 15 - x; }, [](int, int y) { return y - 20; }},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        Picture src(6, 4), dst(40, 40, 0);
        std::fill(dst.pixels.begin(), dst.pixels.end(), 0xFF000000u);
        eng::DrawTurned(dst.View(), {0, 0, 40, 40}, src.View(), c.corners.data(), {});
        int written = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                if (dst.At(x, y) == 0xFF000000u) continue;
                ++written;
                ASSERT_EQ(dst.At(x, y), src.At(c.srcX(x, y), c.srcY(x, y))) << "at " << x << "," << y;
            }
        EXPECT_EQ(written, 24) << "every source pixel once, nothing around it";
    }
}

TEST(TurnedBlit, BlendsTintsAndKeepsInsideTheClip) {
    Picture src(8, 8);
    const eng::Vector2 square[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    // Half alpha over blue: half the picture, half blue; the tint darkens red to a half.
    Picture dst(8, 8);
    std::fill(dst.pixels.begin(), dst.pixels.end(), 0xFF0000FFu);
    eng::DrawTurned(dst.View(), {0, 0, 8, 8}, src.View(), square, {255, 255, 255, 128});
    const std::uint32_t p = dst.At(6, 2);
    EXPECT_EQ(p >> 24, 255u);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 3, 1); // 6 at half
    EXPECT_NEAR(int((p >> 8) & 0xFF), 1, 1);  // 2 at half
    EXPECT_NEAR(int(p & 0xFF), (7 + 255) / 2, 1);

    std::fill(dst.pixels.begin(), dst.pixels.end(), 0u);
    eng::DrawTurned(dst.View(), {0, 0, 8, 8}, src.View(), square, {128, 255, 255, 255});
    EXPECT_NEAR(int((dst.At(6, 2) >> 16) & 0xFF), 3, 1);

    // A 45-degree turn reaching past every edge, clipped to a box: nothing written outside it.
    Picture big(40, 40, 255);
    std::fill(dst.pixels.begin(), dst.pixels.end(), 0u);
    const float c = 4, r = 20;
    const eng::Vector2 diamond[4] = {{c, c - r}, {c + r, c}, {c, c + r}, {c - r, c}};
    eng::DrawTurned(dst.View(), {2, 3, 5, 6}, big.View(), diamond, {});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.At(x, y) != 0, x >= 2 && x < 5 && y >= 3 && y < 6) << x << "," << y;

    // A flat quad draws nothing.
    std::fill(dst.pixels.begin(), dst.pixels.end(), 0u);
    const eng::Vector2 flat[4] = {{0, 0}, {8, 0}, {8, 0}, {0, 0}};
    eng::DrawTurned(dst.View(), {0, 0, 8, 8}, src.View(), flat, {});
    for (std::uint32_t q : dst.pixels) EXPECT_EQ(q, 0u);
}

// Off-screen frames through the renderer itself.
class SoftwareDraw : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = eng::SdlRenderer::CreateOffscreen(64, 64);
        ASSERT_NE(renderer, nullptr);
    }
    void Quad(const eng::Texture* t, eng::PixelRect src, float x0, float y0, float x1, float y1, eng::Color tint = eng::Color::White()) {
        const eng::Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        renderer->DrawQuad(t, src, corners, tint);
    }
    eng::Color At(int x, int y) { return renderer->ReadPixels()->PixelAt(x, y); }
    std::unique_ptr<eng::SdlRenderer> renderer;
};

TEST_F(SoftwareDraw, AScaledPictureFollowsItsChangesAndOpaqueCopiesStillFade) {
    auto picture = eng::Texture::Solid(32, 32, eng::Color::FromHex(0xFF0000), "picture");
    for (int frame = 0; frame < 2; ++frame) { // the second frame draws the kept copy
        renderer->Clear(eng::Color::Black());
        Quad(picture.get(), {0, 0, 32, 32}, 0, 0, 16, 16);
        EXPECT_GT(At(8, 8).r, 0.95f);
    }
    picture->FillRect(0, 0, 32, 32, eng::Color::FromHex(0x00FF00)); // changed: the copy is stale
    renderer->Clear(eng::Color::Black());
    Quad(picture.get(), {0, 0, 32, 32}, 0, 0, 16, 16);
    EXPECT_GT(At(8, 8).g, 0.95f);
    EXPECT_LT(At(8, 8).r, 0.05f);

    // An opaque picture drawn at half alpha, scaled and not, still blends over what is there.
    renderer->Clear(eng::Color::FromHex(0x0000FF));
    Quad(picture.get(), {0, 0, 32, 32}, 0, 0, 32, 32, {1, 1, 1, 0.5f});
    Quad(picture.get(), {0, 0, 32, 32}, 32, 32, 48, 48, {1, 1, 1, 0.5f});
    for (const auto& [x, y] : {std::pair{8, 8}, std::pair{40, 40}}) {
        EXPECT_NEAR(At(x, y).g, 0.5f, 0.03f);
        EXPECT_NEAR(At(x, y).b, 0.5f, 0.03f);
    }

    // A picture with a hole is never taken for opaque.
    auto holed = eng::Texture::Solid(8, 8, eng::Color::White(), "holed");
    holed->FillRect(2, 2, 4, 4, eng::Color(0, 0, 0, 0));
    renderer->Clear(eng::Color::FromHex(0x0000FF));
    Quad(holed.get(), {0, 0, 8, 8}, 0, 0, 8, 8);
    EXPECT_GT(At(4, 4).b, 0.95f);
    EXPECT_GT(At(0, 0).r, 0.95f);
}

TEST_F(SoftwareDraw, AnOpaqueFillLeavesLaterFillsBlending) {
    renderer->Clear(eng::Color::Black());
    Quad(nullptr, {}, 0, 0, 64, 64, eng::Color::FromHex(0x0000FF));
    Quad(nullptr, {}, 0, 0, 32, 64, {1, 0, 0, 0.5f});
    EXPECT_NEAR(At(10, 10).r, 0.5f, 0.03f);
    EXPECT_NEAR(At(10, 10).b, 0.5f, 0.03f);
    EXPECT_GT(At(50, 10).b, 0.95f);
}

TEST_F(SoftwareDraw, ATurnedCardStaysInsideTheClip) {
    auto card = eng::Texture::Solid(20, 30, eng::Color::White(), "card");
    renderer->Clear(eng::Color::Black());
    renderer->SetClip(eng::ClipRect{0, 0, 32, 64});
    const float a = 0.5f, c = std::cos(a), s = std::sin(a);
    eng::Vector2 corners[4];
    const eng::Vector2 half[4] = {{-10, -15}, {10, -15}, {10, 15}, {-10, 15}};
    for (int i = 0; i < 4; ++i) corners[i] = {32 + half[i].x * c - half[i].y * s, 32 + half[i].x * s + half[i].y * c};
    renderer->DrawQuad(card.get(), {0, 0, 20, 30}, corners, eng::Color::White());
    renderer->SetClip(std::nullopt);
    EXPECT_GT(At(28, 32).r, 0.95f) << "inside the clip";
    EXPECT_LT(At(36, 32).r, 0.05f) << "cut by the clip";
}

} // namespace
