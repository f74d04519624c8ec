#pragma once
// The clock of one application. It only moves when the application steps, so a test that owns
// the application owns time too.
#include <cstdint>

namespace eng {

class Time {
public:
    // Seconds of the current frame, scaled by TimeScale.
    float DeltaTime() const { return m_deltaTime; }
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    float TimeScale() const { return m_timeScale; }
    // Negative scales are treated as 0.
    void SetTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }
    // Scaled seconds since the application began.
    double TimeSinceStart() const { return m_time; }
    double UnscaledTime() const { return m_unscaledTime; }
    // Unscaled seconds stepped since start (the loop's own clock, not the wall clock).
    double RealtimeSinceStartup() const { return m_unscaledTime; }
    // Frames begun so far; the first Step is frame 1.
    std::uint64_t FrameCount() const { return m_frameCount; }

    // Starts a new frame of `unscaledDelta` seconds.
    void BeginFrame(float unscaledDelta);

private:
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    float m_timeScale = 1.0f;
    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    std::uint64_t m_frameCount = 0;
};

} // namespace eng
