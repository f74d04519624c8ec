// Adverts, sign-in and the cloud profile, reminders and the rating prompt, in the booted game or
// in a scene of their own.
#include "tests/services/ServicesHost.h"

#include "services/AdsManager.h"
#include "services/LeaderboardManager.h"
#include "services/LocalNotification.h"
#include "services/LocalPlatformServices.h"
#include "services/LocalPushManager.h"
#include "services/SqliteCloud.h"
#include "services/TrackingHelper.h"
#include "services/TrackingLog.h"
#include "table/GameManager.h"
#include "ui/GameplayUI.h"
#include "ui/HEventSystem.h"
#include "ui/UIManager.h"
#include "ui/screens/HouseAdViews.h"

#include "engine/net/Network.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace services_test;
namespace fs = std::filesystem;
using session_test::TempDataFolder;

namespace {

// The scene's root carries AdsManager and nothing else, so no boot, deal or dialog can ask for an
// advert behind the test's back. The caller holds the run for the whole test, because
// AdsManager::Instance() is the one living in it, and declares the data folder first so that the
// run is destroyed before the folder.
std::unique_ptr<LiteRun> AdsOnly(const fs::path& data) {
    return std::make_unique<LiteRun>(data, [](eng::GameObject& root) { root.AddComponent<AdsManager>(); });
}

// Runs frames of `dt` seconds until `done` (at most `frames`).
bool StepUntil(eng::TestHost& host, const std::function<bool()>& done, int frames = 600, float dt = 1.0f / 60.0f) {
    // The condition is asked before a step and once more after the last one, so a condition that
    // already holds costs no frame and one that turns true in the final step still counts. The
    // defaults allow 600 / 60 = 10 seconds of game time; 200 frames with a dt of 1.0 allow 200
    // seconds.
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        host.App().Step(dt);
    }
    return done();
}

} // namespace

// Follows one pacing rule through games 4 to 7. An advert needs two things: the count must be due
// by the rule, and the minimum time since the last one must be over. A game that is due but too
// early is remembered in isDelay.
TEST(AdsPacing, TheExampleOfOneRuleAndTheMinimumTime) {
    TempDataFolder data;
    auto run = AdsOnly(data.Path());
    eng::TestHost& host = *run->host;
    AdsManager* ads = AdsManager::Instance();
    // Due games are multiples of the interval counted from zero, from startShow on. With 3 and 2
    // that makes 4 and 6 due and leaves 5 out, although 5 is two games after the start.
    ads->adFlowConfig.FromJsonText(R"({"interstitialAdConfigs":[{"startShow":3,"interval":2}]})");
    ads->interstitial_interval = 119;
    // Loading takes frames, so the show waits until an advert is ready. The pointer is tested
    // before IsLoaded because the manager may hold no advert yet.
    ASSERT_TRUE(StepUntil(host, [&] { return ads->isInitialize && ads->interstitial && ads->interstitial->IsLoaded(); }));

    // After the 4th game: the cover, then the advert; closing it removes both and loads the next.
    EXPECT_TRUE(ads->ShowInterstitial(4));
    // ShowInterstitial only starts the sequence: its true means the cover is coming, and the
    // advert itself opens some frames later, within the 120 frames (2 seconds) waited for below.
    host.Step();
    EXPECT_TRUE(ads->IsCoverShown());
    EXPECT_TRUE(ads->isPauseByAd);
    ASSERT_TRUE(StepUntil(host, [&] { return ads->IsInterstitialShowing(); }, 120));
    EXPECT_FALSE(ads->IsCoverShown());
    ASSERT_TRUE(host.Tap("AdsCanvas/InterstitialAd/btnCloseAd"));
    ASSERT_TRUE(StepUntil(host, [&] { return !ads->IsInterstitialShowing(); }, 30));
    EXPECT_FALSE(ads->IsCoverShown());
    ASSERT_TRUE(StepUntil(host, [&] { return ads->interstitial && ads->interstitial->IsLoaded(); }, 300));

    // After the 5th: nothing. After the 6th, within 119 s: nothing, but it is owed.
    EXPECT_FALSE(ads->ShowInterstitial(5));
    // A false result alone does not tell why nothing was shown. isDelay does: it stays false for
    // game 5, which is not due, and becomes true for game 6, which is due but too early.
    EXPECT_FALSE(ads->isDelay);
    EXPECT_FALSE(ads->ShowInterstitial(6));
    EXPECT_TRUE(ads->isDelay);
    // Once the minimum time has passed, the next deal shows one even on an odd count.
    ASSERT_TRUE(StepUntil(host, [&] { return ads->InterAdCountDown <= 0.0f; }, 200, 1.0f));
    // 7 is not a multiple of 2, so the rule alone would refuse it; the debt left by game 6 is what
    // makes this true. Showing the advert settles the debt, or later odd games would get one as
    // well.
    EXPECT_TRUE(ads->ShowInterstitial(7));
    EXPECT_FALSE(ads->isDelay);
}

