#include "presentation/PresentationScene.h"

#include "engine/core/Log.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "presentation/AnimationManager.h"
#include "presentation/AudioManager.h"
#include "presentation/OrientationManager.h"
#include "presentation/TouchFxManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A soft round spark, drawn once per run: bright centre, smooth edge.
std::shared_ptr<eng::Sprite> SparkSprite() {
    static std::weak_ptr<eng::Sprite> cached;
    if (auto sprite = cached.lock()) return sprite;
    constexpr int kSize = 32;
    std::vector<std::uint8_t> rgba(std::size_t(kSize * kSize * 4), 255);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (float(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (float(y) + 0.5f) / kSize * 2.0f - 1.0f;
            const float r2 = std::min(1.0f, dx * dx + dy * dy);
            const float a = (1.0f - r2) * (1.0f - r2);
            rgba[std::size_t((y * kSize + x) * 4 + 3)] = std::uint8_t(std::lround(a * 255.0f));
        }
    }
    auto texture = eng::Texture::FromPixels(kSize, kSize, rgba.data(), "presentation/spark");
    if (!texture) return nullptr;
    auto sprite = eng::Sprite::FromTexture(texture, "spark");
    cached = sprite;
    return sprite;
}

// Suit colours of the bursts (by card ID % 4): spade and club in the dark ink turned to cool
// light tints so they read on any table, heart and diamond in warm reds and golds.
struct BurstLook {
    eng::Color start;
    eng::Color end;
};
constexpr std::array<BurstLook, 4> kBursts{{
    {{0.62f, 0.70f, 1.0f, 1.0f}, {0.85f, 0.90f, 1.0f, 0.0f}},  // spade
    {{0.55f, 0.95f, 0.75f, 1.0f}, {0.85f, 1.0f, 0.90f, 0.0f}},  // club
    {{1.0f, 0.32f, 0.40f, 1.0f}, {1.0f, 0.70f, 0.75f, 0.0f}},  // heart
    {{1.0f, 0.66f, 0.20f, 1.0f}, {1.0f, 0.92f, 0.50f, 0.0f}},  // diamond
}};

eng::ParticleSettings BurstSettings(int suit) {
    eng::ParticleSettings s;
    s.burstCount = 36;
    s.emissionRate = 0.0f;
    s.lifetimeMin = 0.45f;
    s.lifetimeMax = 0.85f;
    s.speedMin = 240.0f;
    s.speedMax = 560.0f;
    s.direction = 90.0f;
    s.spread = 360.0f;
    s.gravity = {0.0f, -520.0f};
    s.drag = 2.4f;
    s.startColor = kBursts[std::size_t(suit)].start;
    s.endColor = kBursts[std::size_t(suit)].end;
    s.startSize = 30.0f;
    s.endSize = 9.0f;
    s.maxParticles = 48;
    s.playOnEnable = true;
    return s;
}

// The floating "+ 10": a gold label over a soft shadow. AnimationManager sets the text and fades
// the whole popup through its group opacity.
void BuildScoreFx(eng::GameObject& root) {
    root.Transform()->SetSizeDelta({260.0f, 90.0f});
    root.AddComponent<eng::CanvasGroup>()->SetBlocksRaycasts(false);
    auto makeText = [&root](const char* name, eng::Color color, eng::Vector2 offset) {
        eng::GameObject* go = eng::GameObject::Create(name, &root);
        go->Transform()->StretchToParent();
        go->Transform()->SetAnchoredPosition(offset);
        auto* text = go->AddComponent<eng::Text>();
        text->SetText("+ 0");
        text->SetFontSize(58.0f);
        text->SetBold(true);
        text->SetAlignment(eng::TextAnchor::MiddleCenter);
        text->SetWrap(false);
        text->SetColor(color);
        return text;
    };
    makeText("Shadow", {0.05f, 0.08f, 0.05f, 0.55f}, {3.0f, -4.0f});
    makeText("Label", {1.0f, 0.87f, 0.32f, 1.0f}, {0.0f, 0.0f});
}

} // namespace

void BuildPresentation(eng::Scene&) {
    eng::Templates::Register(AnimationManager::kScoreTemplate, BuildScoreFx);
    eng::Templates::Register(TouchFxManager::kRippleTemplate, TouchFxManager::BuildRipple);

    eng::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    eng::GameObject::Create("OrientationManager")->AddComponent<OrientationManager>();

    eng::GameObject* animation = eng::GameObject::Create("AnimationManager");
    // Above the table and below the HUD until the table's animation layer takes the bursts.
    animation->SetSortingOrder(15);
    auto* manager = animation->AddComponent<AnimationManager>();
    const auto spark = SparkSprite();
    for (int suit = 0; suit < 4; ++suit) {
        eng::GameObject* go = eng::GameObject::Create(fmt::format("FoundationParticle{}", suit), animation);
        go->Transform()->SetSizeDelta({0.0f, 0.0f});
        auto* emitter = go->AddComponent<eng::ParticleEmitter>(BurstSettings(suit));
        emitter->SetSprite(spark);
        go->SetActive(false); // plays when a card reaches a foundation
        manager->ParticleGo[std::size_t(suit)] = go;
    }

    eng::GameObject* touch = eng::GameObject::Create("TouchFxManager");
    touch->SetSortingOrder(1500);
    touch->AddComponent<TouchFxManager>();
}
