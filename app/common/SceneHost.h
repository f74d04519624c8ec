#pragma once
// How both programs run a scene: headless (off-screen, a number of frames, a script of taps, a
// screenshot) or in a window until it is closed (or for a number of frames). Header-only so each
// program compiles it with its own sources.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/HostScript.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/PointerRouter.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct SceneHostOptions {
    std::string scene;
    int frames = -1;          // headless: frames before the script (default 3); window: close after them
    std::string script;       // headless only
    std::string screenshot;
    int width = 0;            // 0: headless 1080 x 1920, a window that fits the screen
    int height = 0;
    bool landscape = false;   // the default window's shape
    bool software = false;
    long long seed = -1;
    std::string title = "Solitaire";
};

// What the picture cache did over the run (the cold-start figure counts the decodes).
inline void LogPictures() {
    const eng::TextureCache& cache = eng::TextureCache::Instance();
    eng::Log::Info("Pictures: {} decoded, {} found decoded already", cache.Decodes(), cache.Hits());
}

inline int RunSceneHeadless(const SceneHostOptions& o) {
    eng::TestHost::Options hostOptions;
    hostOptions.width = o.width > 0 ? o.width : 1080;
    hostOptions.height = o.height > 0 ? o.height : 1920;
    eng::TestHost host(hostOptions);
    if (o.seed >= 0) host.App().GetRandom().Seed(static_cast<std::uint64_t>(o.seed));
    std::optional<eng::HostScript> script;
    if (!o.script.empty()) {
        std::string error;
        script = eng::HostScript::Load(o.script, &error);
        if (!script) {
            eng::Log::Error("Script '{}': {}", o.script, error);
            return 2;
        }
    }
    if (!host.App().Scenes().LoadScene(o.scene)) return 1;
    host.Step(o.frames >= 0 ? o.frames : 3);
    const bool played = !script || script->Run(host);
    LogPictures();
    if (!played) return 1;
    if (!o.screenshot.empty()) {
        if (!host.SaveScreenshot(o.screenshot)) return 1;
        eng::Log::Info("Screenshot written to '{}'", o.screenshot);
    }
    return 0;
}

inline int RunSceneWindowed(const SceneHostOptions& o) {
    eng::Application application;
    if (o.seed >= 0) application.GetRandom().Seed(static_cast<std::uint64_t>(o.seed));
    eng::PlatformOptions po;
    po.title = o.title;
    if (o.width > 0) po.width = o.width;
    if (o.height > 0) po.height = o.height;
    po.landscape = o.landscape;
    po.preferHardware = !o.software;
    auto platform = eng::Platform::Create(application, po);
    if (!platform) return 1;
    eng::PointerRouter::Of(application);
    if (!application.Scenes().LoadScene(o.scene)) return 1;
    if (!o.script.empty()) eng::Log::Warning("--script runs with --headless only; ignored");
    // A counted run (its frames, its screenshot) draws every step, as it always did.
    if (o.frames >= 0) platform->SetIdleSleep(false);
    int drawn = 0;
    platform->Run([&] {
        ++drawn;
        if (o.frames >= 0 && drawn >= o.frames) {
            if (!o.screenshot.empty()) platform->GetRenderer().SaveScreenshot(o.screenshot);
            application.Quit();
        }
    });
    application.Shutdown();
    LogPictures();
    eng::Log::Info("Window closed after {} frames", drawn);
    return 0;
}

} // namespace app
