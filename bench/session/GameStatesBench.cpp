// The frame of a counted move as the session runs it: Move() marks the game, and the end of the
// frame writes both files. With a full undo history this is the costliest frame of normal play.
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestHost.h"
#include "session/GameStates.h"
#include "tests/session/SampleGames.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void BM_MoveFrameWithSave(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("session-frame-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    eng::Folders::SetData(folder);
    eng::Log::SetMinimumLevel(eng::LogLevel::Error);
    if (!eng::SceneManager::IsRegistered("SessionBench"))
        eng::SceneManager::Register("SessionBench",
                                    [](eng::Scene& scene) { scene.CreateRoot("GameStates")->AddComponent<GameStates>(); });
    eng::TestHost::Options options;
    options.render = false;
    auto host = std::make_unique<eng::TestHost>(options);
    host->App().Scenes().LoadScene("SessionBench");
    GameStates* states = nullptr;
    host->WaitUntil([&] {
        states = host->App().Scenes().FindObjectOfType<GameStates>();
        return states && states->DoneInit;
    });
    states->currentGameState = SampleGames::Game(42, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        states->Move();
        host->Step(1);
    }
    host.reset();
    eng::Folders::Reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_MoveFrameWithSave)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);

// The same frame when nothing changed: what the save check costs every frame.
void BM_IdleFrame(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("session-idle-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    eng::Folders::SetData(folder);
    eng::Log::SetMinimumLevel(eng::LogLevel::Error);
    if (!eng::SceneManager::IsRegistered("SessionBench"))
        eng::SceneManager::Register("SessionBench",
                                    [](eng::Scene& scene) { scene.CreateRoot("GameStates")->AddComponent<GameStates>(); });
    eng::TestHost::Options options;
    options.render = false;
    auto host = std::make_unique<eng::TestHost>(options);
    host->App().Scenes().LoadScene("SessionBench");
    host->WaitUntil([&] {
        auto* s = host->App().Scenes().FindObjectOfType<GameStates>();
        return s && s->DoneInit;
    });
    host->Step(2);
    for (auto _ : state) host->Step(1);
    host.reset();
    eng::Folders::Reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

} // namespace
