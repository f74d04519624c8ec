// The dialogs in the real game: the quit box on the back key, the message box's buttons, screens
// still to come, and how the message box looks in both orientations and both languages.
#include "tests/session/SessionHost.h"

#include "session/GameStates.h"
#include "ui/GUIDialogBase.h"
#include "ui/HEventSystem.h"
#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/UIMessageBox.h"
#include "ui/Xlabel.h"
#include "ui/screens/ScreenWidgets.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/testing/TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DialogGame : public ::testing::Test {
protected:
    void SetUp() override { Start(false); }
    void Start(bool render) {
        run = std::make_unique<session_test::SessionRun>(data.Path(), render);
        ASSERT_TRUE(run->Boot());
        host().WaitUntilSettled(1200);
        ui = UIManager::Instance();
        states = run->States();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(states, nullptr);
    }
    void TearDown() override { run.reset(); }
    eng::TestHost& host() { return *run->host; }
    UIMessageBox* Box() { return ui->uiMessageBoxScript.Get(); }
    std::string Shown(const eng::Ref<Xlabel>& label) { return label ? label->Text() : std::string(); }

    session_test::TempDataFolder data;
    std::unique_ptr<session_test::SessionRun> run;
    UIManager* ui = nullptr;
    GameStates* states = nullptr;
};

TEST_F(DialogGame, BackKeyAsksToQuitInThePlayersLanguageAndStayKeepsTheGame) {
    // After the boot every dialog is loaded and none is seen.
    ASSERT_NE(Box(), nullptr);
    EXPECT_FALSE(ui->IsAnyDialogShowed());
    EXPECT_EQ(host().Find("UIRoot/PopUpDialog/PopUp"), nullptr);
    EXPECT_FALSE(ui->IsInputBlocked());

    host().PressBack();
    host().WaitUntilSettled();
    ASSERT_TRUE(ui->IsActiveDialog(GameScreen::PopUp));
    EXPECT_EQ(Shown(Box()->txtTitle), "Quit game");
    EXPECT_EQ(Shown(Box()->btnOkText), "Stay");
    EXPECT_EQ(Shown(Box()->btnCloseText), "Quit");
    EXPECT_TRUE(states->Pause);

    // A second back closes the box, and the clock runs again once it has gone.
    host().PressBack();
    host().WaitUntilSettled();
    EXPECT_FALSE(ui->IsAnyDialogShowed());
    EXPECT_FALSE(states->Pause);
    EXPECT_EQ(host().Find("UIRoot/PopUpDialog/PopUp"), nullptr);

    host().PressBack();
    host().WaitUntilSettled();
    ASSERT_TRUE(host().Tap("PopUp/UIContent/btnOK"));
    host().WaitUntilSettled();
    EXPECT_FALSE(ui->IsAnyDialogShowed());
    EXPECT_FALSE(host().App().IsQuitRequested());
    // The table takes taps again.
    EXPECT_TRUE(host().Tap("StockButton"));
}

TEST_F(DialogGame, GameClockStandsStillWhileTheQuitBoxIsUp) {
    ASSERT_TRUE(host().Tap("StockButton")); // a counted move starts the clock
    host().WaitUntilSettled();
    host().Step(60);
    const float running = states->currentGameState.PlayTime;
    ASSERT_GT(running, 0.5f);
    host().PressBack();
    host().WaitUntilSettled();
    const float opened = states->currentGameState.PlayTime;
    host().Step(120);
    EXPECT_FLOAT_EQ(states->currentGameState.PlayTime, opened);
    host().PressBack();
    host().WaitUntilSettled();
    host().Step(60);
    EXPECT_GT(states->currentGameState.PlayTime, opened + 0.5f);
}

TEST_F(DialogGame, QuitSavesBothFilesAndEndsTheGame) {
    const fs::path profile = data.Path() / "player.data";
    const fs::path game = data.Path() / "currentGameState.data";
    std::error_code ec;
    fs::remove(profile, ec);
    fs::remove(game, ec);
    host().PressBack();
    host().WaitUntilSettled();
    ASSERT_TRUE(host().Tap("PopUp/UIContent/btnClose"));
    EXPECT_TRUE(host().App().IsQuitRequested());
    EXPECT_TRUE(fs::exists(profile));
    EXPECT_TRUE(fs::exists(game));
}

