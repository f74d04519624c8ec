#pragma once
// The desktop platform over SDL2: the window (or an off-screen surface when headless), its
// renderer, SDL events translated into engine input events, and the services the game asks of
// the platform (version, open a URL, orientation lock, dpi, safe area, quit).
// Headless needs no video device: it draws in software into a surface.
#include "engine/render/Renderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class Application;

struct Vector2Int {
    int x = 0;
    int y = 0;
    bool operator==(const Vector2Int&) const = default;
};

struct PlatformOptions {
    bool headless = false;
    // Window size in screen pixels; 0 (either) fits the screen: at most 90% of its usable height
    // (and width), in the shape below (9:16, or 16:9 when `landscape`).
    int width = 0;
    int height = 0;
    bool landscape = false;
    std::string title = "Solitaire";
    bool preferHardware = true;
};

class Platform {
public:
    // Sets up SDL, the window (or off-screen surface) and the renderer, and gives the application
    // its screen size. nullptr (logged) when that fails.
    static std::unique_ptr<Platform> Create(Application& app, const PlatformOptions& options);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Renderer& GetRenderer();
    bool IsHeadless() const { return m_headless; }

    // Translates pending SDL events into the application's input (windowed only).
    void PumpEvents();
    // Draws the scenes and shows the frame.
    void RenderFrame();
    // The desktop loop: events, fixed steps with catch-up, drawing, until the application quits.
    // `afterFrame` (optional) runs after each drawn frame. In a window, a frame that looks like
    // the one shown is not drawn again, and while nothing moves (Activity) the loop sleeps until
    // input, a wake request or the next timed routine; with idle sleep off (a fixed number of
    // frames, a screenshot) every step is drawn as before.
    void Run(const std::function<void()>& afterFrame = {});
    void SetIdleSleep(bool on) { m_idleSleep = on; }
    // The longest idle sleep: a timer kept in a component's Update (not a routine) fires at most
    // this late.
    static constexpr double kMaxIdleWait = 0.25;

    // The window (or the off-screen surface) is turned, width and height swapped, to follow an
    // orientation lock.
    void ApplyOrientationLock();
    // Gives the window a new size (a browser page whose window was resized); the screen follows
    // through the window's size event.
    void SetWindowSize(int width, int height);

    static std::string Version();
    // The default window for a screen whose usable area is `usableW` x `usableH` (see above).
    static Vector2Int FitWindow(int usableW, int usableH, bool landscape);
    // Opens a URL in the system's browser; false (logged) when it cannot.
    static bool OpenUrl(const std::string& url);

private:
    Platform(Application& app, bool headless);
    void OnScreenChanged();
    // Draws and shows the frame unless it would look exactly like the one on screen; true
    // when it was drawn.
    bool RenderIfChanged();
    // Waits while nothing is due (at most kMaxIdleWait), then steps the time slept.
    void SleepWhileIdle();

    Application& m_app;
    bool m_headless;
    void* m_window = nullptr; // SDL_Window
    std::unique_ptr<Renderer> m_renderer;
    std::uint64_t m_screenListener = 0;
    int m_mouseButtons = 0;
    std::int64_t m_primaryFinger = -1;
    bool m_sdlVideo = false;
    bool m_idleSleep = true;
    bool m_mustRedraw = true;      // the window lost its picture (shown, exposed, resized)
    bool m_hasShown = false;
    std::uint64_t m_shownDigest = 0;
};

} // namespace eng
