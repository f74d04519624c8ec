#pragma once
// A world for loader tests: a private data folder, a private copy of the built bundle tree served
// by the in-process asset server on 127.0.0.1, the built-in bundles on the resource path, and
// Resources2 pointed at the server with short limits.
#include "assets/Resources2.h"
#include "tests/session/SessionHost.h"
#include "tools/assetserver/AssetServer.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace assets_test {

namespace fs = std::filesystem;

class LoaderWorld : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Folders::SetData(m_data.Path() / "data");
        fs::create_directories(m_data.Path() / "data");
        fs::copy(SOLITAIRE_BUNDLE_DIR, ServerRoot(), fs::copy_options::recursive);
        eng::Resources::AddSearchRoot(SOLITAIRE_GENERATED_DIR);
        m_previousSink = eng::Log::SetSink([this](eng::LogLevel level, std::string_view line) {
            if (level != eng::LogLevel::Info) warnings.emplace_back(line);
        });
        server = std::make_unique<assetserver::AssetServer>(ServerRoot());
        ASSERT_TRUE(server->Start(0));
        app = std::make_unique<eng::Application>();
        Configure(server->BaseUrl());
    }
    void TearDown() override {
        app.reset();
        server.reset();
        eng::Log::SetSink(m_previousSink);
        eng::Folders::Reset();
    }

    fs::path ServerRoot() const { return m_data.Path() / "server"; }
    fs::path CacheFolder() const { return Resources2::CachePath(); }

    // Points a fresh service at `baseUrl` (empty: no server) with limits short enough for tests.
    void Configure(const std::string& baseUrl) {
        R2_Config config;
        config.urlConfig = std::make_shared<R2_URLConfig>();
        config.urlConfig->assetBundlePath = baseUrl;
        config.maxRetry = 0;
        config.timeOut = 10;
        config.manifestTimeOut = 2.0f;
        Resources2::Api()->SetConfig(config, true);
    }

    // Steps frames (with a moment of real time each, for the network worker) until `done` or the
    // real-time bound; true when `done` held.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            app->Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    std::vector<fs::path> CacheFiles() const {
        std::vector<fs::path> files;
        std::error_code ec;
        if (!fs::is_directory(CacheFolder(), ec)) return files;
        for (const auto& e : fs::directory_iterator(CacheFolder())) files.push_back(e.path().filename());
        return files;
    }

    bool Logged(const std::string& part) const {
        for (const auto& w : warnings)
            if (w.find(part) != std::string::npos) return true;
        return false;
    }

    session_test::TempDataFolder m_data;  // a private folder per test, removed afterwards
    std::unique_ptr<assetserver::AssetServer> server;
    std::unique_ptr<eng::Application> app;
    std::vector<std::string> warnings;
    eng::Log::Sink m_previousSink;
};

} // namespace assets_test
