// The developer panel in the real game: opened by its corner button or F12 only when the game
// runs with --developer; its experience field, fixed desk, win-show index, opacity switches and
// cloud reset act on the running game. Without --developer nothing reaches it. Pictures of the
// panel (both orientations) go to SOLITAIRE_E2E_SHOTS=<folder> when it is set.
#include "tests/e2e/E2EHost.h"

#include "presentation/CinematicTool.h"
#include "progression/ConfigManager.h"
#include "progression/Experience.h"
#include "services/LeaderboardManager.h"
#include "table/Card.h"
#include "ui/GameplayUI.h"
#include "ui/HEventSystem.h"
#include "ui/screens/DeveloperOpener.h"
#include "ui/screens/DeveloperUI.h"
#include "util/Existing.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class DeveloperPanel : public ::testing::Test {
protected:
    void Boot(bool developer, bool render = false) {
        DeveloperOpener::Enabled = developer;
        run = std::make_unique<session_test::SessionRun>(data.Path(), render);
        ASSERT_TRUE(run->Boot());
        Host().WaitUntilSettled(1200);
        gs = run->States();
        ui = UIManager::Instance();
    }
    void TearDown() override {
        run.reset();
        DeveloperOpener::Enabled = false;
    }
    eng::TestHost& Host() { return *run->host; }
    bool PanelShown() { return ui->IsActiveDialog(GameScreen::Developer); }
    void Tap(const char* path) {
        ASSERT_TRUE(Host().Tap(path)) << path;
        Host().Step(2);
    }
    // Types into a field as the keyboard would: a tap focuses it, the old text is erased first.
    void Type(const char* field, const std::string& text) {
        Tap(field);
        auto* input = Host().Find(field)->GetComponent<eng::InputField>();
        ASSERT_TRUE(input->IsFocused());
        while (!input->GetText().empty()) input->Backspace();
        input->Type(text);
        input->Unfocus();
    }
    std::string Info() {
        auto* text = Host().Find("txtInfo")->GetComponent<eng::Text>();
        return text ? text->GetText() : std::string();
    }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("SOLITAIRE_E2E_SHOTS")) Host().SaveScreenshot(fs::path(dir) / (name + ".png"));
    }

    session_test::TempDataFolder data;
    std::unique_ptr<session_test::SessionRun> run;
    GameStates* gs = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(DeveloperPanel, OpensOnlyWithTheDeveloperFlagAndActsOnTheRunningGame) {
    Boot(true);
    ASSERT_NE(Host().Find("DeveloperButton"), nullptr);
    Tap("DeveloperButton");
    Host().WaitUntilSettled(120);
    ASSERT_TRUE(PanelShown());
    EXPECT_NE(Info().find(gs->currentGameState.currentDeskPath), std::string::npos) << Info();
    EXPECT_NE(Info().find("draw one 60, draw three 60"), std::string::npos) << Info();

    // Experience typed in the field, then a field that holds no number: 100.
    const auto& levels = ConfigManager::Instance()->UserLevelConfigAsset;
    for (const std::string typed : {"250", "lots"}) {
        PlayerStat expected = gs->playerStat;
        Experience::AddExpCheat(expected, levels, typed == "250" ? 250 : 100);
        Type("inputExp", typed);
        Tap("btnAddExp");
        EXPECT_EQ(gs->playerStat.Exp, expected.Exp) << typed;
        EXPECT_EQ(gs->playerStat.Exp1, expected.Exp1) << typed;
        EXPECT_EQ(gs->GetLevelInfo(), Experience::GetLevelInfo(expected, levels)) << typed;
    }
    EXPECT_NE(Info().find("\"lots\" is not a number: 100"), std::string::npos) << Info();

    // The fixed desk: one king from the win, score 100, five minutes, 200 moves.
    Tap("btnFixedDesk");
    Host().WaitUntilSettled(300);
    EXPECT_EQ(GameManager::Instance()->CurrentDeskData(), DeveloperUI::FixedDesk());
    EXPECT_EQ(gs->currentGameState.Score, 100);
    EXPECT_EQ(gs->currentGameState.Step, 200);
    EXPECT_FLOAT_EQ(gs->currentGameState.PlayTime, 300.0f);
    EXPECT_TRUE(gs->currentGameState.isPlaying);

    // The win show's index: the field overrides the choice until it is emptied.
    CinematicTool* tool = Existing<CinematicTool>();
    ASSERT_NE(tool, nullptr);
    Type("test", "1");
    Tap("btnSetCinematic");
    EXPECT_EQ(tool->test, std::optional<int>(1));

    // The HUD fades out and back; the panel's caption follows.
    GameplayUI* hud = Existing<GameplayUI>();
    Tap("btnOpacityHud");
    EXPECT_FLOAT_EQ(eng::CanvasGroup::EffectiveAlpha(hud->PortraitCanvas), 0.0f);
    Tap("btnOpacityHud");
    EXPECT_FLOAT_EQ(eng::CanvasGroup::EffectiveAlpha(hud->PortraitCanvas), 1.0f);

    // F12 closes it; the last king goes home and the show asked for plays.
    Host().PressKey(DeveloperOpener::kKey);
    Host().WaitUntilSettled(120);
    ASSERT_FALSE(PanelShown());
    Card* king = GameManager::Instance()->cardsList[51];
    ASSERT_TRUE(Host().Tap(king->GetGameObject()->Path()));
    ASSERT_TRUE(Host().WaitUntil([tool] { return tool->RunningIndex() >= 0; }, 120)) << "no show started";
    EXPECT_EQ(tool->RunningIndex(), 1);
    EXPECT_EQ(gs->playerStat.Draw1.GamesWon + gs->playerStat.Draw3.GamesWon, 1);
}

