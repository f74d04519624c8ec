#pragma once
// The input of one application. Events pushed at any time (by the platform or by a test) are
// delivered at the start of the next frame; systems in FramePhase::Input read FrameEvents().
#include "engine/platform/InputEvent.h"

#include <vector>

namespace eng {

class Input {
public:
    void Push(const InputEvent& event) { m_queued.push_back(event); }
    // Moves the queued events into this frame (called by Application::Step).
    void BeginFrame();

    const std::vector<InputEvent>& FrameEvents() const { return m_frame; }
    // Whether the back key arrived this frame.
    bool BackPressed() const { return m_backPressed; }
    // Marks this frame's back key as handled (the first handler takes it).
    void ConsumeBack() { m_backPressed = false; }
    bool IsPointerDown() const { return m_pointerDown; }
    Vector2 PointerPosition() const { return m_pointerPosition; }
    bool HasQueued() const { return !m_queued.empty(); }

private:
    std::vector<InputEvent> m_queued;
    std::vector<InputEvent> m_frame;
    bool m_backPressed = false;
    bool m_pointerDown = false;
    Vector2 m_pointerPosition{};
};

} // namespace eng
