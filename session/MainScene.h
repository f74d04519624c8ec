#pragma once
// The game's scenes: "1.BootScene" (the boot canvas and BootGame) and "2.MainSceneP" (the table,
// presentation, HUD, dialogs and GameStates), registered by name.
#include "session/SceneNames.h"

namespace MainScene {
void Register();
} // namespace MainScene