TEST_F(DeveloperPanel, TheCloudResetAsksForASecondTap) {
    Boot(true);
    LeaderboardManager* leaderboard = Existing<LeaderboardManager>();
    ASSERT_NE(leaderboard, nullptr);
    ASSERT_TRUE(Host().WaitUntil([leaderboard] { return leaderboard->isLogin; }, 600)) << "the local player never signed in";
    gs->AddExpCheat(300);
    ASSERT_GT(gs->playerStat.Exp, 0);
    Tap("DeveloperButton");
    Host().WaitUntilSettled(120);
    Tap("btnResetCloud");
    EXPECT_GT(gs->playerStat.Exp, 0) << "one tap resets nothing";
    Tap("btnResetCloud");
    EXPECT_EQ(gs->playerStat.Exp, 0);
    EXPECT_EQ(gs->GetLevelInfo()[0], 1);
}

TEST_F(DeveloperPanel, WithoutTheFlagNothingReachesIt) {
    Boot(false);
    EXPECT_EQ(Host().Find("DeveloperButton"), nullptr);
    EXPECT_EQ(ui->GetDialog(GameScreen::Developer), nullptr);
    ui->ShowDialog(GameScreen::Developer);
    Host().PressKey(DeveloperOpener::kKey);
    Host().WaitUntilSettled(120);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(ui->IsAnyDialogShowed());
    EXPECT_EQ(Host().Find("txtInfo"), nullptr);
}

TEST_F(DeveloperPanel, IsDrawnInBothOrientations) {
    Boot(true, /*render=*/true);
    Tap("DeveloperButton");
    Host().WaitUntilSettled(120);
    Shot("developer-portrait");
    gs->playerStat.setting.OrientationPick = Setting::OrientationLandscape;
    HEventSystem::Instance()->OnOrientationChanges.Raise();
    Host().WaitUntilSettled(600);
    ASSERT_TRUE(PanelShown());
    // Every control stays on the screen in landscape.
    const eng::Rect screen = Host().Find("UIRoot")->Transform()->WorldRect();
    for (const char* name : {"txtTitle", "txtInfo", "btnFixedDesk", "btnResetCloud"}) {
        const eng::Rect r = Host().Find(name)->Transform()->WorldRect();
        EXPECT_GE(r.y, screen.y) << name;
        EXPECT_LE(r.y + r.height, screen.y + screen.height) << name;
    }
    Shot("developer-landscape");
}

TEST(DeveloperFields, NumbersTypedInTheFields) {
    struct Case {
        const char* text;
        int exp;
        std::optional<int> index;
    };
    const Case cases[] = {{"250", 250, 250},   {" 40 ", 40, 40},        {"-5", -5, -5},
                          {"", 100, {}},       {"abc", 100, {}},        {"12x", 100, {}},
                          {"3.5", 100, {}},    {"99999999999", 100, {}}, {"6", 6, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(DeveloperUI::ExpFromText(c.text), c.exp) << '"' << c.text << '"';
        EXPECT_EQ(DeveloperUI::IndexFromText(c.text), c.index) << '"' << c.text << '"';
    }
}

} // namespace

namespace {

// The suit-curve sampler writes its file to the data folder; the reader lays it over the lists.
TEST_F(DeveloperPanel, TheSuitCurveSamplerWritesAFileThatReadsBack) {
    Boot(true);
    CinematicTool* tool = Existing<CinematicTool>();
    ASSERT_NE(tool, nullptr);
    const fs::path file = data.Path() / "basicCinematicPosDataPath.data";
    Tap("DeveloperButton");
    Host().WaitUntilSettled(120);
    // Nothing to read yet: the lists stay as they are.
    const BasicCinematicPosData loaded = tool->basicCinematicPosData;
    Tap("btnGetlistdata");
    EXPECT_EQ(tool->basicCinematicPosData.ToJson(), loaded.ToJson());

    e2e::LogCapture log;
    Tap("btnGenList");
    const std::string written = "basicCinematicPosData path: " + file.string();
    ASSERT_TRUE(Host().WaitUntil([&] { return log.Count(written) > 0; }, 4 * 600)) << "the sampler never finished";
    EXPECT_GT(log.Count("DONE"), 0u);
    ASSERT_TRUE(fs::exists(file));
    const BasicCinematicPosData sampled = tool->basicCinematicPosData;
    for (const auto* list : {&sampled.clubsCinematicPos, &sampled.heartCinematicPos, &sampled.spadeCinematicPos,
                             &sampled.diamondCinematicPos})
        EXPECT_GT(list->size(), 100u);

    tool->basicCinematicPosData = loaded;
    Tap("btnGetlistdata");
    EXPECT_EQ(tool->basicCinematicPosData.ToJson(), sampled.ToJson());
}

} // namespace
