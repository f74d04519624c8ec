/*
 * Advances scaled and unscaled time together; a zero or negative delta moves neither but still
 * counts a frame.
 */
#include "engine/core/Time.h"

namespace eng {

void Time::BeginFrame(float unscaledDelta) {
    if (!(unscaledDelta > 0.0f)) unscaledDelta = 0.0f; // also rejects NaN
    m_unscaledDeltaTime = unscaledDelta;
    m_deltaTime = unscaledDelta * m_timeScale;
    m_unscaledTime += unscaledDelta;
    m_time += m_deltaTime;
    ++m_frameCount;
}

} // namespace eng
