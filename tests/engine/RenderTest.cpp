/*
 * Builds small scenes in a test host, takes a screenshot and checks single pixels of it, and tests
 * the loading of the textures, fonts and atlases that drawing depends on. The host is made before
 * any object, and each screenshot shows the scene as it stands at that moment, so a test can
 * change objects and shoot again. World y points up while image rows count down, so a world height
 * y is read at row height - y.
 */
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/TestHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A box drawn at a world rect (lower-left origin) with a solid sprite.
eng::GameObject* Box(const char* name, eng::Rect r, eng::Color color, eng::GameObject* parent = nullptr) {
    // With the pivot at zero the anchored position is the lower-left corner, so r.Min() can be
    // passed as it is: {10, 10, 40, 40} covers 10 to 50 on both axes. The texture is white so that
    // the tint alone decides the colour.
    auto* go = eng::GameObject::Create(name, parent);
    go->Transform()->SetPivot({0, 0});
    go->Transform()->SetSizeDelta(r.Size());
    go->Transform()->SetAnchoredPosition(r.Min());
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    sr->SetSprite(eng::Sprite::FromTexture(eng::Texture::Solid(4, 4, eng::Color::White(), "white"), "white"));
    sr->SetColor(color);
    return go;
}

// Alpha is not compared. The tolerance of 0.02 is about 5 steps out of 255 per channel, enough for
// rounding in the drawing.
bool Near(eng::Color a, eng::Color b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

TEST(RenderTest, DrawsInTreeOrderWithYUpAlphaAndFlipSqueeze) {
    eng::TestHost host({200, 100, true});
    Box("Back", {0, 0, 200, 100}, eng::Color::FromHex(0x103010));
    auto* red = Box("Red", {10, 10, 40, 40}, eng::Color::Red());
    Box("BlueOnTop", {30, 10, 40, 40}, eng::Color(0, 0, 1));
    auto* half = Box("Half", {120, 50, 40, 40}, eng::Color::White().WithAlpha(0.5f));
    auto shot = host.Screenshot();
    ASSERT_TRUE(shot);
    // y up: the red box near the bottom of the world is near the bottom of the image.
    EXPECT_TRUE(Near(shot->PixelAt(15, 100 - 15), eng::Color::Red()));
    EXPECT_TRUE(Near(shot->PixelAt(40, 100 - 15), eng::Color(0, 0, 1))); // later sibling on top
    // World point (130, 60) lies in the half-transparent white box. The backdrop's red is 16/255,
    // about 0.06, so an even blend gives about 0.53.
    const eng::Color blended = shot->PixelAt(130, 100 - 60);
    EXPECT_NEAR(blended.r, (1.0f + 0x10 / 255.0f) / 2, 0.03f);

    // Turned 60 degrees about y: drawn half as wide around its centre.
    red->Transform()->SetPivot({0.5f, 0.5f});
    // The pivot is now the centre, so the position has to become the old centre, (30, 30), to keep
    // the box on 10 to 50.
    red->Transform()->SetAnchoredPosition({30, 30});
    red->Transform()->SetLocalEulerAngles({0, 60, 0});
    red->SetAsLastSibling();
    half->SetActive(false);
    shot = host.Screenshot();
    // The cosine of 60 degrees is 0.5, so the width of 40 becomes 20 and the box spans 20 to 40.
    // Column 21 is still red, while column 18, red before the turn, shows the backdrop.
    EXPECT_TRUE(Near(shot->PixelAt(21, 70), eng::Color::Red()));
    EXPECT_FALSE(Near(shot->PixelAt(18, 70), eng::Color::Red()));
    EXPECT_TRUE(Near(shot->PixelAt(130, 40), eng::Color::FromHex(0x103010))); // inactive: not drawn
}

TEST(RenderTest, MissingArtAndFontsAreLoggedAndStayVisible) {
    std::vector<std::string> lines;
    auto previous = eng::Log::SetSink([&](eng::LogLevel, std::string_view m) { lines.emplace_back(m); });
    EXPECT_EQ(eng::Texture::Load("no/such/image.png"), nullptr);
    EXPECT_EQ(eng::Font::Get("NoSuchFontFamily", 20), nullptr);
    EXPECT_EQ(eng::SpriteAtlas::Load("no/such/atlas.json"), nullptr);
    // The sink writes into a local vector, so it must be taken out before that vector goes. Doing
    // it here also keeps messages from the drawing below out of the count.
    eng::Log::SetSink(previous);
    EXPECT_EQ(lines.size(), 3u);

    eng::TestHost host({64, 64, true});
    auto* go = eng::GameObject::Create("Broken");
    go->Transform()->SetSizeDelta({64, 64});
    go->Transform()->SetAnchoredPosition({32, 32});
    // A sprite without a texture is drawn in magenta instead of being left out, so missing art
    // shows on screen.
    go->AddComponent<eng::SpriteRenderer>()->SetSprite(std::make_shared<eng::Sprite>("lost", nullptr, eng::PixelRect{}));
    auto shot = host.Screenshot();
    EXPECT_TRUE(Near(shot->PixelAt(32, 32), eng::Color::Magenta()));
}

TEST(RenderTest, DejaVuCoversVietnameseAndSuitsAndTextIsCached) {
    auto font = eng::Font::Get("DejaVuSans", 32);
    ASSERT_TRUE(font) << "DejaVu fonts are a build dependency";
    for (char32_t c : {U'ư', U'ơ', U'ạ', U'ả', U'ễ', U'đ', U'♠', U'♥', U'♦', U'♣'}) EXPECT_TRUE(font->HasGlyph(c)) << int(c);
    auto a = font->Render("Xin chào! Trò chơi bài");
    auto b = font->Render("Xin chào! Trò chơi bài");
    ASSERT_TRUE(a);
    // This compares pointers: the second call has to return the very same texture, not a new one
    // with equal pixels.
    EXPECT_EQ(a, b);
    EXPECT_GT(a->Width(), 200);
    // Empty text gives null and not an empty texture, so callers have to check the result.
    EXPECT_EQ(font->Render(""), nullptr);
    auto wrapped = font->Render("one two three four five six", 120);
    ASSERT_TRUE(wrapped);
    EXPECT_LE(wrapped->Width(), 120);
    // Being taller than one line proves that the text was broken to fit the width of 120, not cut
    // off.
    EXPECT_GT(wrapped->Height(), font->LineHeight());
}

TEST(RenderTest, AtlasIndexIsReadAndBadEntriesSkipped) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("atlas-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto sheet = eng::Texture::Solid(64, 32, eng::Color::White(), "sheet");
    ASSERT_TRUE(sheet->SavePng(dir / "sheet.png"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it. "outside" would reach from 60 to 92 on a sheet 64 wide, so it is
    // dropped while "a" and "b" stay.
    std::ofstream(dir / "sheet.json") << R"({"name":"test/sheet","image":"sheet.png","scale":2,
        "sprites":{"a":{"x":0,"y":0,"w":32,"h":32,"border":[4,4,4,4]},"b":{"x":32,"y":0,"w":32,"h":32},
                   "outside":{"x":60,"y":0,"w":32,"h":32}}, "future": true})";
    auto atlas = eng::SpriteAtlas::Load(dir / "sheet.json");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->Name(), "test/sheet");
    EXPECT_EQ(atlas->Count(), 2u);
    // Size is in pixels divided by the scale, 32 / 2 = 16, whereas the border and the rect below
    // keep sheet pixels.
    EXPECT_EQ(atlas->Get("a")->Size(), eng::Vector2(16, 16));
    EXPECT_EQ(atlas->Get("a")->Border().left, 4);
    eng::SpriteAtlas::Register(atlas);
    EXPECT_EQ(eng::SpriteAtlas::FindSprite("test/sheet", "b")->Rect().x, 32);
    eng::SpriteAtlas::Unregister("test/sheet");
    fs::remove_all(dir);
}

