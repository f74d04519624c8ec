// Our service screens as a player sees them: the banner, the interstitial, the leaderboard and the
// rating prompt, in both languages and both orientations. SOLITAIRE_E2E_SHOTS=<folder> keeps the
// pictures.
#include "tests/services/ServicesHost.h"

#include "services/AdsManager.h"
#include "services/LeaderboardManager.h"
#include "services/SqliteCloud.h"
#include "ui/HEventSystem.h"
#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/Xlabel.h"
#include "ui/screens/HouseAdViews.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace services_test;
namespace fs = std::filesystem;

namespace {

// The rect of `path` lies inside the screen.
void ExpectOnScreen(eng::TestHost& host, const char* path) {
    // A fatal ASSERT in a void helper only leaves the helper, so after a missing path the calling
    // test goes on with its next step.
    eng::GameObject* go = host.Find(path);
    ASSERT_NE(go, nullptr) << path;
    const eng::Rect r = go->Transform()->WorldRect();
    const auto& screen = host.App().GetScreen();
    // Half a unit of slack absorbs rounding of the layout: on a screen 1080 wide, a right edge at
    // 1080.5 passes and one at 1081 fails.
    EXPECT_GE(r.x, -0.5f) << path;
    EXPECT_GE(r.y, -0.5f) << path;
    EXPECT_LE(r.x + r.width, float(screen.Width()) + 0.5f) << path;
    EXPECT_LE(r.y + r.height, float(screen.Height()) + 0.5f) << path;
}

} // namespace

