#pragma once
// Engine input events, already translated from the platform: touch and mouse are both pointers;
// positions are in screen pixels with y up and the origin at the lower left (world space).
#include "engine/core/Vector2.h"

#include <string>

namespace eng {

enum class InputEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    Back,     // Escape key or the platform's back button
    Resize,   // width/height hold the new screen size
    Quit,
    Pause,    // the application went to the background (focus lost, minimised)
    Resume,
    Key,      // any other key press; `key` holds the key's name ("Space", "F1", "Z"...), with
              // "Ctrl+" in front while a Control (or Command) key is held
    Text,     // typed text (UTF-8 in `text`), for the focused text input field
};

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    int pointerId = 0; // 0 for the mouse and the first finger
    Vector2 position{};
    int width = 0;
    int height = 0;
    std::string key;
    std::string text;
};

} // namespace eng
