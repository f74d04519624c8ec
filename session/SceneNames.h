#pragma once
// The names of the game's two scenes, for whoever loads them (the boot loads the main scene).
namespace MainScene {
inline constexpr const char* kBootScene = "1.BootScene";
inline constexpr const char* kMainScene = "2.MainSceneP";
} // namespace MainScene
