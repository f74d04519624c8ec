// solitaire: the game. Starts at the boot screen, which loads the table and continues the saved
// game or deals a new one. Opens a window, or runs headless (off-screen, no display needed) for a
// number of frames, optionally playing a script of taps and drags, and writes a screenshot.
#include "app/common/SceneHost.h"
#include "app/game/PlaceholderScene.h"
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/HostScript.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/PointerRouter.h"
#include "session/GameStates.h"
#include "session/MainScene.h"
#include "session/SavedFiles.h"
#include "ui/screens/DeveloperOpener.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

// The defaults double as "not given" marks: -1 for frames and seed, 0 for the sizes and empty for
// the strings. Later code tests for these values, so a new default here changes behaviour
// elsewhere.
struct Options {
    bool headless = false;
    int frames = -1;
    std::string screenshot;
    std::string script;
    int width = 0;
    int height = 0;
    std::string dataDir, documentsDir, resourcesDir, streamingDir;
    std::string scene;
    bool software = false;
    long long seed = -1;
    bool version = false;
    bool developer = false;
    // Player settings laid over the profile at start (and saved with it): until the settings
    // screen exists, the desktop way to choose them.
    std::string language, leftHand, orientation, sound;
};

// A variable that is set but empty counts as absent.
bool FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Has to run before the first use of a folder, and so before HostOptions, which reads the profile
// from the data folder. For resources and streaming assets the build's default comes last: it is
// used only when neither an option nor an environment variable names the folder.
void ApplyFolders(const Options& o) {
    if (!o.dataDir.empty()) eng::Folders::SetData(o.dataDir);
    if (!o.documentsDir.empty()) eng::Folders::SetDocuments(o.documentsDir);
    if (!o.resourcesDir.empty()) eng::Folders::SetResources(o.resourcesDir);
    if (!o.streamingDir.empty()) eng::Folders::SetStreaming(o.streamingDir);
#ifdef SOLITAIRE_RESOURCES_DEFAULT
    // The build knows where its game data is, so the program finds it from any working folder.
    const std::filesystem::path resources = SOLITAIRE_RESOURCES_DEFAULT;
    // With an error code the directory test reports failure as false instead of throwing, and the
    // folders then stay as they were.
    std::error_code ec;
    if (std::filesystem::is_directory(resources, ec)) {
        if (o.resourcesDir.empty() && !FromEnvironment("SOLITAIRE_RESOURCES_DIR")) eng::Folders::SetResources(resources);
        if (o.streamingDir.empty() && !FromEnvironment("SOLITAIRE_STREAMING_DIR"))
            eng::Folders::SetStreaming(resources / "StreamingAssets");
    }
#endif
}

// With none of the four options given, no override is installed and the profile's own settings
// stand.
void ApplySettings(const Options& o) {
    if (o.language.empty() && o.leftHand.empty() && o.orientation.empty() && o.sound.empty()) return;
    // The function is stored and called later, so it captures its own copy of the options. Each
    // setting changes only if its option was given: "--sound off" clears Sound and leaves the
    // language, hand and orientation alone.
    GameStates::SettingsOverride = [o](Setting& setting) {
        if (!o.language.empty()) setting.LanguagePick = o.language == "vi" ? Language::Vietnamese : Language::English;
        if (!o.leftHand.empty()) setting.LeftHand = o.leftHand == "on";
        if (o.orientation == "portrait") setting.OrientationPick = Setting::OrientationPortrait;
        if (o.orientation == "landscape") setting.OrientationPick = Setting::OrientationLandscape;
        if (o.orientation == "auto") setting.OrientationPick = Setting::OrientationAuto;
        if (!o.sound.empty()) setting.Sound = o.sound == "on";
    };
}

std::string StartScene(const Options& o) {
    if (!o.scene.empty()) return o.scene;
    return MainScene::kBootScene;
}

// The window opens in the shape of the orientation asked for, or else the one the profile keeps
// (read without side effects: a broken profile is the session's to set aside later).
bool StoredLandscape(const Options& o) {
    // An orientation on the command line beats the profile; "portrait" and "auto" both give false,
    // so the window does not open in landscape.
    if (!o.orientation.empty()) return o.orientation == "landscape";
    const auto text = eng::FileIO::ReadText(eng::Folders::Data() / std::string(SavedFiles::PlayerFileName));
    // A first run has no profile yet, so the window takes the upright shape.
    if (!text) return false;
    // Parsing fills a local object that is dropped on return, so this early look changes nothing
    // in the profile.
    PlayerStat stat;
    SavedFiles::ParsePlayerStat(*text, stat);
    return stat.setting.OrientationPick == Setting::OrientationLandscape;
}

