#include "engine/testing/TestHost.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/PointerRouter.h"

#include <algorithm>
#include <cstdlib>

namespace eng {

TestHost::TestHost() : TestHost(Options{}) {}

TestHost::TestHost(const Options& options) : m_app(std::make_unique<Application>()) {
    m_app->GetRandom().Seed(12345); // repeatable runs
    m_app->GetScreen().SetSize(options.width, options.height);
    if (options.render) {
        PlatformOptions po;
        po.headless = true;
        po.width = options.width;
        po.height = options.height;
        m_platform = Platform::Create(*m_app, po);
        if (!m_platform) Log::Error("Test host: no off-screen renderer; screenshots are off");
    }
    PointerRouter::Of(*m_app); // taps reach the interface from the first frame
}

TestHost::~TestHost() {
    m_app->Shutdown();
    m_platform.reset();
    m_app.reset();
}

void TestHost::Step(int frames) {
    for (int i = 0; i < frames; ++i) m_app->Step(Application::kFixedStep);
}

bool TestHost::WaitUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step();
    }
    return condition();
}

bool TestHost::WaitUntilSettled(int maxFrames) {
    const bool settled = WaitUntil(
        [this] {
            const TweenManager* tweens = m_app->FindService<TweenManager>();
            return !m_app->GetInput().HasQueued() && (!tweens || !tweens->AnyRunning());
        },
        maxFrames);
    Step();
    if (!settled) Log::Warning("Test host: still animating after {} frames", maxFrames);
    return settled;
}

GameObject* TestHost::Find(std::string_view path) const { return m_app->Scenes().Find(path); }

std::optional<Vector2> TestHost::ScreenPositionOf(std::string_view path) const {
    GameObject* go = Find(path);
    if (!go) return std::nullopt;
    return go->Transform()->WorldRect().Center();
}

void TestHost::PushPointer(InputEventType type, Vector2 at, int pointerId) {
    InputEvent e;
    e.type = type;
    e.position = at;
    e.pointerId = pointerId;
    m_app->GetInput().Push(e);
}

void TestHost::PointerDown(Vector2 at, int pointerId) { PushPointer(InputEventType::PointerDown, at, pointerId); }
void TestHost::PointerMove(Vector2 at, int pointerId) { PushPointer(InputEventType::PointerMove, at, pointerId); }
void TestHost::PointerUp(Vector2 at, int pointerId) { PushPointer(InputEventType::PointerUp, at, pointerId); }

void TestHost::PressBack() {
    InputEvent e;
    e.type = InputEventType::Back;
    m_app->GetInput().Push(e);
    Step();
}

bool TestHost::TapAt(Vector2 p) {
    PointerDown(p);
    Step();
    PointerUp(p);
    Step();
    return true;
}

bool TestHost::Tap(std::string_view path) {
    auto at = ScreenPositionOf(path);
    if (!at) {
        Log::Error("Test host: nothing to tap at '{}'", path);
        return false;
    }
    return TapAt(*at);
}

bool TestHost::Drag(std::string_view path, Vector2 to, int frames) {
    auto from = ScreenPositionOf(path);
    if (!from) {
        Log::Error("Test host: nothing to drag at '{}'", path);
        return false;
    }
    frames = std::max(1, frames);
    PointerDown(*from);
    Step();
    for (int i = 1; i <= frames; ++i) {
        PointerMove(Vector2::Lerp(*from, to, float(i) / float(frames)));
        Step();
    }
    PointerUp(to);
    Step();
    return true;
}

bool TestHost::DragTo(std::string_view path, std::string_view targetPath, int frames) {
    auto to = ScreenPositionOf(targetPath);
    if (!to) {
        Log::Error("Test host: no drop target at '{}'", targetPath);
        return false;
    }
    return Drag(path, *to, frames);
}

std::shared_ptr<Texture> TestHost::Screenshot() {
    if (!m_platform) return nullptr;
    SceneRenderer::Render(*m_app, m_platform->GetRenderer());
    return m_platform->GetRenderer().ReadPixels();
}

bool TestHost::SaveScreenshot(const std::filesystem::path& path) {
    auto shot = Screenshot();
    return shot && shot->SavePng(path);
}

ImageDifference TestHost::Compare(const Texture& a, const Texture& b, int tolerance) {
    ImageDifference d;
    if (a.Width() != b.Width() || a.Height() != b.Height()) return d;
    d.sameSize = true;
    d.maxChannelDelta = 0;
    const long total = long(a.Width()) * a.Height();
    long differing = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const Color p = a.PixelAt(x, y), q = b.PixelAt(x, y);
            const int delta = std::max({std::abs(Color::ToByte(p.r) - Color::ToByte(q.r)),
                                        std::abs(Color::ToByte(p.g) - Color::ToByte(q.g)),
                                        std::abs(Color::ToByte(p.b) - Color::ToByte(q.b)),
                                        std::abs(Color::ToByte(p.a) - Color::ToByte(q.a))});
            d.maxChannelDelta = std::max(d.maxChannelDelta, delta);
            if (delta > tolerance) ++differing;
        }
    }
    d.differingFraction = total > 0 ? double(differing) / double(total) : 0.0;
    return d;
}

bool TestHost::LooselyEqual(const Texture& a, const Texture& b, int tolerance, double maxFraction) {
    const ImageDifference d = Compare(a, b, tolerance);
    return d.sameSize && d.differingFraction <= maxFraction;
}

} // namespace eng
