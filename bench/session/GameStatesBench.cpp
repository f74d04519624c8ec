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

// A session alone in a scene of its own, booted to its first deal, on a data folder of its own
// that is removed afterwards.
class SessionBench {
public:
    explicit SessionBench(const std::string& name)
        : m_folder(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        fs::create_directories(m_folder);
        eng::Folders::SetData(m_folder);
        eng::Log::SetMinimumLevel(eng::LogLevel::Error);
        if (!eng::SceneManager::IsRegistered("SessionBench"))
            eng::SceneManager::Register(
                "SessionBench", [](eng::Scene& scene) { scene.CreateRoot("GameStates")->AddComponent<GameStates>(); });
        eng::TestHost::Options options;
        options.render = false;
        m_host = std::make_unique<eng::TestHost>(options);
        m_host->App().Scenes().LoadScene("SessionBench");
        m_host->WaitUntil([&] {
            m_states = m_host->App().Scenes().FindObjectOfType<GameStates>();
            return m_states && m_states->DoneInit;
        });
    }
    ~SessionBench() {
        m_host.reset();
        eng::Folders::Reset();
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    eng::TestHost& Host() { return *m_host; }
    GameStates& States() { return *m_states; }

private:
    fs::path m_folder;
    std::unique_ptr<eng::TestHost> m_host;
    GameStates* m_states = nullptr;
};

void BM_MoveFrameWithSave(benchmark::State& state) {
    SessionBench bench("session-frame-bench");
    bench.States().currentGameState = SampleGames::Game(42, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bench.States().Move();
        bench.Host().Step(1);
    }
}
BENCHMARK(BM_MoveFrameWithSave)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);

// The same frame when nothing changed: what the save check costs every frame.
void BM_IdleFrame(benchmark::State& state) {
    SessionBench bench("session-idle-bench");
    bench.Host().Step(2);
    for (auto _ : state) bench.Host().Step(1);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

} // namespace
