// The tool scene headless: a result loaded onto the real table and replayed to the win, with the
// speed slider and the pause; the batch's rules (one at a time, no replay meanwhile, numbering
// on from the files there); layouts that are refused; the layout in both orientations.
#include "engine/core/Folders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "rules/GamePlayTool.h"
#include "session/GameStates.h"
#include "solver/SolveLogic.h"
#include "solver/scene/SolveTool.h"
#include "solver/scene/SolveToolInputManager.h"
#include "solver/scene/SolveToolScene.h"
#include "solver/tool/LibraryFiles.h"
#include "solver/tool/ResultFiles.h"
#include "table/GameManager.h"
#include "table/GamePlayToolComponent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;
using Merolk::Solitaire::Tool::SolveTool;
using Merolk::Solitaire::Tool::SolveToolInputManager;

// The trailing slash matters: callers append a bare object name to this prefix. Stop and
// WinableDeskText are addressed by their full paths because they sit under ToolPanel itself,
// outside Controls.
constexpr const char* kControls = "SolveToolCanvas/ToolPanel/Controls/";

// Owns a temporary folder tree and a headless host for one case. The scene is started by Boot
// rather than SetUp because the cases need different screen shapes, so a test has to call Boot
// before it touches host or tool.
class ToolScene : public ::testing::Test {
protected:
    // The data, documents and resource folders and the output root are set before the host exists
    // and the scene loads, so nothing the scene does at start-up can reach the user's real
    // folders. On return the table is ready and the opening animations have had time to settle.
    void Boot(int width, int height) {
        std::random_device rd;
        // Two random numbers in the name keep test processes that run at the same time out of one
        // another's folders.
        m_dir = fs::temp_directory_path() / ("tool_scene_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(m_dir);
        eng::Folders::SetData(m_dir / "data");
        eng::Folders::SetDocuments(m_dir / "docs");
        eng::Folders::SetResources(fs::path(SOLITAIRE_SOURCE_DIR) / "resources");
        SolveTool::OutputRoot = m_dir / "out";
        Merolk::Solitaire::Tool::RegisterSolveToolScene();
        eng::TestHost::Options options;
        options.width = width;
        options.height = height;
        host = std::make_unique<eng::TestHost>(options);
        ASSERT_TRUE(host->App().Scenes().LoadScene(SolveTool::kSceneName));
        tool = host->App().Scenes().FindObjectOfType<SolveTool>();
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(host->WaitUntil([&] { return tool->IsTableReady(); }, 1200));
        host->WaitUntilSettled(600);
    }
    void TearDown() override {
        // The host goes first, while the folder settings still point into the temporary tree. Only
        // then are the global settings put back and the tree deleted; tool is dangling from this
        // line on.
        host.reset();
        SolveTool::OutputRoot.clear();
        eng::Folders::Reset();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // A result record file of the committed draw-one library, named as the generator names it.
    fs::path LibraryResult(int skip) {
        std::string error;
        const auto results = solver::ReadPackedResults(fs::path(SOLITAIRE_SOURCE_DIR) / "resources/DeskData_DeskCode/results_draw1.jsonl.xz", &error);
        EXPECT_TRUE(error.empty()) << error;
        for (const auto& r : results) {
            // The order of the three conditions is what makes skip count usable records only:
            // skip-- is reached just for a record that has a win of at most 140 moves. With skip 1
            // the first such record gives 1 > 0 and is passed over, and the second gives 0 > 0 and
            // is used.
            if (!r.record.WinMove || r.record.WinMove->_list.size() > 140 || skip-- > 0) continue;
            const fs::path file = m_dir / (fs::path(r.Path).filename().string() + ".json");
            EXPECT_TRUE(solver::WriteWhole(file, solver::ToJsonLine(r.record), false));
            return file;
        }
        // The empty path returned here cannot be loaded, and the case is already marked as failed
        // by this line.
        ADD_FAILURE() << "no short winning line in the library";
        return {};
    }

    void SetField(const std::string& name, const std::string& text) {
        eng::GameObject* go = host->Find(kControls + name);
        ASSERT_NE(go, nullptr) << name;
        go->GetComponent<eng::InputField>()->SetText(text);
    }

    // Taps the slider near its left end: the fastest replay.
    void TapSliderAt(float fraction) {
        // The fraction runs from 0 at the left edge to 1 at the right edge, at half the slider's
        // height. On a slider 500 wide, 0.6 taps 300 to the right of its left edge.
        eng::GameObject* slider = host->Find(std::string(kControls) + "ReplaySlider");
        ASSERT_NE(slider, nullptr);
        const eng::Rect r = slider->Transform()->WorldRect();
        ASSERT_TRUE(host->TapAt({r.x + r.width * fraction, r.y + r.height * 0.5f}));
    }

    // Counts the .json files below the folder of one draw mode, subfolders included. A folder that
    // was not created yet counts as 0; each comparison adds 1 or 0 to the sum.
    std::size_t DealFiles(int draw) const {
        std::size_t n = 0;
        std::error_code ec;
        const fs::path folder = m_dir / "out" / "DeskData" / std::to_string(draw);
        if (!fs::exists(folder)) return 0;
        for (const auto& e : fs::recursive_directory_iterator(folder, ec)) n += e.path().extension() == ".json";
        return n;
    }

    fs::path m_dir;
    std::unique_ptr<eng::TestHost> host;
    // Belongs to the loaded scene, so it is valid only from Boot until the scene is reloaded or
    // the host is reset.
    SolveTool* tool = nullptr;
};

TEST_F(ToolScene, ALoadedResultReplaysToTheWinWithTheSpeedSliderAndPause) {
    Boot(1080, 1920);
    const fs::path file = LibraryResult(0);
    SetField("PathField", file.string());
    ASSERT_TRUE(host->Tap(std::string(kControls) + "ReadResult"));
    ASSERT_TRUE(tool->LoadedData.has_value()) << tool->Status();
    GameManager* gm = GameManager::Instance();
    // The table must hold exactly the deal built from the loaded code, otherwise the recorded
    // moves would be replayed on the wrong cards.
    EXPECT_EQ(gm->CurrentDeskData(), GamePlayTool::MakeDeskData(tool->LoadedData->DeskCode));

    // The first tap moves the slider away from its end, so that the second one has a change to
    // prove. The value is a delay: further left is smaller and faster, with 0.02 at the edge, and
    // the player component must receive the same number as the tool.
    TapSliderAt(0.6f);
    const float slow = tool->Replayspeed;
    TapSliderAt(0.0f);
    EXPECT_GT(slow, 0.4f);
    EXPECT_NEAR(tool->Replayspeed, 0.02f, 1e-4);
    EXPECT_FLOAT_EQ(GamePlayToolComponent::Instance()->Replayspeed, tool->Replayspeed);

    ASSERT_TRUE(host->Tap(std::string(kControls) + "Replay"));
    GamePlayToolComponent* player = GamePlayToolComponent::Instance();
    ASSERT_TRUE(player->IsReplaying());
    host->Step(40);
    ASSERT_TRUE(host->Tap(std::string(kControls) + "PauseReplay"));
    // A move already under way when pause is tapped may still land. These 20 steps let it finish
    // before the snapshot; the 90 steps after it must then change nothing.
    host->Step(20);
    const DeskData paused = gm->CurrentDeskData();
    host->Step(90);
    EXPECT_EQ(gm->CurrentDeskData(), paused) << "the table moved while paused";
    EXPECT_TRUE(player->IsReplaying());
    ASSERT_TRUE(host->Tap(std::string(kControls) + "PauseReplay"));
    // The limit is 60 * 120 = 7200 steps, far more than a replay of at most 140 moves needs at the
    // fastest speed.
    ASSERT_TRUE(host->WaitUntil([&] { return !player->IsReplaying(); }, 60 * 120));
    EXPECT_TRUE(GamePlayTool::CheckisDone(gm->CurrentDeskData()));
}

TEST_F(ToolScene, OneBatchAtATimeNoReplayMeanwhileAndNumbersGoOn) {
    Boot(1080, 1920);
    ASSERT_TRUE(tool->ReadResult(LibraryResult(1)));
    // Ten playouts: win rates are multiples of ten, so bucket 0 can never fill; the batch still ends.
    SetField("MaxTestRun", "10");
    SetField("MaxStep", "300");
    SetField("DesireDeskInputField", "1");
    // With Draw3 off the deals are draw-one deals, which is why the files are counted in folder 1
    // below.
    host->Find(std::string(kControls) + "Draw3")->GetComponent<eng::Toggle>()->SetIsOn(false);
    ASSERT_TRUE(tool->GenerateLV());
    EXPECT_FALSE(tool->GenerateLV()) << "a second batch while one runs";
    EXPECT_FALSE(tool->Replay()) << "a replay while a batch runs";
    ASSERT_TRUE(tool->WaitForBatchEnd(60)) << tool->Status();
    // The end of the batch is taken over by the scene in a frame of its own, so one step is run
    // between waiting for the end and reading the flag and the counts.
    host->Step(1);
    ASSERT_FALSE(tool->IsBatchRunning());
    // One deal is asked for and bucket 0 stays out of reach, so the batch ends with nine files.
    EXPECT_EQ(DealFiles(1), 9u) << tool->Status();
    EXPECT_EQ(tool->deskCount, 9);
    EXPECT_GT(tool->SolveProcess(), 9);

    // A second batch numbers on after the files there instead of overwriting them.
    ASSERT_TRUE(tool->GenerateLV());
    ASSERT_TRUE(tool->WaitForBatchEnd(60)) << tool->Status();
    host->Step(1);
    ASSERT_FALSE(tool->IsBatchRunning());
    EXPECT_EQ(DealFiles(1), 18u);
    // Nine files of the first batch and nine of the second: the next free number is 18, which also
    // shows that numbering starts at 0.
    EXPECT_EQ(Merolk::Solitaire::Tool::NextDeskNumber(m_dir / "out", 1), 18);
    EXPECT_EQ(tool->deskCount, 18);
    host->Step(2);
    EXPECT_EQ(host->Find("SolveToolCanvas/ToolPanel/WinableDeskText")->GetComponent<eng::Text>()->GetText(), "Winable desk : 18");

    // Contradictory filters are refused before anything starts.
    SetField("MinWinrateInputField", "80");
    SetField("MaxWinrateInputField", "20");
    EXPECT_FALSE(tool->GenerateLV());
    EXPECT_FALSE(tool->IsBatchRunning());
}

TEST_F(ToolScene, AutoGenBlocksTheControlsButNotItsStopButton) {
    Boot(1080, 1920);
    ASSERT_TRUE(tool->AutoGen());
    // AutoGen writes its own run count into the input field, replacing whatever stood there.
    EXPECT_EQ(host->Find(std::string(kControls) + "MaxTestRun")->GetComponent<eng::InputField>()->GetText(), "200");
    host->Step(1);
    EXPECT_FALSE(host->Find(std::string(kControls) + "GenerateLV")->GetComponent<eng::Button>()->IsInteractable());
    ASSERT_TRUE(host->Tap("SolveToolCanvas/ToolPanel/Stop"));
    ASSERT_TRUE(tool->WaitForBatchEnd(60)) << tool->Status();
    host->Step(1);
    EXPECT_FALSE(tool->IsBatchRunning());
    EXPECT_TRUE(host->Find(std::string(kControls) + "GenerateLV")->GetComponent<eng::Button>()->IsInteractable());
    EXPECT_NE(tool->Status().find("stopped"), std::string::npos) << tool->Status();
    // What it kept is whole: every deal file parses.
    std::error_code ec;
    // The stop may come before the first deal was kept. The folder is then missing and there is
    // nothing to parse.
    if (fs::exists(m_dir / "out" / "DeskData")) {
        for (const auto& e : fs::recursive_directory_iterator(m_dir / "out" / "DeskData", ec)) {
            if (!e.is_regular_file()) continue;
            std::string why;
            auto text = solver::ReadInputFile(e.path(), solver::kMaxInputFile, &why);
            ASSERT_TRUE(text) << why;
            EXPECT_TRUE(solver::SavedDeskDataFromText(*text, &why)) << e.path() << ": " << why;
        }
    }
}

TEST_F(ToolScene, LayoutsAreSavedWholeAndShortOrMissingOnesRefused) {
    Boot(1080, 1920);
    auto* input = host->App().Scenes().FindObjectOfType<SolveToolInputManager>();
    // Only the first and the last of the 52 cells are filled, so a layout that is shifted or cut
    // short on its way through the file would show up in the comparison.
    std::vector<std::string> cells(52);
    cells[0] = "A;R;1";
    cells[51] = "12;B;1";
    ASSERT_TRUE(input->SetInputData(cells));
    ASSERT_TRUE(tool->ExportInputData());
    // The export leaves the path it wrote in PathField, and the import below reads the file from
    // there.
    const fs::path saved = tool->PathField->GetText();
    EXPECT_EQ(saved.parent_path(), m_dir / "out" / "InputData");

    // The cells are emptied first; without this the comparison after the import would pass even if
    // the import did nothing.
    std::vector<std::string> other(52, "");
    input->SetInputData(other);
    ASSERT_TRUE(tool->ImportInputData(saved));
    EXPECT_EQ(input->GetInputData(), cells);

    // Fewer than 52 values, a cancelled picker (no path), a folder, a file that is not a layout:
    // each refused, the cells untouched.
    const fs::path shortFile = m_dir / "short.data";
    // All 51 values are well formed, so the count is the only ground for refusing this file.
    solver::WriteWhole(shortFile, nlohmann::json{{"vs", std::vector<std::string>(51, "1;R;1")}}.dump(), false);
    const fs::path notLayout = m_dir / "junk.data";
    solver::WriteWhole(notLayout, "[[[[", false);
    for (const fs::path& bad : {shortFile, fs::path(), m_dir, notLayout}) {
        EXPECT_FALSE(tool->ImportInputData(bad)) << bad;
        EXPECT_EQ(input->GetInputData(), cells) << bad;
    }

    // ReloadScene builds the scene from scratch: empty cells again.
    ASSERT_TRUE(host->Tap(std::string(kControls) + "ReloadScene"));
    host->Step(3);
    // The reload replaced the scene's objects, so the manager has to be looked up again; input and
    // tool must not be used after this point.
    auto* fresh = host->App().Scenes().FindObjectOfType<SolveToolInputManager>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetInputData(), std::vector<std::string>(52));
}

TEST_F(ToolScene, LandscapePutsTheControlsBesideTheTable) {
    Boot(1920, 1080);
    EXPECT_FALSE(tool->IsPortraitLayout());
    // On a screen 1920 wide the panel begins at the middle, 960. The checks allow one unit of
    // rounding at either edge.
    const eng::Rect panel = host->Find("SolveToolCanvas/ToolPanel")->Transform()->WorldRect();
    EXPECT_NEAR(panel.x, 960.0f, 1.0f);
    const eng::Rect controls = host->Find("SolveToolCanvas/ToolPanel/Controls")->Transform()->WorldRect();
    EXPECT_GE(controls.x, 959.0f);
    EXPECT_LE(controls.x + controls.width, 1921.0f);
    // Every card of the table lies left of the controls.
    for (eng::GameObject* base : GameManager::Instance()->PilesLayout) EXPECT_LT(base->Transform()->WorldRect().x, 960.0f);
}

} // namespace
