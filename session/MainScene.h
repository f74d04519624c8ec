#pragma once
// The game's scenes: "1.BootScene" (the boot canvas and BootGame) and "2.MainSceneP" (the table,
// presentation, HUD, dialogs and GameStates), registered by name.
namespace MainScene {
inline constexpr const char* kBootScene = "1.BootScene";
inline constexpr const char* kMainScene = "2.MainSceneP";
void Register();
} // namespace MainScene
