/*
 * Checks how particles move, fade, are limited in number and get drawn, with settings simple
 * enough to work out the results by hand. Some cases drive an emitter directly through Play and
 * Simulate. The last one attaches it to an object, lets the application's frames advance it and
 * renders the scene into a renderer that keeps the quads in a list instead of showing them.
 */
#include "engine/core/Application.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using eng::Color;
using eng::GameObject;
using eng::ParticleEmitter;
using eng::ParticleSettings;

// Records the quads it is asked to draw.
class RecordingRenderer : public eng::Renderer {
public:
    struct Quad {
        eng::Vector2 corners[4];
        Color tint;
    };
    int OutputWidth() const override { return 1080; }
    int OutputHeight() const override { return 1920; }
    // Starting a new picture drops the old quads, so the list and DrawCount cover the current one
    // only.
    void Clear(Color) override { quads.clear(); }
    void DrawQuad(const eng::Texture*, const eng::PixelRect&, const eng::Vector2 corners[4], Color tint) override {
        Quad q{{corners[0], corners[1], corners[2], corners[3]}, tint};
        quads.push_back(q);
    }
    void SetClip(std::optional<eng::ClipRect>) override {}
    void Present() override {}
    std::shared_ptr<eng::Texture> ReadPixels() override { return nullptr; }
    bool IsAccelerated() const override { return false; }
    int DrawCount() const override { return static_cast<int>(quads.size()); }
    std::vector<Quad> quads;
};

// Equal minimum and maximum values and a spread of 0 take chance out of the motion: the 30
// particles live exactly 0.5 seconds and leave straight up (90 degrees) at speed 100. Cases that
// need variety widen these values on their copy.
ParticleSettings Burst() {
    ParticleSettings s;
    s.burstCount = 30;
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 0.5f;
    s.speedMin = 100.0f;
    s.speedMax = 100.0f;
    s.direction = 90.0f;
    s.spread = 0.0f;
    s.gravity = {0.0f, -200.0f};
    s.startColor = Color(1.0f, 0.5f, 0.0f, 1.0f);
    s.endColor = Color(1.0f, 0.5f, 0.0f, 0.0f);
    s.startSize = 20.0f;
    s.endSize = 0.0f;
    s.seed = 7;
    return s;
}

TEST(ParticlesTest, BurstFliesFallsFadesAndDies) {
    ParticleEmitter emitter(Burst());
    emitter.Play();
    ASSERT_EQ(emitter.ParticleCount(), 30u);
    emitter.Simulate(0.25f);
    // The reference is good only until the next Simulate, which may remove particles from the
    // list.
    const auto& p = emitter.Particles().front();
    EXPECT_NEAR(p.velocity.y, 100.0f - 200.0f * 0.25f, 1e-3f); // gravity
    EXPECT_GT(p.position.y, 0.0f);
    EXPECT_NEAR(p.position.x, 0.0f, 1e-3f); // no spread: straight up
    // At 0.25 of 0.5 seconds a particle is halfway: alpha from 1 to 0 gives 0.5 and size from 20
    // to 0 gives 10.
    EXPECT_NEAR(emitter.ColorOf(p).a, 0.5f, 1e-3f);
    EXPECT_NEAR(emitter.SizeOf(p), 10.0f, 1e-3f);
    EXPECT_TRUE(emitter.IsAlive());
    // Brings the age to 0.55 seconds, past the lifetime of 0.5.
    emitter.Simulate(0.3f);
    EXPECT_EQ(emitter.ParticleCount(), 0u);
    EXPECT_FALSE(emitter.IsAlive());
}

TEST(ParticlesTest, SpreadStaysInsideTheConeAndSeedsRepeat) {
    ParticleSettings s = Burst();
    s.spread = 60.0f; // 60..120 degrees: always upward
    s.speedMin = 50.0f;
    s.speedMax = 150.0f;
    ParticleEmitter a(s), b(s);
    a.Play();
    b.Play();
    for (std::size_t i = 0; i < a.ParticleCount(); ++i) {
        // Velocities are read before any Simulate, so gravity has not yet bent the cone.
        const auto& v = a.Particles()[i].velocity;
        EXPECT_GT(v.y, 0.0f);
        // 0.5774 is the tangent of 30 degrees, rounded up; the small addition absorbs float error.
        EXPECT_LE(std::abs(v.x), v.y * 0.5774f + 1e-3f); // within 30 degrees of vertical
        EXPECT_EQ(v, b.Particles()[i].velocity);
    }
}

TEST(ParticlesTest, StreamEmitsAtItsRateForItsDurationAndRespectsTheCap) {
    ParticleSettings s = Burst();
    s.burstCount = 0;
    s.emissionRate = 100.0f;
    s.duration = 0.5f;
    // A life of 10 seconds outlasts the one second simulated, so no particle dies and the count
    // equals the number emitted.
    s.lifetimeMin = s.lifetimeMax = 10.0f;
    s.maxParticles = 1000;
    ParticleEmitter emitter(s);
    emitter.Play();
    for (int i = 0; i < 60; ++i) emitter.Simulate(1.0f / 60.0f);
    // Emission stops after 0.5 of the 60 steps' one second: 100 a second times 0.5 is 50, give or
    // take how the steps fall on the end.
    EXPECT_NEAR(static_cast<int>(emitter.ParticleCount()), 50, 2);
    EXPECT_FALSE(emitter.IsEmitting());
    s.maxParticles = 10;
    s.burstCount = 500;
    ParticleEmitter capped(s);
    capped.Play();
    // The cap also cuts a burst: 500 are asked for, 10 are made.
    EXPECT_EQ(capped.ParticleCount(), 10u);
}

TEST(ParticlesTest, ReactivatingTheObjectRestartsAndTheFrameLoopDrawsIt) {
    eng::Application app;
    app.Scenes().CreateScene("Fx");
    GameObject* fx = GameObject::Create("FoundationFx");
    // The middle of the 1080 by 1920 output, so the vertical flip leaves this point where it is.
    fx->Transform()->SetLocalPosition({540.0f, 960.0f, 0.0f});
    auto* emitter = fx->AddComponent<ParticleEmitter>(Burst());
    // No Play call is needed: the first frame starts the component and its burst.
    app.Step();
    EXPECT_EQ(emitter->ParticleCount(), 30u);
    // 40 frames of a sixtieth are about 0.67 seconds, more than the lifetime of 0.5.
    for (int i = 0; i < 40; ++i) app.Step();
    EXPECT_EQ(emitter->ParticleCount(), 0u);
    fx->SetActive(false);
    fx->SetActive(true); // the effect plays again from its start
    EXPECT_EQ(emitter->ParticleCount(), 30u);
    // One frame of age is needed for the checks below: alpha falls just under 1 and the particles
    // rise by about 1.6 units.
    app.Step();

    RecordingRenderer renderer;
    eng::SceneRenderer::Render(app, renderer);
    ASSERT_EQ(renderer.quads.size(), 30u);
    const auto& q = renderer.quads.front();
    EXPECT_FLOAT_EQ(q.tint.r, 1.0f);
    EXPECT_LT(q.tint.a, 1.0f);
    // Drawn around the emitter (output y runs downward from the top).
    EXPECT_NEAR((q.corners[0].x + q.corners[2].x) * 0.5f, 540.0f, 1.0f);
    EXPECT_LT((q.corners[0].y + q.corners[2].y) * 0.5f, 960.0f);
}

} // namespace
