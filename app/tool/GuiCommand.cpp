// solitaire-tool gui: the tool scene in a window, or headless for a number of frames with a
// script of taps and a screenshot (as the game runs headless).
#include "app/tool/ToolCommands.h"

#include "app/common/SceneHost.h"

#include "engine/core/Folders.h"
#include "solver/scene/SolveTool.h"
#include "solver/scene/SolveToolScene.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace tool {

namespace {

namespace fs = std::filesystem;
using Merolk::Solitaire::Tool::SolveTool;

// Command-line values are gathered in one options record, turned partly into process-wide settings
// and partly into a host record, and then the scene host runs. Registering the command just binds
// options; the work happens in its callback, during parsing. There Prepare sets the folders and
// the SolveTool statics and registers the scene, after which HostOptions names that scene for the
// windowed or headless run. That order matters, because the layout, result and output paths reach
// the scene through the statics and not through the host record.
struct GuiOptions {
    bool headless = false;
    int frames = -1;
    std::string script, screenshot, layout, result, out, dataDir, documentsDir;
    int width = 0, height = 0;
    bool software = false;
};

} // namespace

// Does nothing unless the build defines SOLITAIRE_RESOURCES_DEFAULT. An environment variable wins
// over the built-in folder, and setting SOLITAIRE_RESOURCES_DIR leaves the streaming folder alone
// too, since that step sits inside the same condition.
void UseBuiltResources() {
#ifdef SOLITAIRE_RESOURCES_DEFAULT
    std::error_code ec;
    const fs::path resources = SOLITAIRE_RESOURCES_DEFAULT;
    // The error_code overload makes a missing or unreadable folder count as false instead of
    // throwing.
    if (fs::is_directory(resources, ec) && !std::getenv("SOLITAIRE_RESOURCES_DIR")) {
        eng::Folders::SetResources(resources);
        if (!std::getenv("SOLITAIRE_STREAMING_DIR")) eng::Folders::SetStreaming(resources / "StreamingAssets");
    }
#endif
}

namespace {

// Call once per process: without a data folder given, the new one is derived from the current
// Data(), so a second call would append SolitaireToolScene again. A folder given by the user is
// taken as it is, with no subfolder added.
void Prepare(const GuiOptions& o) {
    if (!o.documentsDir.empty()) eng::Folders::SetDocuments(o.documentsDir);
    // The tool scene's session files stay in a folder of their own, away from the player's.
    eng::Folders::SetData(o.dataDir.empty() ? eng::Folders::Data() / "SolitaireToolScene" : fs::path(o.dataDir));
    UseBuiltResources();
    SolveTool::OutputRoot = o.out;
    SolveTool::StartLayout = o.layout;
    SolveTool::StartResult = o.result;
    Merolk::Solitaire::Tool::RegisterSolveToolScene();
}

// The headless flag is not passed on here, as it picks which host function the callback calls.
app::SceneHostOptions HostOptions(const GuiOptions& o) {
    app::SceneHostOptions h;
    h.scene = SolveTool::kSceneName;
    h.frames = o.frames;
    h.script = o.script;
    h.screenshot = o.screenshot;
    h.width = o.width;
    h.height = o.height;
    h.software = o.software;
    h.title = "Solitaire tool";
    return h;
}

} // namespace

void RegisterGuiCommand(CLI::App& app, int& exitCode) {
    // CLI11 writes into these fields while parsing, after this function has returned, so the
    // callback's shared copy keeps them alive.
    auto o = std::make_shared<GuiOptions>();
    auto* g = app.add_subcommand("gui", "Open the tool scene: layout cells, filters, generation, a result laid out and replayed");
    g->add_flag("--headless", o->headless, "Render off-screen (no window or display needed)");
    // The check applies to typed values, so the default of -1 reaches the host just when the
    // option is absent; width and height do the same with 0, which lies outside 16-8192.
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
        exitCode = o->headless ? app::RunSceneHeadless(HostOptions(*o)) : app::RunSceneWindowed(HostOptions(*o));
    });
}

} // namespace tool
