// The theme loader's costs: a theme's cold load from the cache (a new run, no server), the LZMA
// round trip of a 4 MiB bundle, and the boot to a dealt table with the loader in the path against
// the same boot with the theme art read straight from the build's files.
#include "assets/BundlePrefab.h"
#include "assets/LoadAssetBundles.h"
#include "assets/Resources2.h"
#include "presentation/ThemesManager.h"
#include "session/BootGame.h"
#include "session/GameStates.h"
#include "session/MainScene.h"
#include "tools/assetserver/AssetServer.h"

#include "engine/assets/Lzma.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path Folder(const std::string& name) {
    fs::path p = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

void Configure(const std::string& baseUrl) {
    R2_Config config;
    config.urlConfig = std::make_shared<R2_URLConfig>();
    config.urlConfig->assetBundlePath = baseUrl;
    config.maxRetry = 0;
    Resources2::Api()->SetConfig(config, true);
}

template <typename F>
bool Run(eng::Application& app, F done) {
    for (int frame = 0; frame < 20000; ++frame) {
        if (done()) return true;
        app.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
}

// Theme 3 (served only) is downloaded once; each iteration is a new run that finds no server and
// loads its card set and background from the cache.
void BM_ColdThemeLoadFromCache(benchmark::State& state) {
    eng::Log::SetMinimumLevel(eng::LogLevel::Error);
    const fs::path data = Folder("bench-theme-cache");
    eng::Folders::SetData(data);
    eng::Resources::AddSearchRoot(SOLITAIRE_GENERATED_DIR);
    {
        assetserver::AssetServer server(SOLITAIRE_BUNDLE_DIR);
        server.Start(0);
        eng::Application app;
        Configure(server.BaseUrl());
        auto card = Resources2::Api()->Load_AssetBundle<eng::SpriteAtlas>("card/3", R2_AssetType::SpriteAtlas);
        auto bg = Resources2::Api()->Load_AssetBundle<BundlePrefab>("bg/bg3", R2_AssetType::Prefab);
        if (!Run(app, [&] { return card->IsDone() && bg->IsDone(); }) || !card->IsComplete() || !bg->IsComplete()) {
            state.SkipWithError("the first download failed");
            return;
        }
    }
    for (auto _ : state) {
        eng::Application app;
        Configure("http://127.0.0.1:1/");
        auto card = Resources2::Api()->Load_AssetBundle<eng::SpriteAtlas>("card/3", R2_AssetType::SpriteAtlas);
        auto bg = Resources2::Api()->Load_AssetBundle<BundlePrefab>("bg/bg3", R2_AssetType::Prefab);
        Run(app, [&] { return card->IsDone() && bg->IsDone(); });
        if (!card->IsComplete() || !bg->IsComplete()) state.SkipWithError("the cached load failed");
    }
    eng::Folders::Reset();
    fs::remove_all(data);
}
BENCHMARK(BM_ColdThemeLoadFromCache)->Unit(benchmark::kMillisecond)->Iterations(10);

// 4 MiB made of real bundle bytes (pictures, mostly incompressible), packed and unpacked.
void BM_LzmaRoundTrip4MiB(benchmark::State& state) {
    const auto sample = eng::FileIO::ReadText(fs::path(SOLITAIRE_BUNDLE_DIR) / "unc" / "Linux" / "card" / "3.z");
    std::string input;
    while (sample && input.size() < (4u << 20)) input += *sample;
    input.resize(4u << 20);
    for (auto _ : state) {
        auto packed = eng::Lzma::CompressMemory(input);
        auto back = eng::Lzma::DecompressMemory(*packed);
        benchmark::DoNotOptimize(back);
        if (!back || back->size() != input.size()) state.SkipWithError("round trip failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_LzmaRoundTrip4MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole boot of the game to a dealt table (theme 0, new player, no server). Arg 1: through the
// loader (the built-in bundles); arg 0: the loader handed the same art read from the build's files
// beforehand, so it has nothing to load (the boot as it was before bundles).
void BM_BootToDealtTable(benchmark::State& state) {
    eng::Log::SetMinimumLevel(eng::LogLevel::Error);
    const bool throughLoader = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path data = Folder("bench-theme-boot");
        eng::Folders::SetData(data);
        eng::Folders::SetResources(fs::path(SOLITAIRE_SOURCE_DIR) / "resources");
        MainScene::Register();
        eng::TestHost::Options options;
        options.render = false;
        auto host = std::make_unique<eng::TestHost>(options);
        state.ResumeTiming();
        if (!throughLoader) {
            LoadAssetBundles* loader = LoadAssetBundles::Instance();
            const fs::path art = SOLITAIRE_GENERATED_DIR;
            loader->cardFaceAtlas.push_back(eng::SpriteAtlas::Load(art / "card" / "0.json"));
            BundlePrefab bg{"bg0", eng::Texture::Load(art / "bg" / "bg0_portrait.png"),
                            eng::Texture::Load(art / "bg" / "bg0_landscape.png")};
            loader->BgGameobject.emplace_back(bg.Instantiate(ThemesManager::Instance()->Pool()));
        }
        host->App().Scenes().LoadScene(MainScene::kBootScene);
        const bool booted = host->WaitUntil(
            [&] {
                GameStates* s = host->App().Scenes().FindObjectOfType<GameStates>();
                return s && s->DoneInit && !host->Find("BootCanvas");
            },
            3000);
        state.PauseTiming();
        if (!booted) state.SkipWithError("the boot did not finish");
        host.reset();
        eng::Folders::Reset();
        fs::remove_all(data);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BootToDealtTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