// The cover hides the game, so it must come down on every ending tried here: an advert that fails
// to open, one that never reports back, and none to show at all.
TEST(AdsPacing, TheCoverNeverOutlivesAFailedOrLostAdvert) {
    TempDataFolder data;
    auto run = AdsOnly(data.Path());
    eng::TestHost& host = *run->host;
    AdsManager* ads = AdsManager::Instance();
    // From 0 with an interval of 1, games 1, 2 and 3 below are all due, so pacing never explains a
    // missing advert here.
    ads->adFlowConfig.FromJsonText(R"({"interstitialAdConfigs":[{"startShow":0,"interval":1}]})");
    ads->interstitial_interval = 0;  // no minimum time: a 0 divides nothing
    ASSERT_TRUE(StepUntil(host, [&] { return ads->interstitial && ads->interstitial->IsLoaded(); }));

    // The advert expires while the cover is up: the failed show takes the cover away.
    ASSERT_TRUE(ads->ShowInterstitial(1));
    // The advert expires after ShowInterstitial has accepted it, so the readiness check is already
    // passed and the failure comes at the moment of opening. One frame later the cover is still
    // up: the expiry by itself does not remove it, the failed show does.
    ads->interstitial->Expire();
    host.Step();
    EXPECT_TRUE(ads->IsCoverShown());
    ASSERT_TRUE(StepUntil(host, [&] { return !ads->IsCoverShown(); }, 120));
    EXPECT_FALSE(ads->IsInterstitialShowing());

    // The ad layer never answers the show: the time-out takes the cover away.
    ASSERT_TRUE(StepUntil(host, [&] { return ads->interstitial && ads->interstitial->IsLoaded(); }, 600));
    // Without the opening callback the manager is never told that the advert has opened. It has to
    // be cleared on the newly loaded advert, before the show is asked for.
    ads->interstitial->listener.opening = nullptr;
    ASSERT_TRUE(ads->ShowInterstitial(2));
    // After 60 frames, one second, the cover must still be up, which shows that the time-out
    // removes it and not the show itself. The wait that follows allows the whole time-out at 60
    // frames a second plus 2 seconds of margin.
    host.Step(60);
    EXPECT_TRUE(ads->IsCoverShown());
    ASSERT_TRUE(StepUntil(host, [&] { return !ads->IsCoverShown(); }, int(AdsManager::CoverTimeoutSeconds * 60) + 120));

    // With no advert at all (fill rate 0) a due show shows nothing and leaves nothing up.
    ads->Service().SetFillRate(0.0);
    // Two seconds let a load that is under way come to its end before the show is requested.
    host.Step(120);
    EXPECT_FALSE(ads->ShowInterstitial(3));
    host.Step(60);
    EXPECT_FALSE(ads->IsCoverShown());
}

