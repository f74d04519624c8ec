// solitaire-tool serve DIR --port N: serves a bundle tree (the build's "bundles" folder) to the game
// over HTTP on 127.0.0.1, until interrupted.
#include "app/tool/ToolCommands.h"
#include "tools/assetserver/AssetServer.h"

#include <fmt/core.h>

#include <csignal>
#include <filesystem>
#include <memory>

namespace tool {
namespace {
assetserver::AssetServer* g_server = nullptr;
extern "C" void StopServing(int) {
    // httplib's stop only flips flags and shuts the socket down, which is safe here.
    if (g_server) g_server->RequestStop();
}
}  // namespace

void RegisterServeCommands(CLI::App& app, int& exitCode) {
    auto* serve = app.add_subcommand("serve", "serves a theme bundle tree over HTTP on 127.0.0.1");
    auto dir = std::make_shared<std::string>();
    auto port = std::make_shared<int>(8080);
    serve->add_option("DIR", *dir, "the bundle tree (the build's bundles/ folder)")->required();
    serve->add_option("--port", *port, "TCP port on 127.0.0.1 (0: any free port)")->check(CLI::Range(0, 65535));
    serve->callback([dir, port, &exitCode] {
        std::error_code ec;
        if (!std::filesystem::is_directory(*dir, ec)) {
            fmt::print(stderr, "serve: {} is not a folder\n", *dir);
            exitCode = 2;
            return;
        }
        assetserver::AssetServer server(*dir);
        if (!server.Start(*port)) {
            fmt::print(stderr, "serve: cannot listen on 127.0.0.1:{}\n", *port);
            exitCode = 1;
            return;
        }
        g_server = &server;
        std::signal(SIGINT, StopServing);
        std::signal(SIGTERM, StopServing);
        fmt::print("serving {} at {}\n", *dir, server.BaseUrl());
        std::fflush(stdout);
        server.Wait();
        g_server = nullptr;
        exitCode = 0;
    });
}

}  // namespace tool
