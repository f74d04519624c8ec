// The playback of a recorded winning line on the table: a library deal's stored line to the win,
// pausing, and a scratch file that cannot be written.
#include "tests/e2e/E2EHost.h"

#include "engine/core/FileIO.h"
#include "rules/GamePlayTool.h"
#include "rules/RulesJson.h"
#include "solver/tool/LibraryFiles.h"

#include <filesystem>

namespace {

using Replay = e2e::GameTest;

namespace fs = std::filesystem;

CardData ToCard(const solver::SolverCard& c) {
    return CardData(c.ID, static_cast<cardStatus>(c.status), c.LocationCode, c.index);
}

// The `skip`-th deal of the committed draw-one library that keeps its winning line.
GamePlayLvData LibraryDealWithWinningLine(int skip = 0) {
    std::string error;
    const auto results = solver::ReadPackedResults(
        fs::path(SOLITAIRE_SOURCE_DIR) / "resources/DeskData_DeskCode/results_draw1.jsonl.xz", &error);
    EXPECT_TRUE(error.empty()) << error;
    for (const auto& r : results) {
        if (!r.record.WinMove || r.record.WinMove->_list.empty() || skip-- > 0) continue;
        GamePlayLvData data;
        data.ID = r.Path;
        data.DeskCode.assign(r.record.DeskCode.begin(), r.record.DeskCode.end());
        data.WinRate = r.record.WinRate;
        for (const auto& m : r.record.WinMove->_list) data.WinMove.push_back(MoveData{ToCard(m.from), ToCard(m.to)});
        return data;
    }
    ADD_FAILURE() << "no deal with a winning line in the library";
    return {};
}

TEST_F(Replay, ALibraryDealsWinningLinePlaysBackToTheWinAndPauses) {
    const GamePlayLvData deal = LibraryDealWithWinningLine();
    ASSERT_FALSE(deal.WinMove.empty());
    gs->playerStat.setting.Draw1 = true;
    tool->Replayspeed = 0.05f;

    ASSERT_TRUE(tool->Replay(deal));
    // The deal's desk went through the scratch file beside the saved games, on one line.
    EXPECT_EQ(fs::path(tool->TempFilePath), eng::Folders::Data() / "tmp.data");
    const auto text = eng::FileIO::ReadText(tool->TempFilePath);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, RulesJson::ToText(GamePlayTool::MakeDeskData(deal.DeskCode)));
    EXPECT_TRUE(gm->isAutoComplete);

    // Paused, the table stands still.
    Host().Step(90);
    tool->isPaused = true;
    Host().Step(30);
    const DeskData paused = gm->CurrentDeskData();
    Host().Step(120);
    EXPECT_EQ(gm->CurrentDeskData(), paused);
    EXPECT_TRUE(tool->IsReplaying());
    tool->isPaused = false;

    ASSERT_TRUE(Host().WaitUntil([&] { return !tool->IsReplaying(); }, 60 * 240));
    EXPECT_TRUE(GamePlayTool::CheckisDone(tool->runtimeDeskdata()));
    EXPECT_TRUE(GamePlayTool::CheckisDone(gm->CurrentDeskData()));
    EXPECT_EQ(e2e::HomeCardObjects(*gm), 52u);
    EXPECT_FALSE(gm->isAutoComplete);
}

TEST_F(Replay, ANewReplayStopsTheRunningOne) {
    const GamePlayLvData first = LibraryDealWithWinningLine(0);
    const GamePlayLvData second = LibraryDealWithWinningLine(1);
    ASSERT_NE(first.DeskCode, second.DeskCode);
    gs->playerStat.setting.Draw1 = true;
    tool->Replayspeed = 0.05f;
    e2e::LogCapture log;
    ASSERT_TRUE(tool->Replay(first));
    Host().Step(60);
    ASSERT_TRUE(tool->Replay(second));
    ASSERT_TRUE(Host().WaitUntil([&] { return !tool->IsReplaying(); }, 60 * 240));
    // Only the second line was played to its end: every entry fitted its desk, and the table won.
    EXPECT_EQ(log.Count("does not fit"), 0u);
    EXPECT_TRUE(GamePlayTool::CheckisDone(gm->CurrentDeskData()));
    EXPECT_EQ(tool->ReplayMoveData, second.WinMove);
}

TEST_F(Replay, AReplayWhoseFileCannotBeWrittenReportsItAndDoesNotStart) {
    const GamePlayLvData deal = LibraryDealWithWinningLine();
    // A scratch path below a regular file cannot be created.
    const fs::path blocker = eng::Folders::Data() / "not-a-folder";
    session_test::WriteFile(blocker, "x");
    tool->TempFilePath = (blocker / "tmp.data").string();
    const DeskData before = gm->CurrentDeskData();
    e2e::LogCapture log;

    EXPECT_FALSE(tool->Replay(deal));
    EXPECT_EQ(log.Count("could not be written"), 1u);
    EXPECT_FALSE(tool->IsReplaying());
    EXPECT_FALSE(gm->isAutoComplete);
    Host().Step(30);
    EXPECT_EQ(gm->CurrentDeskData(), before);
}

} // namespace