// Call this after ApplyFolders, because StoredLandscape looks in the data folder. The title is not
// copied, so the host's default stays in force.
app::SceneHostOptions HostOptions(const Options& o) {
    app::SceneHostOptions h;
    h.scene = StartScene(o);
    h.frames = o.frames;
    h.script = o.script;
    h.screenshot = o.screenshot;
    h.width = o.width;
    h.height = o.height;
    h.software = o.software;
    h.seed = o.seed;
    h.landscape = StoredLandscape(o);
    return h;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App cli{"solitaire: Klondike solitaire"};
    // Each option writes straight into a field of o, so the fields hold their defaults until the
    // parse below.
    cli.add_flag("--headless", o.headless, "Render off-screen (no window or display needed)");
    // The check rejects negative numbers, so -1 can only mean that the option was not given, and
    // each run function then picks its own behaviour.
    cli.add_option("--frames", o.frames, "Frames to run before the script/screenshot (headless, default 3), or before closing the window")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", o.screenshot, "Write the last frame as a PNG file");
    cli.add_option("--script", o.script, "Play a script of taps and drags by object path (headless)");
    // Zero is outside the allowed range, which keeps it free to mean "use the default size".
    cli.add_option("--width", o.width, "Screen width in pixels (headless default 1080, window 540)")->check(CLI::Range(16, 8192));
    cli.add_option("--height", o.height, "Screen height in pixels (headless default 1920, window 960)")->check(CLI::Range(16, 8192));
    cli.add_option("--data-dir", o.dataDir, "Folder for the saved game, profile and preferences");
    cli.add_option("--documents-dir", o.documentsDir, "Folder for documents (solver output)");
    cli.add_option("--resources-dir", o.resourcesDir, "Folder of the built-in game data");
    cli.add_option("--streaming-dir", o.streamingDir, "Folder of the streaming assets");
    cli.add_option("--scene", o.scene, "Scene to start with (default: the boot screen \"1.BootScene\"; \"Placeholder\" is the engine demo)");
    cli.add_flag("--software", o.software, "Draw in software even when a hardware renderer exists");
    // Only zero and above seed the generator; a negative value, like the default, leaves it alone.
    cli.add_option("--seed", o.seed, "Seed of the random numbers (repeatable runs)");
    cli.add_flag("--version", o.version, "Print the version and exit");
    // The member checks here and below let ApplySettings compare against one value and treat the
    // rest as the other: whatever is not "vi" is English, whatever is not "on" is off.
    cli.add_option("--language", o.language, "Language of the texts, kept in the profile")
        ->check(CLI::IsMember({"en", "vi"}));
    cli.add_option("--left-hand", o.leftHand, "Left-handed table (stock and waste on the left), kept in the profile")
        ->check(CLI::IsMember({"on", "off"}));
    cli.add_option("--orientation", o.orientation,
                   "Screen orientation: portrait, landscape, or auto (follow the window's shape), kept in the profile")
        ->check(CLI::IsMember({"portrait", "landscape", "auto"}));
    cli.add_option("--sound", o.sound, "Sound effects, kept in the profile")->check(CLI::IsMember({"on", "off"}));
    cli.add_flag("--developer", o.developer,
                 "The developer panel: a DEV button in the top-left corner and the F12 key (never in a player's game)");
    // The macro returns from main by itself on a parse error or a help request, so nothing below
    // runs in those cases.
    CLI11_PARSE(cli, argc, argv);

    // Answered before any folder or setting is touched, so asking for the version has no side
    // effects.
    if (o.version) {
        std::cout << "solitaire " << eng::Platform::Version() << "\n";
        return 0;
    }
    ApplyFolders(o);
    ApplySettings(o);
    // The developer switch and both scene registrations come before the run, since the run
    // functions load the first scene by name.
    DeveloperOpener::Enabled = o.developer;
    solitaire::PlaceholderScene::Register();
    MainScene::Register();
    // The host's result becomes the exit code. Headless, 2 means the script could not be loaded,
    // and 1 that the scene, the playing of the script or the screenshot failed.
    return o.headless ? app::RunSceneHeadless(HostOptions(o)) : app::RunSceneWindowed(HostOptions(o));
}
