// solitaire in a browser: the same boot screen, table and saves as the desktop game, in a page.
// The browser owns the loop: every animation frame runs the fixed steps that are due and draws.
// The data folder lives in the browser's storage and is read before the game starts; the page's
// console and a few window values tell a driver when the table is dealt and how long frames take.
#include "engine/core/Activity.h"
#include "engine/core/Application.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/web/BrowserPage.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/PointerRouter.h"
#include "session/GameStates.h"
#include "session/MainScene.h"
#include "table/GameManager.h"

#include <emscripten/emscripten.h>
#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Where the page keeps the saved game, profile and preferences (on the browser's storage), and
// where the preloaded data sits (see app/CMakeLists.txt).
constexpr const char* kStorage = "/persistent";
constexpr const char* kResources = "/resources";

struct BrowserGame {
    std::unique_ptr<eng::Application> app;
    std::unique_ptr<eng::Platform> platform;
    long long seed = -1;
    bool failed = false;
    bool ready = false;
    double last = 0.0;
    // Frame statistics, reported once a second.
    double workMs = 0.0;
    int workFrames = 0;
    double reportAt = 0.0;
    double framesDrawn = 0.0;
    int windowWidth = 0;
    int windowHeight = 0;
};

long long SeedFromQuery() {
    const std::string text = eng::BrowserPage::QueryParameter("seed");
    if (text.empty()) return -1;
    char* end = nullptr;
    const long long seed = std::strtoll(text.c_str(), &end, 10);
    if (!end || *end != '\0' || seed < 0) {
        eng::Log::Warning("Page: seed '{}' is not a non-negative whole number; ignored", text);
        return -1;
    }
    return seed;
}

void Start(BrowserGame& g) {
    eng::Folders::SetData(std::string(kStorage) + "/data");
    eng::Folders::SetDocuments(std::string(kStorage) + "/documents");
    eng::Folders::SetResources(kResources);
    eng::Folders::SetStreaming(std::string(kResources) + "/StreamingAssets");

    g.app = std::make_unique<eng::Application>();
    if (g.seed >= 0) g.app->GetRandom().Seed(static_cast<std::uint64_t>(g.seed));
    eng::PlatformOptions options;
    options.title = "Solitaire";
    options.width = std::max(16, eng::BrowserPage::WindowWidth());
    options.height = std::max(16, eng::BrowserPage::WindowHeight());
    options.landscape = options.width > options.height;
    g.platform = eng::Platform::Create(*g.app, options);
    if (!g.platform) {
        eng::Log::Error("Page: the canvas could not be set up; the game cannot start");
        g.failed = true;
        return;
    }
    eng::PointerRouter::Of(*g.app);
    MainScene::Register();
    if (!g.app->Scenes().LoadScene(MainScene::kBootScene)) {
        eng::Log::Error("Page: the boot scene could not be loaded");
        g.failed = true;
        return;
    }
    g.last = eng::BrowserPage::Now();
    g.reportAt = g.last + 1000.0;
}

void Report(BrowserGame& g, double now) {
    if (now < g.reportAt) return;
    const double mean = g.workFrames > 0 ? g.workMs / g.workFrames : 0.0;
    eng::Log::Info("frame ms: {:.2f}", mean);
    eng::BrowserPage::SetWindowValue("solitaireFrameMs", mean);
    g.workMs = 0.0;
    g.workFrames = 0;
    g.reportAt = now + 1000.0;
}

void Frame(BrowserGame& g) {
    if (g.failed || !eng::BrowserPage::StorageReady()) return;
    if (!g.app) {
        Start(g);
        return;
    }
    const double begin = eng::BrowserPage::Now();
    // The game's screen follows the window (a resize, a turn between portrait and landscape); an
    // orientation lock may turn it back, and the canvas then stands in the middle.
    const int width = eng::BrowserPage::WindowWidth(), height = eng::BrowserPage::WindowHeight();
    if (width != g.windowWidth || height != g.windowHeight) {
        g.windowWidth = width;
        g.windowHeight = height;
        g.platform->SetWindowSize(width, height);
    }
    g.platform->PumpEvents();
    const int steps = g.app->Advance((begin - g.last) / 1000.0);
    g.last = begin;
    if (steps > 0) {
        eng::BrowserPage::FitCanvas(g.app->GetScreen().Width(), g.app->GetScreen().Height());
        g.platform->RenderFrame();
        g.framesDrawn += 1.0;
        eng::BrowserPage::SetWindowValue("solitaireFrames", g.framesDrawn);
        g.workMs += eng::BrowserPage::Now() - begin;
        g.workFrames += 1;
    }
    if (!g.ready && g.app->Scenes().FindObjectOfType<GameManager>() && eng::Activity::Settled(*g.app)) {
        g.ready = true;
        const double at = eng::BrowserPage::Now();
        eng::BrowserPage::SetWindowValue("solitaireReadyMs", at);
        eng::BrowserPage::SetWindowValue("solitaireReady", 1.0);
        eng::Log::Info("table ready");
        EM_ASM({ window.solitaireReady = true; });
    }
    Report(g, eng::BrowserPage::Now());
}

BrowserGame* g_game = nullptr;

std::string RectOf(eng::Application& app, const std::string& path) {
    eng::GameObject* go = app.Scenes().Find(path);
    if (!go || !go->ActiveInHierarchy()) return "null";
    const eng::Rect r = go->Transform()->WorldRect();
    const float screenH = float(app.GetScreen().Height());
    // In the game screen's pixels with its size; the page's wrapper turns them into the page's.
    return fmt::format(R"({{"x":{:.1f},"y":{:.1f},"w":{:.1f},"h":{:.1f},"sw":{},"sh":{}}})", r.x, screenH - (r.y + r.height),
                       r.width, r.height, app.GetScreen().Width(), app.GetScreen().Height());
}

std::string GameState(eng::Application& app) {
    const GameStates* gs = app.Scenes().FindObjectOfType<GameStates>();
    const GameManager* gm = app.Scenes().FindObjectOfType<GameManager>();
    if (!gs || !gm) return "null";
    return fmt::format(R"({{"moves":{},"score":{},"stock":{},"waste":{},"draw1":{}}})", gs->currentGameState.Step,
                       gs->currentGameState.Score, gm->Stock.size(), gm->Waste.size(),
                       gs->playerStat.setting.Draw1 ? "true" : "false");
}

} // namespace

// The page's window.solitaireQuery (see docs/web.md).
extern "C" EMSCRIPTEN_KEEPALIVE const char* solitaire_query(const char* text) {
    static std::string answer;
    answer.clear();
    if (!g_game || !g_game->app || !text) return answer.c_str();
    const std::string query = text;
    if (query.rfind("rect ", 0) == 0) answer = RectOf(*g_game->app, query.substr(5));
    else if (query == "state") answer = GameState(*g_game->app);
    else eng::Log::Warning("Page: unknown query '{}'", query);
    return answer.c_str();
}

int main() {
    g_game = new BrowserGame();
    g_game->seed = SeedFromQuery();
    eng::BrowserPage::MountStorage(kStorage, eng::BrowserPage::QueryParameter("fresh") == "1");
    eng::Log::Info("Page: sound is off in the browser (SDL2_mixer is not built for it)");
    eng::BrowserPage::RunMainLoop([] { Frame(*g_game); });
    return 0;
}
