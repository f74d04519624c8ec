/*
 * Simulates short-lived particles in local space and draws them as quads. Play clears the list,
 * emits the burst and arms the stream; each Update then passes the frame's time to Simulate, which
 * ages and moves particles, drops the expired and emits new ones. Colour and size are not stored
 * but derived from age whenever they are needed.
 */
#include "engine/particles/ParticleEmitter.h"

#include "engine/core/Application.h"
#include "engine/render/RenderContext.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace eng {
namespace {

std::uint64_t NextSeed() {
    static std::atomic<std::uint64_t> counter{0x51ED27u};
    // Atomic, so emitters built on different threads still get different seeds; the unsigned sum
    // wraps harmlessly.
    return counter.fetch_add(0x9E3779B97F4A7C15ull);
}

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

} // namespace

ParticleEmitter::ParticleEmitter() : m_random(NextSeed()) {}

ParticleEmitter::ParticleEmitter(const ParticleSettings& settings)
    : m_settings(settings), m_random(settings.seed ? settings.seed : NextSeed()) {}

void ParticleEmitter::Awake() {
    // Settings can change after construction, so a fixed seed is applied again here.
    if (m_settings.seed) m_random.Seed(m_settings.seed);
}

void ParticleEmitter::OnEnable() {
    if (m_settings.playOnEnable) Play();
}

void ParticleEmitter::Update() {
    Application* app = Application::Current();
    if (!app) return;
    const Time& time = app->GetTime();
    Simulate(m_settings.unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void ParticleEmitter::Play() {
    Clear();
    if (m_settings.seed) m_random.Seed(m_settings.seed); // a seeded effect replays identically
    Emit(m_settings.burstCount);
    // Set after Clear, which switches emission off. A rate of zero leaves just the burst.
    m_emitting = m_settings.emissionRate > 0.0f;
    m_emitClock = 0.0f;
    m_emitCarry = 0.0f;
}

void ParticleEmitter::Stop() { m_emitting = false; }

void ParticleEmitter::Clear() {
    m_particles.clear();
    m_emitting = false;
}

void ParticleEmitter::Emit(int count) {
    // With 250 of 256 particles alive, a request for 24 adds 6. If the limit was lowered below the
    // live count, room is negative and the loop adds none.
    const int room = m_settings.maxParticles - static_cast<int>(m_particles.size());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        Particle p;
        const float half = m_settings.spread * 0.5f;
        const float angle = (m_settings.direction + m_random.Range(-half, half)) * kDegToRad;
        const float speed = m_random.Range(m_settings.speedMin, m_settings.speedMax);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // The floor keeps the lifetime above zero, since ColorOf and SizeOf divide by it.
        p.lifetime = std::max(0.01f, m_random.Range(m_settings.lifetimeMin, m_settings.lifetimeMax));
        m_particles.push_back(p);
    }
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Drag 2 over 0.1 s keeps 0.8 of the speed. The floor at zero makes a long frame stop a
    // particle instead of reversing it.
    const float dragFactor = m_settings.drag > 0.0f ? std::max(0.0f, 1.0f - m_settings.drag * dt) : 1.0f;
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity += m_settings.gravity * dt;
        p.velocity *= dragFactor;
        p.position += p.velocity * dt;
    }
    // Expired particles go before the stream emits, which frees their room under maxParticles.
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [](const Particle& p) { return p.age >= p.lifetime; }),
                      m_particles.end());
    if (m_emitting) {
        m_emitClock += dt;
        // The fraction carries over between frames: 10 per second at 0.25 s gives 2.5, so 2 are
        // emitted and 0.5 stays; the next frame reaches 3.
        m_emitCarry += m_settings.emissionRate * dt;
        const int n = static_cast<int>(m_emitCarry);
        m_emitCarry -= static_cast<float>(n);
        Emit(n);
        if (m_emitClock >= m_settings.duration) {
            // Keeps the overshoot, so a clock of 1.2 with duration 1 goes on from 0.2. The minimum
            // avoids fmod by zero, which gives NaN.
            if (m_settings.loop) m_emitClock = std::fmod(m_emitClock, std::max(0.001f, m_settings.duration));
            else m_emitting = false;
        }
    }
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return Color::Lerp(m_settings.startColor, m_settings.endColor, t);
}

float ParticleEmitter::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return m_settings.startSize + (m_settings.endSize - m_settings.startSize) * t;
}

void ParticleEmitter::Draw(RenderContext& context) {
    if (m_particles.empty()) return;
    const Matrix4 world = context.World();
    for (const Particle& p : m_particles) {
        const float size = SizeOf(p);
        if (size <= 0.0f) continue;
        // The position is the quad's centre, so half the size is taken off each axis.
        const Rect quad{p.position.x - size * 0.5f, p.position.y - size * 0.5f, size, size};
        const Color color = ColorOf(p);
        if (m_sprite) {
            context.DrawSprite(*m_sprite, quad, color);
        } else {
            context.FillRect(quad, color);
        }
    }
    context.SetWorld(world);
}

} // namespace eng
