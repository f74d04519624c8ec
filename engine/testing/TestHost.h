#pragma once
// Runs the game (or any scene) in-process for tests: its own application with a fixed 1/60
// step, an off-screen software renderer, and helpers that act like a player: tap or drag an
// object found by path (pointer events injected at its position on screen), wait until the
// animations have settled, take screenshots and compare them loosely.
// Prefer state assertions; use screenshots for layout and for looking.
#include "engine/core/Application.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Platform;

struct ImageDifference {
    bool sameSize = false;
    double differingFraction = 1.0; // share of pixels off by more than the tolerance
    int maxChannelDelta = 255;
};

class TestHost {
public:
    struct Options {
        int width = 1080;
        int height = 1920;
        bool render = true; // false: no renderer at all (pure logic tests)
    };

    TestHost();
    explicit TestHost(const Options& options);
    ~TestHost();

    Application& App() { return *m_app; }

    // Runs `frames` fixed steps of 1/60 s.
    void Step(int frames = 1);
    // Steps until `condition` holds (checked before each step); false after `maxFrames`.
    bool WaitUntil(const std::function<bool()>& condition, int maxFrames = 600);
    // Steps until no tween runs (endless ones aside), no input is queued and nothing registered
    // in the BusyRegistry is busy (flights, turns, hints: whatever the game counts); then one
    // more frame.
    bool WaitUntilSettled(int maxFrames = 600);

    // The active object at `path` (see GameObject::Find), or nullptr.
    GameObject* Find(std::string_view path) const;
    // The centre of an object's rect on screen (world space), or nullopt when it is not there.
    std::optional<Vector2> ScreenPositionOf(std::string_view path) const;

    // Where a press reaches the object: the point of its rect nearest the centre at which it is
    // the top-most raycast target (the uncovered strip of a card under others), else its centre.
    std::optional<Vector2> PressPointOf(std::string_view path) const;

    // Presses and releases over the object (one frame apart, then a frame to settle). False
    // (logged) when no active object is at `path`.
    bool Tap(std::string_view path);
    bool TapAt(Vector2 screenPoint);
    // Presses on the object, moves in `frames` steps to `to` (world space), holds there a few
    // frames (what follows the finger catches up), releases.
    bool Drag(std::string_view path, Vector2 to, int frames = 12);
    // Drags the object so that its centre comes to rest on the target's centre.
    bool DragTo(std::string_view path, std::string_view targetPath, int frames = 12);
    // A press, a move and a release that a script spreads over its own lines (one frame each;
    // MoveTo goes in `frames` steps from the last point).
    void Press(Vector2 at);
    void MoveTo(Vector2 to, int frames = 12);
    void Release();
    void Release(Vector2 at);
    void PointerDown(Vector2 at, int pointerId = 0);
    void PointerMove(Vector2 at, int pointerId = 0);
    void PointerUp(Vector2 at, int pointerId = 0);
    void PressBack();
    // A key press by name (as the platform names keys: "Space", "H", "Ctrl+Z"), then a frame.
    void PressKey(std::string_view name);

    // Draws the current frame; nullptr when rendering is off.
    std::shared_ptr<Texture> Screenshot();
    bool SaveScreenshot(const std::filesystem::path& path);

    // Pixels within `channelTolerance` (0-255) on every channel count as equal.
    static ImageDifference Compare(const Texture& a, const Texture& b, int channelTolerance = 16);
    // Same size and at most `maxDifferingFraction` of the pixels differ beyond the tolerance.
    static bool LooselyEqual(const Texture& a, const Texture& b, int channelTolerance = 16,
                             double maxDifferingFraction = 0.01);

private:
    void PushPointer(InputEventType type, Vector2 at, int pointerId);
    // Frames a drag holds still at its end before the release.
    static constexpr int kDragHoldFrames = 8;

    Vector2 m_lastPointer{};

    std::unique_ptr<Application> m_app;
    std::unique_ptr<Platform> m_platform;
};

} // namespace eng
