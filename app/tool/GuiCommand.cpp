// solitaire-tool gui: the tool scene in a window, or headless for a number of frames with a
// script of taps and a screenshot (as the game runs headless).
#include "app/tool/ToolCommands.h"

#include "engine/core/Application.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/HostScript.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/PointerRouter.h"
#include "solver/scene/SolveTool.h"
#include "solver/scene/SolveToolScene.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace tool {

namespace {

namespace fs = std::filesystem;
using Merolk::Solitaire::Tool::SolveTool;

struct GuiOptions {
    bool headless = false;
    int frames = -1;
    std::string script, screenshot, layout, result, out, dataDir, documentsDir;
    int width = 0, height = 0;
    bool software = false;
};

void Prepare(const GuiOptions& o) {
    if (!o.documentsDir.empty()) eng::Folders::SetDocuments(o.documentsDir);
    // The tool scene's session files stay in a folder of their own, away from the player's.
    eng::Folders::SetData(o.dataDir.empty() ? eng::Folders::Data() / "SolitaireToolScene" : fs::path(o.dataDir));
#ifdef SOLITAIRE_RESOURCES_DEFAULT
    std::error_code ec;
    const fs::path resources = SOLITAIRE_RESOURCES_DEFAULT;
    if (fs::is_directory(resources, ec) && !std::getenv("SOLITAIRE_RESOURCES_DIR")) {
        eng::Folders::SetResources(resources);
        if (!std::getenv("SOLITAIRE_STREAMING_DIR")) eng::Folders::SetStreaming(resources / "StreamingAssets");
    }
#endif
    SolveTool::OutputRoot = o.out;
    SolveTool::StartLayout = o.layout;
    SolveTool::StartResult = o.result;
    Merolk::Solitaire::Tool::RegisterSolveToolScene();
}

int RunGuiHeadless(const GuiOptions& o) {
    eng::TestHost::Options hostOptions;
    hostOptions.width = o.width > 0 ? o.width : 1080;
    hostOptions.height = o.height > 0 ? o.height : 1920;
    eng::TestHost host(hostOptions);
    std::optional<eng::HostScript> script;
    if (!o.script.empty()) {
        std::string error;
        script = eng::HostScript::Load(o.script, &error);
        if (!script) {
            eng::Log::Error("gui: script '{}': {}", o.script, error);
            return 2;
        }
    }
    if (!host.App().Scenes().LoadScene(SolveTool::kSceneName)) return 1;
    host.Step(o.frames >= 0 ? o.frames : 3);
    if (script && !script->Run(host)) return 1;
    if (!o.screenshot.empty() && !host.SaveScreenshot(o.screenshot)) return 1;
    return 0;
}

int RunGuiWindowed(const GuiOptions& o) {
    eng::Application app;
    eng::PlatformOptions po;
    po.title = "Solitaire tool";
    if (o.width > 0) po.width = o.width;
    if (o.height > 0) po.height = o.height;
    po.preferHardware = !o.software;
    auto platform = eng::Platform::Create(app, po);
    if (!platform) return 1;
    eng::PointerRouter::Of(app);
    if (!app.Scenes().LoadScene(SolveTool::kSceneName)) return 1;
    int drawn = 0;
    platform->Run([&] {
        ++drawn;
        if (o.frames >= 0 && drawn >= o.frames) {
            if (!o.screenshot.empty()) platform->GetRenderer().SaveScreenshot(o.screenshot);
            app.Quit();
        }
    });
    app.Shutdown();
    return 0;
}

} // namespace

void RegisterGuiCommand(CLI::App& app, int& exitCode) {
    auto o = std::make_shared<GuiOptions>();
    auto* g = app.add_subcommand("gui", "Open the tool scene: layout cells, filters, generation, a result laid out and replayed");
    g->add_flag("--headless", o->headless, "Render off-screen (no window or display needed)");
    g->add_option("--frames", o->frames, "Frames to run before the script/screenshot (headless), or before closing the window")
        ->check(CLI::NonNegativeNumber);
    g->add_option("--script", o->script, "A script of taps and waits by object path (headless)");
    g->add_option("--screenshot", o->screenshot, "Write the last frame as a PNG file");
    g->add_option("--width", o->width, "Screen width in pixels")->check(CLI::Range(16, 8192));
    g->add_option("--height", o->height, "Screen height in pixels")->check(CLI::Range(16, 8192));
    g->add_option("--layout", o->layout, "A saved layout to put into the cells at start");
    g->add_option("--result", o->result, "A result record to lay out on the table at start");
    g->add_option("--out", o->out, "Output tree (default: the documents folder's SolitaireTool)");
    g->add_option("--data-dir", o->dataDir, "Folder of the tool scene's own session files");
    g->add_option("--documents-dir", o->documentsDir, "Documents folder");
    g->add_flag("--software", o->software, "Draw in software even when a hardware renderer exists");
    g->callback([o, &exitCode]() {
        Prepare(*o);
        exitCode = o->headless ? RunGuiHeadless(*o) : RunGuiWindowed(*o);
    });
}

} // namespace tool
