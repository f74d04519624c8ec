#pragma once
// How a particle emitter looks and moves. Units are the emitter's local units; angles are
// degrees with 0 along +x and 90 straight up.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <cstdint>

namespace eng {

struct ParticleSettings {
    int burstCount = 24;        // emitted at once by Play
    float emissionRate = 0.0f;  // particles per second while playing (0: the burst only)
    float duration = 1.0f;      // how long a continuous emission lasts
    bool loop = false;          // a continuous emission repeats without end
    float lifetimeMin = 0.5f;
    float lifetimeMax = 0.9f;
    float speedMin = 150.0f;
    float speedMax = 400.0f;
    float direction = 90.0f;    // centre of the emission cone
    float spread = 360.0f;      // full width of the cone
    Vector2 gravity{0.0f, -900.0f};
    float drag = 0.0f;          // fraction of speed lost per second
    Color startColor = Color::White();
    Color endColor = Color(1.0f, 1.0f, 1.0f, 0.0f); // colour and alpha over life
    float startSize = 18.0f;
    float endSize = 6.0f;
    int maxParticles = 256;
    bool playOnEnable = true;   // reactivating the object restarts the effect
    bool unscaledTime = false;
    std::uint64_t seed = 0;     // 0: every emitter gets its own sequence
};

} // namespace eng
