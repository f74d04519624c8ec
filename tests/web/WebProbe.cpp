// web_probe: what the native game does with a deal, for the browser test to repeat and compare.
// Boots the game headless at the page's size and seed on a fresh data folder, then taps the stock
// (again, until a card can move) and the first face-up card that has a move (a pile's top card or
// the waste's), and writes
// into OUT: probe.json (the screen points of the two taps, y down from the top left as a page
// sees them, and the saved game after each step) and dealt.png, stock.png, moved.png.
#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestHost.h"
#include "session/GameStates.h"
#include "session/MainScene.h"
#include "session/SavedFiles.h"
#include "table/GameManager.h"
#include "ui/UIManager.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Merolk::Solitaire::Gameplay::Cards::CardInfo::cardStatus;

namespace {

struct Probe {
    eng::TestHost& host;
    fs::path data;
    fs::path out;
    int height;

    GameStates* States() const { return host.App().Scenes().FindObjectOfType<GameStates>(); }

    nlohmann::json PagePoint(eng::Vector2 p) const { return {p.x, static_cast<float>(height) - p.y}; }

    // The saved game as the page would have it in its storage after the same taps.
    nlohmann::json SavedGame() const {
        const auto text = eng::FileIO::ReadText(data / std::string(SavedFiles::GameFileName));
        if (!text) return nullptr;
        return nlohmann::json::parse(*text, nullptr, false);
    }

    bool Shot(const std::string& name) { return host.SaveScreenshot(out / name); }
};

// The face-up cards a tap could move: each pile's top card, then the waste's top card.
std::vector<int> TapCandidates(const DeskData& desk) {
    std::vector<int> ids;
    for (const auto& pile : desk.Piles)
        if (!pile._list.empty() && pile._list.back().status == cardStatus::topOfPile) ids.push_back(pile._list.back().ID);
    if (!desk.Waste.empty()) ids.push_back(desk.Waste.back().ID);
    return ids;
}

} // namespace

int main(int argc, char** argv) {
    int width = 540, height = 960;
    long long seed = 1;
    std::string out, resources;
    CLI::App cli{"web_probe: the native game's taps, saves and screenshots of one deal"};
    cli.add_option("--width", width)->check(CLI::Range(64, 4096));
    cli.add_option("--height", height)->check(CLI::Range(64, 4096));
    cli.add_option("--seed", seed)->check(CLI::NonNegativeNumber);
    cli.add_option("--resources-dir", resources)->required();
    cli.add_option("--out", out)->required();
    CLI11_PARSE(cli, argc, argv);

    const fs::path outDir = out;
    const fs::path data = outDir / "data";
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::create_directories(data);
    eng::Folders::SetData(data);
    eng::Folders::SetResources(resources);
    eng::Folders::SetStreaming(fs::path(resources) / "StreamingAssets");
    MainScene::Register();

    eng::TestHost::Options options;
    options.width = width;
    options.height = height;
    eng::TestHost host(options);
    host.App().GetRandom().Seed(static_cast<std::uint64_t>(seed));
    Probe probe{host, data, outDir, height};

    if (!host.App().Scenes().LoadScene(MainScene::kBootScene)) return 1;
    const bool booted = host.WaitUntil(
        [&] { return probe.States() && probe.States()->DoneInit && !host.Find("BootCanvas"); }, 1800);
    GameManager* gm = GameManager::Instance();
    if (!booted || !gm) {
        eng::Log::Error("web_probe: the game did not reach a dealt table");
        return 1;
    }
    host.WaitUntilSettled(1200);

    nlohmann::json report;
    report["width"] = width;
    report["height"] = height;
    report["seed"] = seed;
    report["dealt"] = probe.SavedGame();
    if (!probe.Shot("dealt.png")) return 1;

    const auto stock = host.PressPointOf("StockButton");
    if (!stock) {
        eng::Log::Error("web_probe: no stock to tap");
        return 1;
    }
    report["stock"] = probe.PagePoint(*stock);
    // The stock is tapped until a face-up card has a move (a tap on one without shakes it and
    // changes nothing), at most once through the stock.
    for (int taps = 1; taps <= 24 && !report.contains("card"); ++taps) {
        host.Tap("StockButton");
        host.WaitUntilSettled(1200);
        report["stockTaps"] = taps;
        report["afterStock"] = probe.SavedGame();
        if (!probe.Shot("stock.png")) return 1;
        for (int id : TapCandidates(gm->CurrentDeskData())) {
            const auto at = host.PressPointOf(fmt::format("Card{}", id));
            if (!at) continue;
            const DeskData before = gm->CurrentDeskData();
            host.TapAt(*at);
            host.WaitUntilSettled(1200);
            // A shake holds the input a little past its tweens; the next tap must not meet it.
            host.WaitUntil([] { return !UIManager::Instance() || !UIManager::Instance()->IsInputBlocked(); }, 600);
            if (gm->CurrentDeskData() == before) continue;
            report["card"] = {{"id", id}, {"point", probe.PagePoint(*at)}};
            break;
        }
    }
    if (!report.contains("card")) {
        eng::Log::Error("web_probe: no face-up card of this deal moves once through the stock; choose another seed");
        return 1;
    }
    report["afterCard"] = probe.SavedGame();
    if (!probe.Shot("moved.png")) return 1;

    std::ofstream(outDir / "probe.json") << report.dump(1) << "\n";
    return 0;
}