// Starts at 1920 x 1080 and turns to 1080 x 1920 later. The banner must claim no room while in
// landscape and must appear after the turn without a restart.
TEST(AdsBanner, ALandscapeStartMakesNoBannerUntilPortrait) {
    TempDataFolder data;
    auto run = std::make_unique<LiteRun>(data.Path(), [](eng::GameObject& root) { root.AddComponent<AdsManager>(); },
                                         1920, 1080);
    eng::TestHost& host = *run->host;
    AdsManager* ads = AdsManager::Instance();
    // -1 is no possible banner size, so a value still below 0 proves that BannerAdsButtonUp was
    // not raised at all; starting from 0 could not be told apart from an event that carried 0.
    float room = -1.0f;
    HEventSystem::Instance()->BannerAdsButtonUp.Subscribe([&](float size) { room = size; });
    // There is no loading screen in this small scene, so the test itself asks for the advert
    // settings and then announces the end of loading.
    ads->GetAdsFlowData();
    HEventSystem::Instance()->DoneLoading.Raise();
    host.Step(120);
    EXPECT_FALSE(ads->isBannerInited);
    EXPECT_FALSE(ads->Views()->IsBannerShown());
    EXPECT_LT(room, 0.0f) << "no banner room is claimed in landscape";

    // The size changes before the event is raised, so that whoever handles the event already finds
    // a portrait screen.
    host.App().GetScreen().SetSize(1080, 1920);
    HEventSystem::Instance()->OnOrientationHaveChanged.Raise();
    ASSERT_TRUE(StepUntil(host, [&] { return ads->Views()->IsBannerShown(); }, 120));
    EXPECT_TRUE(ads->isBannerInited);
    EXPECT_GT(room, 0.0f);
    eng::GameObject* banner = host.Find("AdsCanvas/BannerArea/BannerAd");
    ASSERT_NE(banner, nullptr);
    // The banner must start at y 0 and span the full 1080 of the portrait width, with one unit
    // allowed for rounding.
    const eng::Rect r = banner->Transform()->WorldRect();
    EXPECT_NEAR(r.y, 0.0f, 1.0f);
    EXPECT_NEAR(r.width, 1080.0f, 1.0f);
}

namespace {

// Opens a second connection to the game's database file, so a test can read and write the cloud as
// another device would, without going through the manager. The static keeps the connection alive
// after the return; another call replaces it, and references from the earlier call are then dead.
SqliteCloud& Other(const fs::path& data) {
    static std::unique_ptr<SqliteCloud> other;
    other = std::make_unique<SqliteCloud>(data / "cloud.sqlite");
    return *other;
}

// Returns the stored JSON text as it stands, so comparisons also cover key order. A player without
// a node gives an empty string, which lets callers poll for the first upload; an existing node
// must hold a string under "data".
std::string ProfileOf(SqliteCloud& cloud, const std::string& id) {
    const auto snapshot = cloud.Read("up/" + id);
    if (!snapshot.HasChildren()) return "";
    return snapshot.value["data"].get<std::string>();
}

} // namespace

