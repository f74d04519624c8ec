/*
 * Drives an Application frame by frame and feeds it the input a player would cause. Most helpers
 * push an event and then call Step so that a frame runs with it; PointerDown, PointerMove and
 * PointerUp only push. Actions on a path first turn it into a point through PressPointOf or
 * ScreenPositionOf. The last position of pointer 0 is shared state: MoveTo starts from it and
 * Release without a point lets go there. Screenshots need a platform, which exists only if
 * rendering was asked for and its creation succeeded.
 */
#include "engine/testing/TestHost.h"

#include "engine/core/Activity.h"

#include "engine/core/BusyRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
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
        // Not fatal: m_platform stays null, Screenshot then returns nullptr, and stepping and
        // input go on without it.
        if (!m_platform) Log::Error("Test host: no off-screen renderer; screenshots are off");
    }
    PointerRouter::Of(*m_app); // taps reach the interface from the first frame
}

// The order matters: the application shuts down while the platform still exists, and the platform,
// which was created on the application, is destroyed before it.
TestHost::~TestHost() {
    m_app->Shutdown();
    m_platform.reset();
    m_app.reset();
}

void TestHost::Step(int frames) {
    for (int i = 0; i < frames; ++i) m_app->Step(Application::kFixedStep);
}

// The condition is checked once more after the last step, so with maxFrames 3 it is called up to
// four times. With maxFrames 0 it is checked once and no frame runs.
bool TestHost::WaitUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step();
    }
    return condition();
}

bool TestHost::WaitUntilSettled(int maxFrames) {
    const bool settled = WaitUntil([this] { return Activity::Settled(*m_app); }, maxFrames);
    // Runs after a timeout as well, so the call costs at most maxFrames + 1 frames.
    Step();
    if (!settled) {
        std::string busy;
        for (const std::string& name : BusyRegistry::Of(*m_app).BusyNames()) busy += " " + name;
        Log::Warning("Test host: still animating after {} frames (busy:{})", maxFrames, busy.empty() ? " tweens" : busy);
    }
    return settled;
}

GameObject* TestHost::Find(std::string_view path) const { return m_app->Scenes().Find(path); }

std::optional<Vector2> TestHost::ScreenPositionOf(std::string_view path) const {
    GameObject* go = Find(path);
    if (!go) return std::nullopt;
    return go->Transform()->WorldRect().Center();
}

std::optional<Vector2> TestHost::PressPointOf(std::string_view path) const {
    GameObject* go = Find(path);
    if (!go) return std::nullopt;
    const Rect rect = go->Transform()->WorldRect();
    const Vector2 centre = rect.Center();
    const PointerRouter& router = PointerRouter::Of(*m_app);
    // A grid over the rect, tried nearest the centre first.
    constexpr int kSteps = 12;
    // Gives 13 x 13 points from 4% to 96% of each side, which keeps them off the edges. For a rect
    // 100 wide at x = 0 the columns stand at 4, 11.67 and so on to 96; if only the left 10 units
    // are uncovered, the column at 4 is the one that can hit.
    std::vector<Vector2> points;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j)
            points.push_back({rect.x + rect.width * (0.04f + 0.92f * float(i) / kSteps),
                              rect.y + rect.height * (0.04f + 0.92f * float(j) / kSteps)});
    // A stable sort keeps points at equal distance in grid order, so the same layout gives the
    // same press point on each run.
    std::stable_sort(points.begin(), points.end(), [&](Vector2 a, Vector2 b) {
        return (a - centre).SqrMagnitude() < (b - centre).SqrMagnitude();
    });
    if (router.Raycast(centre) == go) return centre;
    for (Vector2 p : points)
        if (router.Raycast(p) == go) return p;
    // No sampled point hit the object itself. The caller still gets a point, so a value here does
    // not prove that the press will reach the object.
    return centre;
}

void TestHost::PushPointer(InputEventType type, Vector2 at, int pointerId) {
    // Other pointers leave the stored position alone, so a second finger does not shift where
    // MoveTo starts.
    if (pointerId == 0) m_lastPointer = at;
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

void TestHost::PressKey(std::string_view name) {
    InputEvent e;
    e.type = InputEventType::Key;
    e.key = std::string(name);
    m_app->GetInput().Push(e);
    Step();
}

// Down and up go into separate frames, so the press is stepped before the release arrives. The
// result is true whatever lies under the point.
bool TestHost::TapAt(Vector2 p) {
    PointerDown(p);
    Step();
    PointerUp(p);
    Step();
    return true;
}

void TestHost::Press(Vector2 at) {
    PointerDown(at);
    Step();
}

void TestHost::MoveTo(Vector2 to, int frames) {
    // Copied before the loop because each PointerMove overwrites m_lastPointer. From x = 0 to x =
    // 120 in 12 frames the pointer moves 10 a frame, and the last step has factor 1, which is the
    // target.
    const Vector2 from = m_lastPointer;
    // Guards the division below and makes sure that at least one move is sent.
    frames = std::max(1, frames);
    for (int i = 1; i <= frames; ++i) {
        PointerMove(Vector2::Lerp(from, to, float(i) / float(frames)));
        Step();
    }
}

void TestHost::Release() { Release(m_lastPointer); }

void TestHost::Release(Vector2 at) {
    PointerUp(at);
    Step();
}

bool TestHost::Tap(std::string_view path) {
    auto at = PressPointOf(path);
    if (!at) {
        Log::Error("Test host: nothing to tap at '{}'", path);
        return false;
    }
    return TapAt(*at);
}

// With the default 12 frames this takes 22 in all: one for the press, 12 moves, 8 held still and
// one for the release. The path is looked up only once, before the press.
bool TestHost::Drag(std::string_view path, Vector2 to, int frames) {
    auto from = PressPointOf(path);
    if (!from) {
        Log::Error("Test host: nothing to drag at '{}'", path);
        return false;
    }
    Press(*from);
    MoveTo(to, frames);
    for (int i = 0; i < kDragHoldFrames; ++i) {
        PointerMove(to);
        Step();
    }
    Release(to);
    return true;
}

// All positions are taken before a frame runs, so Drag finds the same grip again. Gripped at (110,
// 60) with its centre at (100, 50), an object bound for (300, 200) is dragged to (310, 210). A
// target that moves during the drag is not followed.
bool TestHost::DragTo(std::string_view path, std::string_view targetPath, int frames) {
    auto to = ScreenPositionOf(targetPath);
    auto grip = PressPointOf(path);
    auto centre = ScreenPositionOf(path);
    if (!to || !grip || !centre) {
        Log::Error("Test host: no drop target at '{}'", targetPath);
        return false;
    }
    // The finger keeps its grip on the object: aim the grip so that the centre lands on target.
    return Drag(path, *to + (*grip - *centre), frames);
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
    // The defaults of ImageDifference are the worst case, so images of different size report every
    // pixel as differing.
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
            // A pixel counts once, by its worst channel, alpha included. With tolerance 16 a delta
            // of 16 still passes and 17 does not.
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