// One session runs through all four looks, so the name, the ads state and the posted scores carry
// over from look to look. A failed ASSERT in this body ends the remaining looks too.
TEST(ServiceScreens, BannerInterstitialLeaderboardAndRatingInBothLanguagesAndOrientations) {
    session_test::TempDataFolder data;
    // Declared before the run so that boot already sees a network, and destroyed after it because
    // locals go in reverse order.
    Reachable network;
    session_test::SessionRun run(data.Path(), true);
    ASSERT_TRUE(run.Boot());
    eng::TestHost& host = *run.host;
    host.WaitUntilSettled(1200);
    UIManager* ui = UIManager::Instance();
    AdsManager* ads = AdsManager::Instance();
    LeaderboardManager* board = LeaderboardManager::Instance();
    // The cloud pointer is used right below, so login and a non-null Cloud() are both required
    // first.
    ASSERT_TRUE(host.WaitUntil([&] { return board->isLogin && board->Cloud(); }, 600));
    // Other players who posted to this database, and the local player's figures.
    SqliteCloud* cloud = board->Cloud();
    const std::pair<const char*, long long> others[] = {{"Linh", 4120}, {"Marco", 3870}, {"Aiko", 2990}, {"Sam", 1210}};
    for (const auto& [name, score] : others) {
        cloud->PostScore(LeaderboardManager::BestScoreBoard, std::string("id-") + name, name, score);
        // The move counts are derived from the scores: 4120 % 37 is 13, so Linh gets 103. Level is
        // the score divided by 400 in whole numbers, which gives 10, 9, 7 and 3.
        cloud->PostScore(LeaderboardManager::FewestMoveBoard, std::string("id-") + name, name, 90 + score % 37);
        cloud->PostScore(LeaderboardManager::LeaderboardId, std::string("id-") + name, name, score / 400);
    }
    // These figures place the player among the others: 3100 falls between 3870 and 2990, level 6
    // between 7 and 3, and 97 moves is below all four counts.
    run.States()->playerStat.Draw1.HighScore = 3100;
    run.States()->playerStat.Draw1.FewestMove = 97;
    run.States()->playerStat.Lv1 = 6;
    // Null when the variable is not set; save() then does nothing and the checks still run.
    const char* shots = std::getenv("SOLITAIRE_E2E_SHOTS");

    struct Look {
        const char* name;
        std::int32_t orientation;
        // The width is what the screen must report after the turn; the test never sets it itself.
        int width, language;
        const char* rateLabel;
    };
    const Look looks[] = {
        {"portrait-en", Setting::OrientationPortrait, 1080, 0, "Rate now"},
        {"portrait-vn", Setting::OrientationPortrait, 1080, 1, "Đánh giá ngay"},
        {"landscape-en", Setting::OrientationLandscape, 1920, 0, "Rate now"},
        {"landscape-vn", Setting::OrientationLandscape, 1920, 1, "Đánh giá ngay"},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        // The pick is stored before the event is raised, so a listener that reads the setting
        // finds the new orientation.
        run.States()->playerStat.setting.OrientationPick = look.orientation;
        HEventSystem::Instance()->OnOrientationChanges.Raise();
        LocalizationManager::Instance()->LoadLocalizedText(look.language);
        host.WaitUntilSettled(600);
        host.Step(30);
        // Stops here if the screen did not turn, since the layout checks below would otherwise
        // measure the wrong orientation.
        ASSERT_EQ(host.App().GetScreen().Width(), look.width);
        auto save = [&](const char* what) {
            if (shots) host.SaveScreenshot(fs::path(shots) / (std::string(what) + "-" + look.name + ".png"));
        };

        // The banner in portrait, none in landscape.
        const bool portrait = look.orientation == Setting::OrientationPortrait;
        // Waits for either state: after the portrait looks, the first landscape look has to see
        // the banner go away.
        ASSERT_TRUE(host.WaitUntil([&] { return ads->Views()->IsBannerShown() == portrait; }, 120));
        if (portrait) {
            ExpectOnScreen(host, "AdsCanvas/BannerArea/BannerAd");
            save("banner");
        }

        // The interstitial.
        ASSERT_TRUE(host.WaitUntil([&] { return ads->interstitial && ads->interstitial->IsLoaded(); }, 900));
        // The countdown and the flow rules are set again in each look, before the call that must
        // return true.
        ads->InterAdCountDown = 0.0f;
        ads->adFlowConfig.FromJsonText(R"({"interstitialAdConfigs":[{"startShow":0,"interval":-1}]})");
        ASSERT_TRUE(ads->ShowInterstitial(1));
        // A true result from ShowInterstitial is not taken as proof that the ad is up; its showing
        // state is awaited separately.
        ASSERT_TRUE(host.WaitUntil([&] { return ads->IsInterstitialShowing(); }, 120));
        host.Step(2);
        ExpectOnScreen(host, "AdsCanvas/InterstitialAd/Card");
        ExpectOnScreen(host, "AdsCanvas/InterstitialAd/btnCloseAd");
        save("interstitial");
        ASSERT_TRUE(host.Tap("AdsCanvas/InterstitialAd/btnCloseAd"));
        ASSERT_TRUE(host.WaitUntil([&] { return !ads->IsInterstitialShowing(); }, 60));

        // The leaderboard, the player's own row marked; the name is asked for until given once.
        board->ShowLeaderboard();
        host.WaitUntilSettled(600);
        ASSERT_TRUE(ui->IsActiveDialog(GameScreen::Leaderboard));
        ExpectOnScreen(host, "Leaderboard/UIContent");
        // Read once, before a name can be typed, so the row check and the typing branch below
        // agree.
        const bool named = LeaderboardManager::HasPlayerName();
        EXPECT_EQ(host.Find("Leaderboard/UIContent/NameRow") != nullptr, !named);
        if (!named) ExpectOnScreen(host, "Leaderboard/UIContent/NameRow");
        save("leaderboard");
        // Runs in the first Vietnamese look that still has no name, which also puts a non-ASCII
        // name through the input field. Later looks then expect no NameRow.
        if (look.language == 1 && !named) {
            ASSERT_TRUE(host.Tap("Leaderboard/UIContent/NameRow"));
            auto* field = eng::InputField::Focused();
            ASSERT_NE(field, nullptr);
            field->Type("Hằng");
            // The name is checked only after focus leaves the field, with two steps for the row to
            // disappear.
            field->Unfocus();
            host.Step(2);
            EXPECT_EQ(board->userName, "Hằng");
            EXPECT_EQ(host.Find("Leaderboard/UIContent/NameRow"), nullptr) << "asked once";
            // A second name must be ignored once one has been given.
            board->SetPlayerName("Someone else");
            EXPECT_EQ(board->userName, "Hằng");
            host.Step(30);
            save("leaderboard-named");
        }
        ASSERT_TRUE(host.Tap("Leaderboard/UIContent/Tabs/Tab2"));
        host.WaitUntilSettled(300);
        host.Step(30);
        save("leaderboard-level");
        // Closed here because the look ends by checking that no dialog is left open.
        ui->HideDialog(GameScreen::Leaderboard);
        host.WaitUntilSettled(300);

        // The rating prompt.
        ui->ShowDialog(GameScreen::Rating);
        host.WaitUntilSettled(300);
        ExpectOnScreen(host, "Rating/UIContent");
        eng::GameObject* rate = host.Find("Rating/UIContent/btnRate/Text");
        ASSERT_NE(rate, nullptr);
        // The label must match the look's language exactly, which shows that the switch reached
        // this dialog.
        EXPECT_EQ(rate->GetComponent<eng::Text>()->GetText(), look.rateLabel);
        save("rating");
        ASSERT_TRUE(host.Tap("Rating/UIContent/btnLater"));
        host.WaitUntilSettled(300);
        EXPECT_FALSE(ui->IsAnyDialogShowed());
    }
}
