// Pictures of the HUD over a game in progress, in both orientations and both languages, written
// to "hud-screens" in the test's working folder for looking at. The checks are about layout:
// every button inside the screen and none covering another.
#include "tests/session/SessionHost.h"

#include "engine/scene/GameObject.h"
#include "presentation/OrientationManager.h"
#include "rules/GameRules.h"
#include "table/GameManager.h"
#include "ui/GameplayUI.h"
#include "ui/HEventSystem.h"
#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Scene object names, looked up with Find, so renaming one of these objects fails the test at the
// null check. The automatic finish button is shown for the picture but is not in this list, so its
// place is not checked.
const char* const kButtons[] = {"HintButton",     "UndoButton",  "NewGameButton", "MenuButton",
                                "GameModeButton", "ThemesButton", "DailyButton"};

// The first value is true for portrait, the second is the language of the texts.
class HudScreens : public ::testing::TestWithParam<std::tuple<bool, Language>> {};

TEST_P(HudScreens, ButtonsStayOnScreenApartFromEachOther) {
    const auto [portrait, language] = GetParam();
    session_test::TempDataFolder data;
    session_test::SessionRun run(data.Path(), true);
    ASSERT_TRUE(run.Boot());
    eng::TestHost& host = *run.host;
    GameStates* gs = run.States();
    host.Step(5);
    ASSERT_TRUE(host.WaitUntil([] { return !UIManager::Instance()->IsInputBlocked(); }, 1200));
    host.WaitUntilSettled(1200);
    // The size the buttons are checked against. Only landscape passes its size to the host;
    // portrait relies on the host starting at 1080 x 1920.
    const int w = portrait ? 1080 : 2048, h = portrait ? 1920 : 1536;
    if (!portrait) {
        session_test::TurnToLandscape(host, *gs, w, h);
        ASSERT_FALSE(OrientationManager::Instance()->IsPortrait);
    }
    // The language has to be in place before the announcement below is formatted, since that text
    // is fetched once from the loaded table.
    gs->playerStat.setting.LanguagePick = language;
    LocalizationManager::Instance()->LoadLocalizedText(static_cast<int>(language));
    GameplayUI* ui = GameplayUI::Instance();
    ui->UpdateScore("1250");
    // 754 seconds is 12 minutes 34 seconds, so four different digits show in the picture.
    ui->CaculateTime(754);
    ui->SetActiveAutoCompleteBt(true);
    ui->ShowAnnouncement(LocalizationManager::FormatText(
        LocalizationManager::Instance()->GetLocalizedValue("Gameplay_Hint_Text"), {"2", "3"}));
    host.Step(5);
    host.WaitUntilSettled(600);

    // Each button is compared with those already measured, so the seven names give 21 pairs, each
    // tested once.
    std::vector<eng::Rect> rects;
    for (const char* name : kButtons) {
        eng::GameObject* button = host.Find(name);
        ASSERT_NE(button, nullptr) << name;
        const eng::Rect r = button->Transform()->WorldRect();
        EXPECT_GE(r.x, 0.0f) << name;
        EXPECT_GE(r.y, 0.0f) << name;
        EXPECT_LE(r.x + r.width, float(w) + 0.5f) << name;
        EXPECT_LE(r.y + r.height, float(h) + 0.5f) << name;
        for (const eng::Rect& other : rects) EXPECT_FALSE(r.Overlaps(other)) << name;
        rects.push_back(r);
    }

    const std::filesystem::path dir = std::filesystem::current_path() / "hud-screens";
    std::filesystem::create_directories(dir);
    // Orientation and language code make four distinct names, such as landscape_vn.png, so no
    // parameter set overwrites another's picture.
    const std::string file = std::string(portrait ? "portrait" : "landscape") + "_" +
                             (language == Language::English ? "en" : "vn") + ".png";
    EXPECT_TRUE(host.SaveScreenshot(dir / file));
}

INSTANTIATE_TEST_SUITE_P(Layouts, HudScreens,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(Language::English, Language::Vietnamese)));

} // namespace
