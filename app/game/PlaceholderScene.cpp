/*
 * Builds a small demonstration scene entirely in code: Register hands Build to the SceneManager,
 * and Build creates the canvas, texts, cards and button. BuildAtlas runs first, because the card
 * row and the turning card take their sprites from it by number. Place and the two text helpers do
 * the repeated anchoring and text setup. Once Build has returned, a component keeps the canvas
 * scale in step with the screen, while a looping tween and a click handler do the rest; those two
 * hold their objects through eng::Ref and test it before use.
 */
#include "app/game/PlaceholderScene.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <array>

namespace solitaire {
namespace {

constexpr const char* kAtlasName = "placeholder/cards";
// The cards in Build are placed at 140 by 196, exactly half of these numbers, so change both
// together.
constexpr int kCardW = 280, kCardH = 392; // atlas pixels; drawn at half size in reference units
const eng::Color kRed = eng::Color::FromHex(0xC62828);
const eng::Color kBlack = eng::Color::FromHex(0x1B1B1B);

struct SuitInfo {
    const char* symbol;
    const char* rank;
    eng::Color color;
};
// The index here is also the sprite name in the atlas, so the order matters: "1" is the red king
// that the turning card shows. The colours must stay declared above, as they are copied in when
// this array is initialised.
const std::array<SuitInfo, 4> kSuits{{{"♠", "A", kBlack}, {"♥", "K", kRed}, {"♦", "Q", kRed}, {"♣", "J", kBlack}}};

// Four faces and a back, drawn into one texture and cut into sprites "0".."4".
std::shared_ptr<eng::SpriteAtlas> BuildAtlas() {
    // Loading the scene again finds the registered atlas and skips the drawing. Without a texture
    // the function returns null, which Build tolerates by leaving the cards without a sprite.
    if (auto existing = eng::SpriteAtlas::Find(kAtlasName)) return existing;
    auto sheet = eng::Texture::FromPixels(kCardW * 5, kCardH, nullptr, kAtlasName);
    if (!sheet) return nullptr;
    auto big = eng::Font::Get("DejaVuSans", 170);
    auto corner = eng::Font::Get("DejaVuSans-Bold", 64);
    auto atlas = std::make_shared<eng::SpriteAtlas>(kAtlasName);
    for (int i = 0; i < 5; ++i) {
        const int x = i * kCardW;
        // Two overlapping bars, one 6 pixels narrower on each side and one 6 pixels shorter at
        // each end, leave the corners uncovered, so the card looks rounded. The face below repeats
        // the trick 4 pixels further in, which leaves a thin grey edge.
        sheet->FillRect(x + 6, 0, kCardW - 12, kCardH, eng::Color::FromHex(0x9E9E9E));
        sheet->FillRect(x, 6, kCardW, kCardH - 12, eng::Color::FromHex(0x9E9E9E));
        const bool back = i == 4;
        const eng::Color face = back ? eng::Color::FromHex(0x1E4F9C) : eng::Color::FromHex(0xFAFAF5);
        sheet->FillRect(x + 10, 4, kCardW - 20, kCardH - 8, face);
        sheet->FillRect(x + 4, 10, kCardW - 8, kCardH - 20, face);
        if (back) {
            for (int k = 0; k < 6; ++k)
                sheet->FillRect(x + 30 + k * 38, 30, 18, kCardH - 60, eng::Color::FromHex(0x2F6BC8));
        } else if (big && corner) {
            // Reached only when both fonts loaded; otherwise the faces stay blank but their
            // sprites still exist. The large symbol sits 20 pixels below the middle to leave room
            // for the corner label.
            const SuitInfo& s = kSuits[std::size_t(i)];
            if (auto pip = big->Render(s.symbol))
                sheet->Blit(*pip, x + (kCardW - pip->Width()) / 2, (kCardH - pip->Height()) / 2 + 20, s.color);
            if (auto label = corner->Render(fmt::format("{}{}", s.rank, s.symbol))) sheet->Blit(*label, x + 18, 12, s.color);
        }
        atlas->Add(std::make_shared<eng::Sprite>(std::to_string(i), sheet, eng::PixelRect{x, 0, kCardW, kCardH}, 2.0f));
    }
    // Registered only after all five sprites are in, so a later Find gets a complete atlas.
    eng::SpriteAtlas::Register(atlas);
    return atlas;
}

// Both anchors are the same point, so the object keeps its own size instead of stretching with its
// parent.
eng::GameObject* Place(const char* name, eng::GameObject* parent, eng::Vector2 anchor, eng::Vector2 position, eng::Vector2 size) {
    auto* go = eng::GameObject::Create(name, parent);
    go->Transform()->SetAnchors(anchor, anchor);
    go->Transform()->SetAnchoredPosition(position);
    go->Transform()->SetSizeDelta(size);
    return go;
}

eng::Text* MakeText(eng::GameObject* go, std::string text, float size, eng::Color color, const char* family = "DejaVuSans") {
    auto* t = go->AddComponent<eng::Text>();
    t->SetText(std::move(text));
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetFontFamily(family);
    t->SetAlignment(eng::TextAnchor::MiddleCenter);
    return t;
}

eng::Text* AddText(eng::GameObject* parent, const char* name, float y, std::string text, float size, eng::Color color,
                   const char* family = "DejaVuSans") {
    // Anchored to the top centre, so a negative y moves the text down. The box is 1.6 times the
    // font size high: size 110 gets 176 units.
    auto* go = Place(name, parent, {0.5f, 1.0f}, {0, y}, {1000, size * 1.6f});
    return MakeText(go, std::move(text), size, color, family);
}

// Fits the canvas to the screen whenever the screen changes (window resized or turned): the
// portrait layout fits the width on a phone and the height on a landscape screen.
class CanvasFitter : public eng::Component {
protected:
    // Awake gives the canvas its scale before the first Update; Update then looks for a changed
    // screen on every call.
    void Awake() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit() {
        auto* canvas = GetGameObject()->GetComponent<eng::Canvas>();
        const eng::Screen& screen = eng::Application::Get().GetScreen();
        const eng::Vector2 pixels{float(screen.Width()), float(screen.Height())};
        const float match = screen.Orientation() == eng::ScreenOrientation::Landscape ? 1.0f : 0.0f;
        // Leaves early when neither the pixel size nor the match value has changed, so the
        // repeated calls from Update cost little. The match value is set before Apply so that the
        // new scale is worked out with it.
        if (!canvas || (canvas->ScreenPixels() == pixels && canvas->MatchWidthOrHeight() == match)) return;
        canvas->SetMatchWidthOrHeight(match);
        canvas->Apply(pixels);
    }
};

void Build(eng::Scene& scene) {
    auto atlas = BuildAtlas();
    auto* canvas = scene.CreateRoot("Canvas");
    // The canvas is added before its fitter, which looks for it on the same object.
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<CanvasFitter>();

    auto* background = eng::GameObject::Create("Background", canvas);
    background->Transform()->StretchToParent();
    auto felt = eng::Texture::FromPixels(1, 256, nullptr, "felt");
    if (felt) {
        // A strip one pixel wide is enough because the image is stretched over the whole
        // background. Dividing by 255 makes row 0 exactly the first colour and row 255 exactly the
        // second.
        for (int y = 0; y < 256; ++y)
            felt->FillRect(0, y, 1, 1, eng::Color::Lerp(eng::Color::FromHex(0x1F7A45), eng::Color::FromHex(0x0B3D22), y / 255.0f));
    }
    auto* feltImage = background->AddComponent<eng::Image>();
    feltImage->SetSprite(eng::Sprite::FromTexture(felt, "felt"));
    // The background covers the whole canvas, so it is kept out of hit testing and cannot take
    // taps meant for the button.
    feltImage->SetRaycastTarget(false);

    AddText(canvas, "Title", -150, "Solitaire", 110, eng::Color::White(), "DejaVuSans-Bold");
    AddText(canvas, "English", -300, "Hello! A game of cards", 56, eng::Color::FromHex(0xF0F0E0));
    AddText(canvas, "Vietnamese", -390, "Xin chào! Trò chơi bài", 56, eng::Color::FromHex(0xFFE08A));
    AddText(canvas, "Vietnamese2", -470, "Rút một lá, xếp bài về ô đích", 44, eng::Color::FromHex(0xF0F0E0));
    auto* suits = Place("Suits", canvas, {0.5f, 1.0f}, {0, -590}, {600, 120});
    const std::array<eng::Color, 4> suitColors{eng::Color::White(), eng::Color::FromHex(0xFF6B6B), eng::Color::FromHex(0xFF6B6B),
                                                eng::Color::White()};
    for (int i = 0; i < 4; ++i) {
        // Centres fall at -225, -75, 75 and 225, so the four symbols are balanced around the
        // middle of the row.
        auto* s = Place(kSuits[std::size_t(i)].symbol, suits, {0.5f, 0.5f}, {-225.0f + 150.0f * i, 0}, {140, 120});
        MakeText(s, kSuits[std::size_t(i)].symbol, 96, suitColors[std::size_t(i)]);
    }

    auto* row = Place("Cards", canvas, {0.5f, 0.5f}, {0, 40}, {1000, 220});
    for (int i = 0; i < 4; ++i) {
        // Centres are 160 apart and cards 140 wide, which leaves a gap of 20 between neighbours.
        auto* card = Place(kSuits[std::size_t(i)].rank, row, {0.5f, 0.5f}, {-240.0f + 160.0f * i, 0}, {140, 196});
        auto* sr = card->AddComponent<eng::SpriteRenderer>();
        if (atlas) sr->SetSprite(atlas->Get(std::to_string(i)));
    }

    // A card that turns over and back forever: the back shows while it is edge-on past 90°.
    auto* turning = Place("TurningCard", canvas, {0.5f, 0.5f}, {0, -260}, {140, 196});
    auto* turningSprite = turning->AddComponent<eng::SpriteRenderer>();
    if (atlas) turningSprite->SetSprite(atlas->Get("1"));
    // The tween has no end of its own, so it may still run after the card is gone; the reference
    // lets each step notice that and do nothing.
    eng::Ref<eng::SpriteRenderer> turningRef(turningSprite);
    std::shared_ptr<eng::SpriteAtlas> keep = atlas;
    // At 360 degrees the card looks as it did at 0, so with linear easing the endless loop joins
    // up without a jump or a pause.
    eng::Tweens::Float(0.0f, 360.0f, 2.4f, [turningRef, keep](float angle) {
        eng::SpriteRenderer* sr = turningRef.Get();
        if (!sr) return;
        sr->GetTransform()->SetLocalEulerAngles({0, angle, 0});
        // At 45 degrees sprite "1" shows, at 120 the back "4", and at 300 sprite "1" again.
        const bool backShows = angle > 90.0f && angle < 270.0f;
        if (keep) sr->SetSprite(keep->Get(backShows ? "4" : "1"));
    })->SetEase(eng::Ease::Linear)->SetLoops(-1);

    auto* button = Place("PlayButton", canvas, {0.5f, 0.0f}, {0, 300}, {520, 150});
    auto* buttonBack = button->AddComponent<eng::Image>();
    buttonBack->SetSprite(eng::Sprite::FromTexture(eng::Texture::Solid(4, 4, eng::Color::White(), "button"), "button"));
    buttonBack->SetColor(eng::Color::FromHex(0xF2B233));
    auto* label = eng::GameObject::Create("Label", button);
    label->Transform()->StretchToParent();
    MakeText(label, "Chơi ngay", 60, eng::Color::FromHex(0x3A2400));
    auto* counter = AddText(canvas, "TapCount", -1780, "Taps: 0", 44, eng::Color::FromHex(0xD0E8D0));
    eng::Ref<eng::Text> counterRef(counter);
    eng::Ref<eng::GameObject> buttonRef(button);
    auto* b = button->AddComponent<eng::Button>();
    // The count is held in shared memory, so it outlives Build and any copies of the handler add
    // to the same number.
    auto taps = std::make_shared<int>(0);
    b->OnClick().Subscribe([counterRef, buttonRef, taps] {
        ++*taps;
        if (eng::Text* t = counterRef.Get()) t->SetText(fmt::format("Taps: {}", *taps));
        if (eng::GameObject* go = buttonRef.Get()) {
            // A punch springs back to where it started: finish the previous one first.
            eng::Tweens::Complete(go->Transform());
            eng::Tweens::PunchScale(go->Transform(), {0.15f, 0.15f, 0}, 0.3f);
        }
        eng::Log::Info("Placeholder button tapped ({})", *taps);
    });
}

} // namespace

// This only stores the builder, so it has to run before a scene of that name is loaded; main calls
// it ahead of both run functions.
void PlaceholderScene::Register() { eng::SceneManager::Register(kName, Build); }

} // namespace solitaire
