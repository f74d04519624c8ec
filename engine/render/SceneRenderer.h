#pragma once
// Draws every loaded scene of an application (see Drawable for the walk).
#include "engine/core/Color.h"

namespace eng {

class Application;
class Renderer;

class SceneRenderer {
public:
    // Clears to `background`, draws the scenes; does not present.
    static void Render(Application& app, Renderer& renderer, Color background = Color::Black());
};

} // namespace eng