// Runs in stages on one signed-in player: the first upload, four merges, a push without an id, and
// a reset. A second player's node is written early and must be unchanged after the last two
// stages.
TEST(CloudProfile, UploadedOnSignInMergedDownByTheRulesAndNeverAnotherPlayersNode) {
    TempDataFolder data;
    Reachable network;
    session_test::SessionRun run(data.Path());
    ASSERT_TRUE(run.Boot());
    eng::TestHost& host = *run.host;
    LeaderboardManager* manager = LeaderboardManager::Instance();
    // Being signed in and having an open cloud are separate conditions, and the steps below need
    // both.
    ASSERT_TRUE(host.WaitUntil([&] { return manager->isLogin && manager->Cloud(); }, 600));
    GameStates* gs = run.States();
    const std::string id = manager->userID;
    ASSERT_EQ(id.size(), 16u);

    // A new player: the local values go up unchanged.
    SqliteCloud& other = Other(data.Path());
    ASSERT_TRUE(host.WaitUntil([&] { return !ProfileOf(other, id).empty(); }, 300));
    EXPECT_EQ(ProfileOf(other, id), saveUserProfile(gs->playerStat.Trophy, gs->playerStat.Exp, gs->playerStat.Exp1,
                                                    gs->playerStat.Lv1)
                                        .ToJson());
    // This node is the control. Its 9s differ from the values the manager pushes below, so a write
    // or reset that reached beyond the signed-in player would show.
    ASSERT_TRUE(other.Write({{"up/someoneelse", {{"data", R"({"trophy":9,"exp":9,"exp1":9,"lv1":9})"}}}}, nullptr));

    int merged = 0;
    HEventSystem::Instance()->LoadUserProfileSuccess.Subscribe([&] { ++merged; });
    struct Case {
        const char* what;
        std::string cloud;
        saveUserProfile local;
        saveUserProfile expected;
    };
    // The level decides whose exp1 is kept, while trophy and exp are each the larger of the two.
    // In the first case cloud level 3 beats 2, so exp1 is 50 although the local one is 90. In the
    // third the trophy, exp and level are refused, which leaves the cloud at level 0 and lets the
    // local record win.
    const Case cases[] = {
        {"the cloud's higher level wins", R"({"trophy":5,"exp":1000,"exp1":50,"lv1":3})", {2, 900, 90, 2},
         {5, 1000, 50, 3}},
        {"equal levels: the larger exp1", R"({"trophy":1,"exp":10,"exp1":20,"lv1":3})", {2, 900, 90, 3},
         {2, 900, 90, 3}},
        {"impossible cloud numbers are not taken", R"({"trophy":-7,"exp":99999999999,"exp1":5,"lv1":999999})",
         {2, 900, 90, 3}, {2, 900, 90, 3}},
        {"a cloud value that is not JSON", "}{ not json", {4, 100, 10, 1}, {4, 100, 10, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cloud is changed through the second connection and the local values are set next,
        // both before the load, so that the merge meets exactly the two records of the case.
        ASSERT_TRUE(other.Write({{"up/" + id, {{"data", c.cloud}}}}, nullptr));
        gs->playerStat.Trophy = c.local.trophy;
        gs->playerStat.Exp = c.local.exp;
        gs->playerStat.Exp1 = c.local.exp1;
        gs->playerStat.Lv1 = c.local.lv1;
        // The counter runs on across the cases, so it is compared with its value before this load;
        // a fixed number would accept the event of an earlier case.
        const int before = merged;
        manager->LoadUserProfile();
        ASSERT_TRUE(host.WaitUntil([&] { return merged > before; }, 120));
        // The event reports the merge. A few more frames let the merged record go back up, which
        // the second check below relies on.
        host.Step(3);
        EXPECT_EQ((saveUserProfile{gs->playerStat.Trophy, gs->playerStat.Exp, gs->playerStat.Exp1, gs->playerStat.Lv1}),
                  c.expected);
        EXPECT_EQ(ProfileOf(other, id), c.expected.ToJson()) << "the cloud ends holding the merged record";
    }

    // Without a player id nothing is written: "up/" would be every player's profile.
    manager->userID.clear();
    manager->PushUserProfile(saveUserProfile{}.ToJson());
    host.Step(3);
    manager->userID = id;
    EXPECT_EQ(ProfileOf(other, "someoneelse"), R"({"trophy":9,"exp":9,"exp1":9,"lv1":9})");
    // The store refuses such paths by itself too: one has an empty part where the id belongs, the
    // other a dot in the id.
    EXPECT_FALSE(other.Write({{"up//data", "x"}}, nullptr));
    EXPECT_FALSE(other.Write({{"up/a.b", "x"}}, nullptr));

    // The developer reset clears this player alone.
    manager->DeleteUserProfileFirebase();
    host.Step(3);
    EXPECT_EQ(ProfileOf(other, id), saveUserProfile{}.ToJson());
    EXPECT_EQ(gs->playerStat.Lv1, 0);
    EXPECT_EQ(ProfileOf(other, "someoneelse"), R"({"trophy":9,"exp":9,"exp1":9,"lv1":9})");
}

TEST(CloudProfile, ASignInThatThrowsIsOverAndABrokenDatabaseIsReplaced) {
    TempDataFolder data;
    Reachable network;
    // The 4096 bytes are not a database. They and the override are put in place before the boot,
    // because the boot itself signs in.
    session_test::WriteFile(data.Path() / "cloud.sqlite", std::string(4096, 'z'));
    LeaderboardManager::AuthenticateOverride = [](auto) { throw std::runtime_error("no platform"); };
    session_test::SessionRun run(data.Path());
    ASSERT_TRUE(run.Boot());
    eng::TestHost& host = *run.host;
    LeaderboardManager* manager = LeaderboardManager::Instance();
    // doneLogin marks the end of an attempt whatever its result, so it is the one to wait for
    // here: isLogin stays false when the sign-in throws.
    ASSERT_TRUE(host.WaitUntil([&] { return manager->doneLogin; }, 600));
    EXPECT_FALSE(manager->isLogin);
    EXPECT_FALSE(manager->mAuthenticating) << "a sign-in that threw is not pending for the rest of the run";
    EXPECT_EQ(manager->userName, "Guest");

    // The next attempt is a real one (not "please wait"), and it signs in.
    LeaderboardManager::AuthenticateOverride = nullptr;
    bool succeeded = false;
    manager->Activate(nullptr, [&] { succeeded = true; });
    ASSERT_TRUE(host.WaitUntil([&] { return succeeded; }, 60));
    EXPECT_FALSE(UIManager::Instance()->IsActiveDialog(GameScreen::PopUp));
    manager->LoadUserProfile();
    host.Step(10);
    bool keptAside = false;
    // A name that starts with the given text is enough, since whatever follows it is up to the
    // store. The bad file must still exist under the new name rather than be deleted.
    for (const auto& entry : fs::directory_iterator(data.Path()))
        if (entry.path().filename().string().rfind("cloud.sqlite.corrupt", 0) == 0) keptAside = true;
    EXPECT_TRUE(keptAside);
    ASSERT_NE(manager->Cloud(), nullptr);
    EXPECT_TRUE(manager->Cloud()->IsOpen());
    // An upload that can be read back proves that the replacement database works and is not merely
    // open.
    EXPECT_TRUE(host.WaitUntil([&] { return !ProfileOf(*manager->Cloud(), manager->userID).empty(); }, 120));

    // No network: the leaderboard explains and signs nobody in.
    eng::Network::SetReachabilityOverride(eng::NetworkReachability::NotReachable);
    manager->ShowLeaderboard();
    host.WaitUntilSettled(300);
    EXPECT_TRUE(UIManager::Instance()->IsActiveDialog(GameScreen::PopUp));
    EXPECT_FALSE(UIManager::Instance()->IsActiveDialog(GameScreen::Leaderboard));
}

// Two runs share one data folder, so the schedule left on disk by the first is what the second one
// finds. The clock is fixed and moved by hand between them.
TEST(Reminders, ScheduledWhenLeavingCancelledOnReturnAndAMissedOneShownOnceAtTheNextStart) {
    TempDataFolder data;
    // Turns desktop notifications off, so the test reads the schedule from its file and does not
    // depend on the machine's desktop.
    session_test::WriteFile(data.Path() / "services.json", R"({"notifications": {"desktop": false}})");
    // A date in December makes the first of the next month fall in the next year, which the
    // monthly reminder must get right.
    FixedClock clock(At(2026, 12, 15, 9, 0));
    GameStates::SettingsOverride = [](Setting& s) { s.Noticification = true; };
    {
        // The inner block ends the first run completely before a second one is started on the same
        // folder.
        session_test::SessionRun run(data.Path(), false, true);
        ASSERT_TRUE(run.Boot());
        run.host->Step(90);
        ASSERT_TRUE(LocalPushManager::Instance()->Inited);
        // Pausing the application stands for leaving the game. Three timed reminders and the
        // monthly one are then on disk, the monthly one last with id 3.
        run.host->App().SetPaused(true);
        run.host->Step(2);
        auto scheduled = LocalNotification::Load();
        ASSERT_EQ(scheduled.size(), 4u);
        EXPECT_EQ(scheduled.back().id, 3);
        EXPECT_EQ(ServiceClock::Format(scheduled.back().fire), "2027-01-01T00:00:00");
        EXPECT_EQ(scheduled.front().channel, "merolk_solitaire_channel");
        run.host->App().SetPaused(false);
        run.host->Step(2);
        EXPECT_TRUE(LocalNotification::Load().empty()) << "a return cancels them all";
        // Leaves once more, because the return has just emptied the schedule and the second run
        // needs one to find.
        run.host->App().SetPaused(true);
        run.host->Step(2);
        EXPECT_EQ(LocalNotification::Load().size(), 4u);
    }
    GameStates::SettingsOverride = nullptr;
    // Two days later: the one-day reminder came due while the game was closed.
    clock.Advance(std::chrono::hours{48});
    session_test::SessionRun run(data.Path(), false, true);
    ASSERT_TRUE(run.Boot());
    run.host->Step(90);
    LocalPushManager* push = LocalPushManager::Instance();
    EXPECT_FALSE(push->PendingReminder().has_value()) << "shown once the continued game is still";
    GameplayUI* hud = GameplayUI::Instance();
    ASSERT_NE(hud->AnnouncementText[0], nullptr);
    EXPECT_EQ(hud->AnnouncementText[0]->GetText(), "Your cards are waiting. Come back for a quick game!");
    // The monthly reminder is still ahead on 17 December, yet it is gone too: a game that is
    // running keeps no schedule.
    EXPECT_TRUE(LocalNotification::Load().empty());
    EXPECT_FALSE(UIManager::Instance()->IsAnyDialogShowed()) << "no second interruption of that deal";
}

TEST(Reminders, AnUnreadableScheduleIsSetAsideAndTheGamePlaysOn) {
    TempDataFolder data;
    // The text breaks off in the middle, so it cannot be parsed as a whole, and the part before
    // the break has an id of the wrong type and a bare number among the entries.
    session_test::WriteFile(data.Path() / "notifications.json", "{\"scheduled\": [{\"id\": \"x\"}, 1, {");
    session_test::SessionRun run(data.Path());
    ASSERT_TRUE(run.Boot());
    run.host->Step(90);
    EXPECT_TRUE(LocalPushManager::Instance()->Inited);
    EXPECT_FALSE(LocalPushManager::Instance()->PendingReminder().has_value());
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(data.Path()))
        if (entry.path().filename().string().rfind("notifications.json.corrupt", 0) == 0) keptAside = true;
    EXPECT_TRUE(keptAside);
}

TEST(RatingPrompt, ComesAtItsGamesAndTakesThePlaceOfTheInterstitial) {
    TempDataFolder data;
    Reachable network;
    session_test::SessionRun run(data.Path(), false, true);
    ASSERT_TRUE(run.Boot());
    eng::TestHost& host = *run.host;
    host.WaitUntilSettled(1200);
    GameStates* gs = run.States();
    AdsManager* ads = AdsManager::Instance();
    std::vector<std::string> opened;
    // Records the addresses and opens no browser. The function refers to the local list, so it
    // must be replaced again before the test ends.
    LocalPlatformServices::OpenUrl = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    // Game 2 is the first prompt (start 2, interval 5); an interstitial would be due too.
    gs->playerStat.GamePlayed = 1;
    // The deal raises the count from 1 to 2, and the prompt is decided on the new count.
    GameManager::Instance()->RandomDeal(gamesModeState::Random, true, true);
    ASSERT_TRUE(host.WaitUntil([] { return UIManager::Instance()->IsActiveDialog(GameScreen::Rating); }, 600));
    EXPECT_EQ(gs->playerStat.GamePlayed, 2);
    host.WaitUntilSettled(300);
    EXPECT_FALSE(ads->IsCoverShown());
    EXPECT_FALSE(ads->IsInterstitialShowing());
    // The prompt holds the game with the same flag as an advert, although neither cover nor advert
    // is up.
    EXPECT_TRUE(ads->isPauseByAd);
    ASSERT_TRUE(host.Tap("Rating/UIContent/btnRate"));
    host.WaitUntilSettled(300);
    EXPECT_FALSE(UIManager::Instance()->IsActiveDialog(GameScreen::Rating));
    // No store page is configured here: nothing is opened.
    EXPECT_TRUE(opened.empty());
    LocalPlatformServices::OpenUrl = [](const std::string& url) { return eng::Platform::OpenUrl(url); };
    const auto events = ReadEvents(data.Path() / "analytics.jsonl");
    const auto rating = std::find_if(events.begin(), events.end(), [](const Event& e) { return e.name == "show_rating"; });
    ASSERT_NE(rating, events.end());
    // The event carries the count after the deal, as text, because parameters are compared as
    // strings.
    EXPECT_EQ(rating->Param("game_played"), "2");
}