TEST(RenderTest, LooseComparisonToleratesSmallDifferences) {
    auto a = eng::Texture::Solid(10, 10, eng::Color::FromBytes(100, 100, 100), "a");
    auto b = eng::Texture::Solid(10, 10, eng::Color::FromBytes(104, 100, 100), "b");
    auto c = eng::Texture::Solid(10, 10, eng::Color::FromBytes(200, 100, 100), "c");
    auto d = eng::Texture::Solid(10, 11, eng::Color::FromBytes(100, 100, 100), "d");
    EXPECT_TRUE(eng::TestHost::LooselyEqual(*a, *b));
    EXPECT_FALSE(eng::TestHost::LooselyEqual(*a, *c));
    // Textures of different size are unequal whatever their colours; here only the height differs,
    // 10 against 11.
    EXPECT_FALSE(eng::TestHost::LooselyEqual(*a, *d));
    EXPECT_EQ(eng::TestHost::Compare(*a, *c).maxChannelDelta, 100);
}

} // namespace

namespace {

TEST(RenderTest, ClipRectsNestAndHideWhatIsOutside) {
    struct Clip : eng::Drawable {
        eng::Rect world;
        bool WrapsChildren() const override { return true; }
        void Draw(eng::RenderContext&) override {}
        // Each push needs its pop in EndChildren, or the clip would also cut siblings drawn later,
        // such as "After".
        void BeginChildren(eng::RenderContext& c) override { c.PushClip(world); }
        void EndChildren(eng::RenderContext& c) override { c.PopClip(); }
    };
    eng::TestHost host({100, 100, true});
    auto* mask = eng::GameObject::Create("Mask");
    mask->AddComponent<Clip>()->world = {0, 0, 50, 100}; // the left half
    auto* inner = eng::GameObject::Create("Inner", mask);
    // Nested clips intersect: 0 to 50 across from the outer and 50 to 100 up from the inner leave
    // the upper left quarter. If the inner one replaced the outer, pixel (70, 10) would be red.
    inner->AddComponent<Clip>()->world = {0, 50, 100, 50}; // and the top half of that
    Box("Fill", {0, 0, 100, 100}, eng::Color::Red(), inner);
    Box("After", {60, 0, 40, 40}, eng::Color(0, 0, 1)); // outside both masks: unclipped
    auto shot = host.Screenshot();
    EXPECT_TRUE(Near(shot->PixelAt(10, 10), eng::Color::Red()));          // top left: inside both
    EXPECT_FALSE(Near(shot->PixelAt(10, 90), eng::Color::Red()));         // bottom left: outside the inner
    EXPECT_FALSE(Near(shot->PixelAt(70, 10), eng::Color::Red()));         // right: outside the outer
    EXPECT_TRUE(Near(shot->PixelAt(80, 80), eng::Color(0, 0, 1)));        // the clip was popped
}

TEST(RenderTest, OrientationLockTurnsTheScreenAndScreenshotsFollow) {
    eng::TestHost host({1600, 900, true});
    auto& screen = host.App().GetScreen();
    EXPECT_EQ(screen.Orientation(), eng::ScreenOrientation::Landscape);
    int changes = 0;
    screen.AddListener([&](const eng::Screen&) { ++changes; });
    screen.SetOrientationLock(eng::OrientationLock::Portrait);
    EXPECT_EQ(screen.Width(), 900);
    EXPECT_EQ(screen.Height(), 1600);
    // At least one call is required, so a turn may notify its listeners more than once.
    EXPECT_GE(changes, 1);
    auto shot = host.Screenshot();
    EXPECT_EQ(shot->Width(), 900);
    EXPECT_EQ(shot->Height(), 1600);
    screen.SetSize(2000, 1000); // a landscape size under a portrait lock is turned at once
    EXPECT_EQ(screen.Orientation(), eng::ScreenOrientation::Portrait);
}

} // namespace
