#pragma once
// Builds the level bar widget (LevelSliderView) under `parent` at `at`: the avatar button (which
// calls `onAvatar`, when given), the profile dot, and the name, title and level rows beside the
// avatar in portrait and under it in landscape.
#include "engine/core/Vector2.h"

#include <functional>

namespace eng {
class GameObject;
}
class LevelSliderView;

LevelSliderView* BuildLevelSlider(eng::GameObject* parent, eng::Vector2 at, std::function<void()> onAvatar = {});