TEST_F(DialogGame, TheThemesButtonOpensTheThemesDialogAndBackClosesIt) {
    ASSERT_TRUE(host().Tap("ThemesButton"));
    host().WaitUntilSettled(300);
    EXPECT_TRUE(ui->IsActiveDialog(GameScreen::Themes));
    // Opening it marks the current theme as seen.
    const auto& seen = states->playerStat.ThemesSeen;
    EXPECT_NE(std::find(seen.begin(), seen.end(), states->playerStat.setting.ThemesPick), seen.end());
    host().PressBack();
    host().WaitUntilSettled(300);
    EXPECT_FALSE(ui->IsAnyDialogShowed());
    EXPECT_FALSE(ui->IsInputBlocked());
}

// Saves the quit box as a picture for people to look at (SOLITAIRE_E2E_SHOTS=<folder>), and checks
// it dims the table around a panel in every orientation and language.
TEST(DialogLooks, QuitBoxInBothOrientationsAndLanguages) {
    session_test::TempDataFolder data;
    session_test::SessionRun run(data.Path(), true);
    ASSERT_TRUE(run.Boot());
    eng::TestHost& host = *run.host;
    host.WaitUntilSettled(1200);
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    const char* shots = std::getenv("SOLITAIRE_E2E_SHOTS");

    struct Look {
        const char* name;
        std::int32_t orientation;
        int width, height, language;
        const char* title;
    };
    const Look looks[] = {
        {"portrait-en", Setting::OrientationPortrait, 1080, 1920, 0, "Quit game"},
        {"portrait-vn", Setting::OrientationPortrait, 1080, 1920, 1, "Thoát trò chơi"},
        {"landscape-en", Setting::OrientationLandscape, 1920, 1080, 0, "Quit game"},
        {"landscape-vn", Setting::OrientationLandscape, 1920, 1080, 1, "Thoát trò chơi"},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        // The player's choice turns the screen, as the settings screen does.
        run.States()->playerStat.setting.OrientationPick = look.orientation;
        HEventSystem::Instance()->OnOrientationChanges.Raise();
        LocalizationManager::Instance()->LoadLocalizedText(look.language);
        host.WaitUntilSettled(600);
        ASSERT_EQ(host.App().GetScreen().Width(), look.width);
        host.WaitUntilSettled(600);
        auto before = host.Screenshot();
        host.PressBack();
        host.WaitUntilSettled();
        ASSERT_TRUE(ui->IsActiveDialog(GameScreen::PopUp));
        EXPECT_EQ(ui->uiMessageBoxScript->txtTitle->Text(), look.title);
        auto after = host.Screenshot();
        ASSERT_TRUE(before && after);
        // The box changes most of the screen (the dim) but not all of it into one flat colour.
        const auto diff = eng::TestHost::Compare(*before, *after);
        EXPECT_TRUE(diff.sameSize);
        EXPECT_GT(diff.differingFraction, 0.5);
        // The panel lies inside the screen.
        eng::GameObject* panel = host.Find("PopUp/UIContent");
        ASSERT_NE(panel, nullptr);
        const eng::Rect r = panel->Transform()->WorldRect();
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.x + r.width, static_cast<float>(look.width));
        EXPECT_LE(r.y + r.height, static_cast<float>(look.height));
        if (shots) host.SaveScreenshot(fs::path(shots) / (std::string("quitbox-") + look.name + ".png"));
        host.PressBack();
        host.WaitUntilSettled();
        EXPECT_FALSE(ui->IsAnyDialogShowed());
    }

    // The common frame of the screens to come, in the last look (landscape, Vietnamese).
    eng::Templates::Register("Dialogs/Profiles", [](eng::GameObject& root) {
        BuildDialogFrame(root, GameScreen::Profiles, {900.0f, 1000.0f}, "Close");
    });
    ui->ShowDialog(GameScreen::Profiles);
    host.WaitUntilSettled();
    ASSERT_TRUE(ui->IsActiveDialog(GameScreen::Profiles));
    eng::GameObject* frame = host.Find("Profiles/UIContent");
    ASSERT_NE(frame, nullptr);
    EXPECT_LE(frame->Transform()->WorldRect().height, 1080.0f);
    if (shots) host.SaveScreenshot(fs::path(shots) / "frame-landscape-vn.png");
    ASSERT_TRUE(host.Tap("Profiles/UIContent/btnCloseX"));
    host.WaitUntilSettled();
    EXPECT_FALSE(ui->IsAnyDialogShowed());
}

} // namespace
