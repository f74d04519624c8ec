// A whole game won through the script language alone, by the real program: a library deal's
// stored winning line becomes a script of drags (runs picked by their base card) and stock taps,
// played by `solitaire --headless --script`. Only the saved game is read back.
#include "tests/session/SessionHost.h"

#include "rules/GamePlayTool.h"
#include "rules/LocationCodes.h"
#include "session/SavedFiles.h"
#include "solver/tool/LibraryFiles.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

fs::path Resources() {
    const char* source = std::getenv("SOLITAIRE_SOURCE_DIR");
    return fs::path(source && *source ? source : E2E_SOURCE_DIR) / "resources";
}

CardData ToCard(const solver::SolverCard& c) {
    return CardData(c.ID, static_cast<cardStatus>(c.status), c.LocationCode, c.index);
}

// The object a card dropped on place `location` must come to rest on: the place's top card, or
// its base when it is empty.
std::string DropTarget(const DeskData& desk, int location) {
    const std::vector<CardData>& cards = Location::IsPile(location)
                                             ? desk.Piles[std::size_t(location)]._list
                                             : desk.Foundations[std::size_t(location - Location::FirstFoundation)]._list;
    if (!cards.empty()) return fmt::format("Card{}", cards.back().ID);
    return Location::IsPile(location) ? fmt::format("Pile{}", location)
                                      : fmt::format("Foundation{}", location - Location::FirstFoundation);
}

// The script of a winning line, checked on the rules core as it is written.
std::string ScriptOf(const solver::PackedResult& deal) {
    std::string script = "# " + deal.Path + "\nwait 150\nsettle\n";
    GamePlayTool replay;
    std::vector<MoveData> moves;
    for (const auto& m : deal.record.WinMove->_list) moves.emplace_back(ToCard(m.from), ToCard(m.to));
    replay.LoadReplay(deal.record.DeskCode, moves);
    int runs = 0;
    for (const MoveData& m : moves) {
        if (m.to.LocationCode == Location::Waste) {
            script += "tap StockButton\n";
        } else {
            const DeskData& desk = replay.runtimeDeskdata;
            if (Location::IsPile(m.from.LocationCode) &&
                std::size_t(m.from.index) + 1 < desk.Piles[std::size_t(m.from.LocationCode)]._list.size())
                ++runs;
            script += fmt::format("dragto Card{} {}\n", m.from.ID, DropTarget(desk, m.to.LocationCode));
        }
        EXPECT_TRUE(replay.ReplayStep(m, true));
        script += "settle\n";
    }
    EXPECT_TRUE(GamePlayTool::CheckisDone(replay.runtimeDeskdata));
    EXPECT_GT(runs, 0) << "the line should move at least one run by its base card";
    return script + "wait 60\nsettle\n";
}

TEST(ScriptedWin, ALibraryDealsWinningLinePlayedByScriptWinsTheGame) {
    std::string error;
    const auto results = solver::ReadPackedResults(Resources() / "DeskData_DeskCode" / "results_draw1.jsonl.xz", &error);
    ASSERT_TRUE(error.empty()) << error;
    // The shortest line among the first deals that move a run: enough to show every kind of move.
    const solver::PackedResult* chosen = nullptr;
    for (std::size_t i = 0; i < results.size() && i < 400; ++i) {
        const auto& r = results[i];
        if (!r.record.WinMove) continue;
        if (!chosen || r.record.MinWinStep < chosen->record.MinWinStep) chosen = &r;
    }
    ASSERT_NE(chosen, nullptr);
    const std::string script = ScriptOf(*chosen);

    session_test::TempDataFolder data;
    CurrentGameState game;
    game.deskData = GamePlayTool::MakeDeskData(chosen->record.DeskCode);
    game.currentDeskPath = "DeskData_DeskCode/" + chosen->Path;
    PlayerStat stat;
    stat.setting.Draw1 = true;
    const SavedFiles files(data.Path());
    ASSERT_TRUE(files.SaveAll(&stat, &game));
    const fs::path scriptFile = data.Path() / "win.txt";
    std::ofstream(scriptFile) << script;

    const std::string command = fmt::format("\"{}\" --headless --data-dir \"{}\" --script \"{}\" > \"{}\" 2>&1",
                                            SOLITAIRE_PROGRAM, data.Path().string(), scriptFile.string(),
                                            (data.Path() / "run.log").string());
    const int status = std::system(command.c_str());
    std::ifstream logFile(data.Path() / "run.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << log;

    CurrentGameState after;
    ASSERT_EQ(files.LoadCurrentGameState(after), SavedFileLoad::Loaded) << log;
    EXPECT_TRUE(after.isDone) << log;
    EXPECT_TRUE(GamePlayTool::CheckisDone(after.deskData)) << log;
}

} // namespace
