#pragma once
// One theme of the list: its name, its tile in the themes dialog and where its background sits.
#include "engine/core/Vector2.h"

#include <memory>
#include <string>

namespace eng {
class Sprite;
}

struct ThemeItem {
    std::string Name;
    std::shared_ptr<eng::Sprite> SmallIcon;
    eng::Vector2 PortraitPos;
    eng::Vector2 LandscapePos;
};
