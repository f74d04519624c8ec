#pragma once
// The game session in a test host: a private data folder, the source tree's resources, a fixed
// calendar day, and either the whole game (boot scene, then the main scene) or GameStates alone.
#include "engine/core/Folders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestHost.h"
#include "presentation/OrientationManager.h"
#include "session/GameStates.h"
#include "session/MainScene.h"
#include "session/SavedFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace session_test {

namespace fs = std::filesystem;

inline constexpr const char* kSessionOnlyScene = "SessionOnlyTest";

inline fs::path SourceDir() {
    const char* dir = std::getenv("SOLITAIRE_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(SOLITAIRE_SOURCE_DIR);
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class TempDataFolder {
public:
    TempDataFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::random_device rd;
        std::string name = info ? info->name() : "x";
        for (char& c : name)
            if (c == '/') c = '_';
        m_path = fs::temp_directory_path() / ("session_" + name + "_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(m_path);
    }
    ~TempDataFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// One run of the game on `data`. Boot() starts it the way the program does.
class SessionRun {
public:
    // Without `interruptions` the services show no rating prompt, reminder or advert at the end of a
    // deal (a services.json of the test's own, written before, wins).
    explicit SessionRun(const fs::path& data, bool render = false, bool interruptions = false) {
        eng::Folders::SetData(data);
        if (!interruptions && !fs::exists(data / "services.json")) WriteFile(data / "services.json", R"({"interruptions": false})");
        eng::Folders::SetResources(SourceDir() / "resources");
        MainScene::Register();
        if (!eng::SceneManager::IsRegistered(kSessionOnlyScene))
            eng::SceneManager::Register(kSessionOnlyScene, [](eng::Scene& scene) {
                scene.CreateRoot("GameStates")->AddComponent<GameStates>();
            });
        eng::TestHost::Options options;
        options.render = render;
        host = std::make_unique<eng::TestHost>(options);
        host->App().GetRandom().Seed(7);
    }
    ~SessionRun() {
        host.reset();
        eng::Folders::Reset();
    }

    // The whole game from the boot scene; true once the first game is on the table and the boot
    // screen is gone.
    bool Boot(int maxFrames = 1200) {
        if (!host->App().Scenes().LoadScene(MainScene::kBootScene)) return false;
        return host->WaitUntil([this] { return States() && States()->DoneInit && !host->Find("BootCanvas"); },
                               maxFrames);
    }
    // GameStates alone: no table, no interface (the rules of the session by themselves).
    bool BootSessionOnly(int maxFrames = 600) {
        if (!host->App().Scenes().LoadScene(kSessionOnlyScene)) return false;
        return host->WaitUntil([this] { return States() && States()->DoneInit; }, maxFrames);
    }

    GameStates* States() const { return host->App().Scenes().FindObjectOfType<GameStates>(); }

    std::unique_ptr<eng::TestHost> host;
};

// A tablet held sideways (the screen resized to width x height) with the game locked to landscape.
inline void TurnToLandscape(eng::TestHost& host, GameStates& states, int width, int height) {
    eng::InputEvent resize;
    resize.type = eng::InputEventType::Resize;
    resize.width = width;
    resize.height = height;
    host.App().GetInput().Push(resize);
    states.playerStat.setting.OrientationPick = Setting::OrientationLandscape;
    OrientationManager::Instance()->OnOrientationChanges();
    host.Step(5);
}

// A fixed calendar day for the session while the test runs.
class FixedToday {
public:
    explicit FixedToday(std::chrono::year_month_day day) {
        GameStates::TodayProvider = [day] { return day; };
    }
    ~FixedToday() { GameStates::TodayProvider = nullptr; }
};

} // namespace session_test
