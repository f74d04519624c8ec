#pragma once
// A small particle effect: bursts (and optionally a steady stream) of quads that fly with a
// speed and direction, fall with gravity, and change colour, alpha and size over their life.
// Simulated in the emitter's local space every frame, drawn through the drawing hook.
#include "engine/core/Random.h"
#include "engine/particles/ParticleSettings.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

namespace eng {

class ParticleEmitter : public Drawable {
public:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    ParticleEmitter();
    explicit ParticleEmitter(const ParticleSettings& settings);

    ParticleSettings& Settings() { return m_settings; }
    const ParticleSettings& Settings() const { return m_settings; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }

    // Starts afresh: clears, emits the burst and starts the stream.
    void Play();
    // Stops emitting; live particles finish their life.
    void Stop();
    void Clear();
    void Emit(int count);
    bool IsEmitting() const { return m_emitting; }
    // Emitting or any particle still alive.
    bool IsAlive() const { return m_emitting || !m_particles.empty(); }
    std::size_t ParticleCount() const { return m_particles.size(); }
    const std::vector<Particle>& Particles() const { return m_particles; }

    // Advances the effect by `dt` seconds (the frame loop calls this through Update).
    void Simulate(float dt);

    // Colour and size of a particle at its current age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void Draw(RenderContext& context) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    ParticleSettings m_settings;
    std::shared_ptr<Sprite> m_sprite;
    std::vector<Particle> m_particles;
    Random m_random;
    bool m_emitting = false;
    float m_emitClock = 0.0f;
    float m_emitCarry = 0.0f;
};

} // namespace eng
