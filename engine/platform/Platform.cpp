/*
 * Connects one application to SDL: Create builds the window or off-screen surface, and Run then
 * repeats events, steps and drawing until quit. SDL events are only translated and queued here;
 * the application's input delivers them later. Size changes come back through a screen listener,
 * which applies the orientation lock and resizes the off-screen surface. In idle mode a digest of
 * each frame decides whether to draw, and a frame that changed nothing leads to a sleep.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Activity.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/FrameDigest.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#ifndef SOLITAIRE_VERSION
#define SOLITAIRE_VERSION "0.0.0"
#endif

namespace eng {

// Keeps a reference to the application, which must outlive the platform because the destructor
// still uses its screen.
Platform::Platform(Application& app, bool headless) : m_app(app), m_headless(headless) {}

// Starts from 90% of the height and switches to 90% of the width if that comes out too wide.
// Usable 1366 x 728 in portrait gives 368 x 655; 1280 x 1024 in landscape would be 1638 wide, so
// it becomes 1152 x 648.
Vector2Int Platform::FitWindow(int usableW, int usableH, bool landscape) {
    const double maxW = 0.9 * std::max(1, usableW), maxH = 0.9 * std::max(1, usableH);
    const double aspect = landscape ? 16.0 / 9.0 : 9.0 / 16.0; // width over height
    double h = maxH, w = h * aspect;
    if (w > maxW) {
        w = maxW;
        h = w / aspect;
    }
    return {std::max(1, int(w)), std::max(1, int(h))};
}

// Each early return destroys the half-built platform, so every resource is recorded in it as soon
// as it exists and the destructor releases just those.
std::unique_ptr<Platform> Platform::Create(Application& app, const PlatformOptions& options) {
    std::unique_ptr<Platform> platform(new Platform(app, options.headless));
    int width = options.width, height = options.height;
    // One missing dimension replaces both, so a lone width or height is not kept.
    if (options.headless && (width <= 0 || height <= 0)) {
        width = options.landscape ? 1920 : 1080;
        height = options.landscape ? 1080 : 1920;
    }
    if (options.headless) {
        auto renderer = SdlRenderer::CreateOffscreen(width, height);
        if (!renderer) return nullptr;
        platform->m_renderer = std::move(renderer);
        app.GetScreen().SetSize(width, height);
    } else {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // a touch is a pointer already
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error("Cannot start the video system: {}", SDL_GetError());
            return nullptr;
        }
        platform->m_sdlVideo = true;
        if (width <= 0 || height <= 0) {
            // A default window that fits the screen it opens on (a 768-pixel laptop included).
            SDL_Rect usable{0, 0, 1280, 1024};
            if (SDL_GetDisplayUsableBounds(0, &usable) != 0) Log::Warning("No usable screen size: {}", SDL_GetError());
            const Vector2Int fit = FitWindow(usable.w, usable.h, options.landscape);
            width = fit.x;
            height = fit.y;
        }
        SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                              height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            Log::Error("Cannot open the window: {}", SDL_GetError());
            return nullptr;
        }
        // Stored before the renderer is made, so that a failure there still closes the window.
        platform->m_window = window;
        auto renderer = SdlRenderer::CreateForWindow(window, options.preferHardware);
        if (!renderer) return nullptr;
        platform->m_renderer = std::move(renderer);
        int w = width, h = height;
        // The window system may grant another size than the one asked for. The screen takes the
        // actual one, in the window coordinates that mouse events use too.
        SDL_GetWindowSize(window, &w, &h);
        app.GetScreen().SetSize(w, h);
        float ddpi = 0, hdpi = 0, vdpi = 0;
        // The dpi is optional: if the query fails, the screen keeps the value it has.
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, &hdpi, &vdpi) == 0 && ddpi > 0)
            app.GetScreen().SetDpi(ddpi);
    }
    Platform* raw = platform.get();
    // Added after the first SetSize, so the starting size does not call back. The raw pointer
    // stays valid because the destructor removes the listener.
    platform->m_screenListener = app.GetScreen().AddListener([raw](const Screen&) { raw->OnScreenChanged(); });
    return platform;
}

// The order matters: the listener goes first because it uses the renderer, the renderer before the
// window it draws to, and the window before the video system. If Create failed early the listener
// id is still 0, which no listener has.
Platform::~Platform() {
    m_app.GetScreen().RemoveListener(m_screenListener);
    m_renderer.reset();
    if (m_window) SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    if (m_sdlVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The last one out also lets SDL close its system connections (D-Bus and the like).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

Renderer& Platform::GetRenderer() { return *m_renderer; }

// When the lock turns the screen, the nested call resizes the surface and this outer call then
// finds the sizes equal. The cast holds because Create gives a headless platform an SdlRenderer.
void Platform::OnScreenChanged() {
    ApplyOrientationLock(); // may turn the screen, which calls back here with the new size
    const Screen& screen = m_app.GetScreen();
    if (m_headless) {
        auto* offscreen = static_cast<SdlRenderer*>(m_renderer.get());
        if (offscreen->OutputWidth() != screen.Width() || offscreen->OutputHeight() != screen.Height())
            offscreen->ResizeOffscreen(screen.Width(), screen.Height());
    }
}

// A 1080 x 1920 screen locked to landscape becomes 1920 x 1080. SetSize notifies listeners and so
// comes back here, but the orientation then matches and the call returns. A square screen swaps to
// the same size, which SetSize ignores.
void Platform::ApplyOrientationLock() {
    const Screen& screen = m_app.GetScreen();
    const OrientationLock lock = screen.GetOrientationLock();
    if (lock == OrientationLock::Auto) return;
    const bool wantPortrait = lock == OrientationLock::Portrait;
    const bool isPortrait = screen.Orientation() == ScreenOrientation::Portrait;
    if (wantPortrait == isPortrait) return;
    const int w = screen.Width(), h = screen.Height();
    if (m_window) SDL_SetWindowSize(static_cast<SDL_Window*>(m_window), h, w);
    m_app.GetScreen().SetSize(h, w);
}

void Platform::SetWindowSize(int width, int height) {
    if (m_window && width > 0 && height > 0) SDL_SetWindowSize(static_cast<SDL_Window*>(m_window), width, height);
}

void Platform::PumpEvents() {
    if (m_headless) return;
    Input& input = m_app.GetInput();
    // Read once for the whole batch: a resize found below is only queued, so it does not affect
    // the positions after it.
    const float screenH = float(m_app.GetScreen().Height());
    const float screenW = float(m_app.GetScreen().Width());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        InputEvent out;
        switch (e.type) {
        case SDL_QUIT:
            out.type = InputEventType::Quit;
            input.Push(out);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            out.type = InputEventType::Pause;
            input.Push(out);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            out.type = InputEventType::Resume;
            input.Push(out);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED: m_mustRedraw = true; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                m_mustRedraw = true;
                out.type = InputEventType::Resize;
                out.width = e.window.data1;
                out.height = e.window.data2;
                input.Push(out);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            // Minimising can send both events, so two Pause events may arrive in a row.
            case SDL_WINDOWEVENT_FOCUS_LOST:
                out.type = InputEventType::Pause;
                input.Push(out);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                m_mustRedraw = true;
                out.type = InputEventType::Resume;
                input.Push(out);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                out.type = InputEventType::Resume;
                input.Push(out);
                break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL makes from touches are dropped, since the finger events report
            // the same touch. Only the left button acts as a pointer.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
            // SDL counts y downwards: y 100 on a screen 1920 high becomes 1820.
            out.position = {float(e.button.x), screenH - float(e.button.y)};
            input.Push(out);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            out.type = InputEventType::PointerMove;
            out.position = {float(e.motion.x), screenH - float(e.motion.y)};
            input.Push(out);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // The first finger down is pointer 0, like the mouse; others follow it.
            const std::int64_t finger = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN && m_primaryFinger < 0) m_primaryFinger = finger;
            // With finger 5 as the primary, finger 7 becomes pointer 8. A finger keeps its number
            // when the primary lifts; the next one to go down becomes pointer 0.
            out.pointerId = finger == m_primaryFinger ? 0 : 1 + int(finger & 0xFFFF);
            out.type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                       : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                : InputEventType::PointerMove;
            // Finger positions are fractions of the window: (0.5, 0.25) on 1080 x 1920 becomes
            // (540, 1440).
            out.position = {e.tfinger.x * screenW, screenH - e.tfinger.y * screenH};
            // Cleared after pointerId is set, so the closing PointerUp still carries 0.
            if (e.type == SDL_FINGERUP && finger == m_primaryFinger) m_primaryFinger = -1;
            input.Push(out);
            break;
        }
        case SDL_KEYDOWN:
            // Holding a key down counts as one press.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                out.type = InputEventType::Back;
            } else {
                out.type = InputEventType::Key;
                out.key = SDL_GetKeyName(e.key.keysym.sym);
                // Shortcuts read "Ctrl+Z" (either Control key; Command on a Mac keyboard too).
                if (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) out.key = "Ctrl+" + out.key;
            }
            input.Push(out);
            break;
        case SDL_TEXTINPUT:
            // A typed letter can arrive both as a Key event and as Text.
            out.type = InputEventType::Text;
            out.text = e.text.text;
            input.Push(out);
            break;
        default: break;
        }
    }
}

void Platform::RenderFrame() {
    SceneRenderer::Render(m_app, *m_renderer);
    m_renderer->Present();
}

// Runs the scenes through a digest of the same output size first, so a changed frame is rendered
// twice and an unchanged one never reaches the real renderer.
bool Platform::RenderIfChanged() {
    FrameDigest digest(m_renderer->OutputWidth(), m_renderer->OutputHeight());
    SceneRenderer::Render(m_app, digest);
    if (m_hasShown && !m_mustRedraw && digest.Value() == m_shownDigest) return false;
    RenderFrame();
    m_shownDigest = digest.Value();
    m_hasShown = true;
    m_mustRedraw = false;
    return true;
}

void Platform::SleepWhileIdle() {
    const FrameDue due = Activity::NextFrameDue(m_app);
    // Zero or less means a frame is due now, so there is no wait.
    if (due.seconds <= 0.0) return;
    const double wait = std::min(due.seconds, kMaxIdleWait);
    const Uint64 start = SDL_GetPerformanceCounter();
    // Only waits: the event that ends the wait stays queued for PumpEvents, after the idle step.
    SDL_WaitEventTimeout(nullptr, std::max(1, int(std::ceil(wait * 1000.0))));
    // Steps by the measured time, since an event can end the wait early.
    m_app.StepIdle(double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency()));
}

void Platform::Run(const std::function<void()>& afterFrame) {
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = double(SDL_GetPerformanceFrequency());
    // Read once, so SetIdleSleep has no effect on a loop already running.
    const bool idle = m_idleSleep && !m_headless;
    if (idle) {
        // A worker that posts a result for the main thread ends the wait with an event of ours.
        const Uint32 wakeEvent = SDL_RegisterEvents(1);
        m_app.SetWakeHook([wakeEvent] {
            // SDL had no event number left; a sleep then simply lasts until its timeout or another
            // event.
            if (wakeEvent == Uint32(-1)) return;
            SDL_Event e{};
            e.type = wakeEvent;
            SDL_PushEvent(&e);
        });
    }
    while (!m_app.IsQuitRequested()) {
        PumpEvents();
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = double(now - last) / frequency;
        last = now;
        const int steps = m_app.Advance(elapsed);
        // A step may ask to quit; leave without drawing another frame.
        if (m_app.IsQuitRequested()) break;
        if (steps == 0 && !m_headless) {
            SDL_Delay(1); // nothing due yet; do not spin
            continue;
        }
        // Without idle sleep each pass that gets here draws, and the comma expression yields true.
        const bool drawn = idle ? RenderIfChanged() : (RenderFrame(), true);
        if (drawn && afterFrame) afterFrame();
        if (idle && !drawn) {
            // The last step changed nothing on screen: sleep while nothing is due.
            SleepWhileIdle();
            // StepIdle has already counted the time slept; without this reset the next Advance
            // would count it again.
            last = SDL_GetPerformanceCounter();
        }
    }
    if (idle) m_app.SetWakeHook({});
}

std::string Platform::Version() { return SOLITAIRE_VERSION; }

// An empty URL is refused without a log line.
bool Platform::OpenUrl(const std::string& url) {
    if (url.empty()) return false;
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Cannot open '{}': {}", url, SDL_GetError());
        return false;
    }
    return true;
}

} // namespace eng
