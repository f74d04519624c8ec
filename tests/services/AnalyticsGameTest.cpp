// The analytics front in the booted game and on its own: the catalogue's events of three games in
// the order the game asks for them, sessions over a fixed clock, and files that cannot be read.
#include "tests/services/ServicesHost.h"
#include "tests/table/TableHost.h"

#include "services/AnalyticsLog.h"
#include "services/EventsSummary.h"
#include "services/TrackingHelper.h"
#include "services/TrackingLog.h"
#include "table/GameManager.h"
#include "table/GamePlayToolComponent.h"
#include "ui/GameplayUI.h"
#include "ui/UIManager.h"

#include "engine/core/Preferences.h"

#include <gtest/gtest.h>
#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <thread>

using namespace services_test;
namespace fs = std::filesystem;
using session_test::TempDataFolder;
using tabletest::DeskSpec;
using tabletest::MakeDesk;

namespace {

// Ranks count from 0 here, Ace 0 to King 12, so the King of suit 2 is 12 * 4 + 2 = 50. The suit
// runs from 0 to 3.
constexpr int Id(int rank, int suit) { return rank * 4 + suit; }

// Nines home in every suit, the rest face up in runs: a sure win that auto-complete finishes.
DeskData SureWinDesk() {
    // Rank 8 is the Nine, so 36 cards are home. The piles hold 15 more and the stock the last one,
    // which makes 52 with no card face down.
    DeskSpec s;
    s.foundationTops = {8, 8, 8, 8};
    s.piles[0] = {{Id(10, 3), true}};
    s.piles[1] = {{Id(12, 2), true}, {Id(11, 0), true}};
    s.piles[2] = {{Id(12, 3), true}, {Id(11, 1), true}, {Id(10, 2), true}, {Id(9, 1), true}};
    s.piles[3] = {{Id(12, 0), true}, {Id(11, 2), true}, {Id(10, 1), true}, {Id(9, 3), true}};
    s.piles[4] = {{Id(12, 1), true}, {Id(11, 3), true}, {Id(10, 0), true}, {Id(9, 2), true}};
    s.stock = {Id(9, 0)};
    return MakeDesk(s);
}

// Gives events.size() when the name is not found. That value can be passed on as the next start
// and gives itself again, so a chain of searches needs just one check at its end.
std::size_t IndexOf(const std::vector<Event>& events, const std::string& name, std::size_t from = 0) {
    for (std::size_t i = from; i < events.size(); ++i)
        if (events[i].name == name) return i;
    return events.size();
}

const std::vector<std::string> kGameplayKeys = {"gameplay_level_name", "gameplay_duration", "gameplay_level_mode",
                                                "gameplay_undo",       "gameplay_hint",     "gameplay_draw_mode"};
const std::vector<std::string> kSessionKeys = {"session", "session_time", "game_screen", "game_time"};

// Compares names and order exactly: the event's own keys, then the shared tail, then the session
// keys. The head is taken by value because the function extends it before comparing.
void ExpectKeys(const Event& e, std::vector<std::string> head, const std::vector<std::string>& tail = kGameplayKeys) {
    head.insert(head.end(), tail.begin(), tail.end());
    head.insert(head.end(), kSessionKeys.begin(), kSessionKeys.end());
    EXPECT_EQ(e.Keys(), head) << e.name;
}

} // namespace

TEST(AnalyticsGame, ThreeGamesLeaveTheCatalogueEventsInOrder) {
    // Declared before the run, so it is destroyed after it and the game still has its folder while
    // it shuts down.
    TempDataFolder data;
    FixedClock clock(At(2026, 12, 25, 14, 30));
    session_test::SessionRun run(data.Path());
    ASSERT_TRUE(run.Boot());
    eng::TestHost& host = *run.host;
    host.WaitUntilSettled(1200);
    GameStates* gs = run.States();
    GameManager* gm = GameManager::Instance();

    // Game 1, the first deal: a counted move (the stock), then a new deal asked from the HUD,
    // answered yes: it counts as given up.
    ASSERT_TRUE(host.Tap("StockButton"));
    host.WaitUntilSettled(600);
    GameplayUI::Instance()->NewGameButtonClick();
    host.WaitUntilSettled(600);
    // The question may not appear, so its button is tapped just when the dialog is open. The
    // events further down do require that it was shown.
    if (UIManager::Instance()->IsActiveDialog(GameScreen::PopUp)) {
        ASSERT_TRUE(host.Tap("PopUp/UIContent/btnOK"));
    }
    host.WaitUntilSettled(1200);

    // Game 2 is won by the automatic finish.
    gs->currentGameState.ModeStates = gamesModeState::Random;
    gm->LoadLvFormDeskData(SureWinDesk(), false, false);
    host.Step(2);
    host.WaitUntilSettled(600);
    GamePlayToolComponent::Instance()->AutoComplete();
    // Waits for the game to report that it is done instead of stepping a fixed number of frames,
    // because the finish takes many card moves.
    ASSERT_TRUE(host.WaitUntil([&] { return gs->currentGameState.isDone; }, 3000));
    host.WaitUntilSettled(1200);
    // Closes whatever the win has opened, so that the third deal starts with no dialog over the
    // table.
    UIManager::Instance()->HideAllDialog();
    host.WaitUntilSettled(600);

    // Game 3: the next deal.
    gm->RandomDeal(gamesModeState::Random, true, true);
    host.WaitUntilSettled(1200);
    host.Step(90);

    const auto events = ReadEvents(data.Path() / "analytics.jsonl");
    ASSERT_FALSE(events.empty());
    // Each search starts where the last one ended, so these five events are found in order with
    // others allowed between them. A missing one carries events.size() through to start3, and the
    // single assertion below catches it.
    const std::size_t start1 = IndexOf(events, "gameplay_stage_start");
    const std::size_t giveup = IndexOf(events, "gameplay_stage_giveup", start1);
    const std::size_t start2 = IndexOf(events, "gameplay_stage_start", giveup);
    const std::size_t win = IndexOf(events, "gameplay_stage_win", start2);
    const std::size_t start3 = IndexOf(events, "gameplay_stage_start", win);
    ASSERT_LT(start3, events.size()) << "the three games: start, give up, start, win, start";

    // A start event has the theme as an extra key, which the give-up and win events lack. Progress
    // is 0 at the start and 100 at the win.
    ExpectKeys(events[start1], {"gameplay_progression", "gameplay_theme"});
    EXPECT_EQ(events[start1].Param("gameplay_progression"), "0");
    EXPECT_EQ(events[start1].Param("gameplay_level_name"), "deal_random");
    EXPECT_EQ(events[start1].Param("gameplay_draw_mode"), "1");
    EXPECT_EQ(events[start1].Param("game_time"), "15");  // 14:30 rounds up
    ExpectKeys(events[giveup], {"gameplay_progression"});
    ExpectKeys(events[win], {"gameplay_progression"});
    EXPECT_EQ(events[win].Param("gameplay_progression"), "100");
    ExpectKeys(events[start3], {"gameplay_progression", "gameplay_theme"});

    // The session report: once, after sign-in, loading and the analytics start-up, five events in a row.
    const auto names = Names(events);
    // Counts the exact name, so the four longer names that begin with it don't add to the total.
    EXPECT_EQ(std::count(names.begin(), names.end(), "user_journey"), 1);
    const std::size_t journey = IndexOf(events, "user_journey");
    ASSERT_LT(journey, events.size());
    // One a frame: other events may come between them, never out of this order.
    std::vector<std::string> five;
    // Collects by prefix, keeping the order of the file, so a repeated or misplaced report event
    // would show up in the comparison.
    for (const auto& name : names)
        if (name.rfind("user_journey", 0) == 0) five.push_back(name);
    EXPECT_EQ(five, (std::vector<std::string>{"user_journey", "user_journey_ad", "user_journey_ad_rewardedvideo",
                                              "user_journey_ad_interstitial", "user_journey_ad_banner"}));
    EXPECT_EQ(events[journey].Param("session"), "1");
    EXPECT_EQ(events[journey].Keys().front(), "did");
    EXPECT_EQ(events[journey].Keys().back(), "gameplay_own_trophy");
    EXPECT_NE(events[journey].Param("uid"), "") << "sent after the sign-in";

    // The new-deal question came and went as screen flow, with the session parameters.
    const auto popup = std::find_if(events.begin(), events.end(), [](const Event& e) {
        return e.name == "ux_screenflow" && e.Param("screen_action") == "scr_popup_show";
    });
    ASSERT_NE(popup, events.end());
    EXPECT_EQ(popup->Keys(), (std::vector<std::string>{"screen_action", "session", "session_time", "game_screen",
                                                       "game_time"}));

    // The summary counted what happened.
    auto* helper = TrackingLog::Instance()->trackingHelper;
    // One win and one give-up: the third game has only been started and must add to neither.
    EXPECT_EQ(helper->userJourneySum.gameplay_stage_win, 1);
    EXPECT_EQ(helper->userJourneySum.gameplay_stage_giveup, 1);
}

namespace {

// Runs the two analytics components without the game, so the session tests control time, pauses
// and the saved files and no table events get in between.
std::unique_ptr<LiteRun> AnalyticsOnly(const fs::path& data) {
    return std::make_unique<LiteRun>(data, [](eng::GameObject& root) {
        root.AddComponent<TrackingHelper>();
        root.AddComponent<TrackingLog>();
    });
}

long long Count(const std::vector<Event>& events, const std::string& name) {
    return std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.name == name; });
}

} // namespace

TEST(AnalyticsSessions, ThirtyMinutesAwayOrANewDayStartsASession) {
    TempDataFolder data;
    // 22:00 on the last day of the year leaves room for three short absences before the fourth
    // crosses midnight into a new year.
    FixedClock clock(At(2026, 12, 31, 22, 0));
    auto run = AnalyticsOnly(data.Path());
    eng::TestHost& host = *run->host;
    host.Step(150);
    auto* helper = TrackingLog::Instance()->trackingHelper;
    EXPECT_EQ(helper->sessionCount, 1);
    EXPECT_EQ(Count(ReadEvents(data.Path() / "analytics.jsonl"), "user_journey"), 1);

    struct Away {
        int minutes;
        int sessionCount;
        long long journeys;
    };
    // 29 minutes away is the same session; 30 is a new one; past midnight the day's count restarts.
    const Away steps[] = {{29, 1, 1}, {30, 2, 2}, {1, 2, 2}, {120, 1, 3}};
    for (const Away& away : steps) {
        SCOPED_TRACE(away.minutes);
        // The order matters. The pause has to be handled while the clock still shows the old time,
        // and the clock must move before the return, or there would be no absence to measure.
        host.App().SetPaused(true);
        host.Step(2);
        clock.Advance(std::chrono::minutes{away.minutes});
        host.App().SetPaused(false);
        host.Step(30);
        EXPECT_EQ(helper->sessionCount, away.sessionCount);
        EXPECT_EQ(Count(ReadEvents(data.Path() / "analytics.jsonl"), "user_journey"), away.journeys);
        // The banner event is the last of the five in a report and user_journey the first. Equal
        // counts show that each report went out whole and once.
        EXPECT_EQ(Count(ReadEvents(data.Path() / "analytics.jsonl"), "user_journey_ad_banner"), away.journeys);
    }
    auto& prefs = host.App().Service<eng::Preferences>();
    // The saved day is that of the newest session, which began after midnight at 01:00.
    EXPECT_EQ(prefs.GetString("lastSessionDay"), "2027-01-01T01:00:00");
    EXPECT_EQ(prefs.GetInt("sessionCount"), 1);
    // The summary counts sessions over all days, so it holds 3 while the daily count in the
    // preferences is back at 1.
    EXPECT_EQ(helper->userJourneySum.session, 3);
}

TEST(AnalyticsSessions, GarbledSummaryAndForeignDatesAreTreatedAsMissing) {
    TempDataFolder data;
    FixedClock clock(At(2026, 6, 1, 10, 0));
    // The text breaks off after a key, so it cannot be parsed at all.
    session_test::WriteFile(data.Path() / "TrackingUserJourney.data", "{\"version\":1,\"session\":");
    // Both dates are in forms the game does not write itself. If the first were taken for today,
    // the saved count of 7 would go on to 8 instead of restarting at 1.
    session_test::WriteFile(data.Path() / "preferences.json",
                            R"({"lastSessionDay":"6/1/2026 9:00:00 AM","sessionCount":7,"lastSessionPauseTime":"01.06.2026 09:10"})");
    auto run = AnalyticsOnly(data.Path());
    run->host->Step(150);
    auto* log = TrackingLog::Instance();
    ASSERT_TRUE(log->doneInit);
    EXPECT_EQ(log->trackingHelper->sessionCount, 1) << "an unreadable date is no earlier session today";
    bool keptAside = false;
    // Looks for the start of the name, so whatever follows it in the file name does not matter.
    for (const auto& entry : fs::directory_iterator(data.Path()))
        if (entry.path().filename().string().rfind("TrackingUserJourney.data.corrupt", 0) == 0) keptAside = true;
    EXPECT_TRUE(keptAside) << "the garbled file is kept aside";
    // The events still flow, and the summary on disk is readable again.
    EXPECT_EQ(Count(ReadEvents(data.Path() / "analytics.jsonl"), "user_journey"), 1);
    // Text that cannot be parsed gives a discarded value, not an exception, and the object check
    // below turns that into a test failure.
    const auto back = eng::BoundedReader::ParseOrDiscard(session_test::ReadFile(data.Path() / "TrackingUserJourney.data"));
    ASSERT_TRUE(back.is_object());
    EXPECT_EQ(back["version"], UserJourneySum::CurrentVersion);
}

TEST(AnalyticsFile, RotatesAtItsLimitAndPostsToACollectorThatMayBeDown) {
    TempDataFolder data;
    httplib::Server server;
    // The handler runs on the server's threads while the test looks at the same list, so both
    // sides take this lock.
    std::mutex lock;
    std::vector<std::string> bodies;
    server.Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard guard(lock);
        bodies.push_back(req.body);
        res.set_content("ok", "text/plain");
    });
    // The system picks a free port, so the test does not depend on a fixed one. Binding comes
    // before the thread starts because the address below needs the number.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&] { server.listen_after_bind(); });
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/collect";
    {
        eng::Application app;
        // Up to 4096 bytes a file, two older copies, and an address to post to.
        AnalyticsLog log(data.Path() / "a.jsonl", 4096, 2, url);
        // The 200 lines come to more than 16,000 bytes, while three files of 4096 hold at most
        // 12,288. The oldest events must therefore be dropped.
        for (int i = 0; i < 200; ++i) {
            nlohmann::ordered_json line = {{"event", fmt::format("e{}", i)}, {"pad", std::string(60, 'x')}};
            ASSERT_TRUE(log.Append(line));
        }
        // Posting happens while the log and the application are stepped, so the loop drives both
        // until a first batch arrives. It gives up after 400 rounds, and the check on bodies then
        // fails.
        for (int i = 0; i < 400; ++i) {
            log.Update(0.05f);
            app.Step(0.05f);
            std::lock_guard guard(lock);
            if (!bodies.empty()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // The thread stays inside the server's listening call until stop is called, so joining first
    // would wait forever. After the join nothing else writes to bodies, and it is read without the
    // lock.
    server.stop();
    thread.join();
    // The file and two rotated copies, none over the limit, the newest events in the file itself.
    for (const char* name : {"a.jsonl", "a.jsonl.1", "a.jsonl.2"}) {
        ASSERT_TRUE(fs::exists(data.Path() / name)) << name;
        EXPECT_LE(fs::file_size(data.Path() / name), 4096u) << name;
    }
    // Two copies are the limit, so a further rotation must drop the oldest file and not number it
    // 3.
    EXPECT_FALSE(fs::exists(data.Path() / "a.jsonl.3"));
    EXPECT_NE(session_test::ReadFile(data.Path() / "a.jsonl").find("\"e199\""), std::string::npos);
    ASSERT_FALSE(bodies.empty()) << "the collector on 127.0.0.1 got a batch";
    EXPECT_NE(bodies.front().find("\"event\":\"e199\""), std::string::npos) << "the queue keeps the newest events";

    // A collector that is down costs a log line; appending goes on at once.
    eng::Application app;
    AnalyticsLog down(data.Path() / "b.jsonl", 1 << 20, 1, "http://127.0.0.1:1/collect");
    // Measures real time. Each round moves the log's own clock on by a second, giving it many
    // chances to post, and all fifty must still finish within two seconds, so a failed connection
    // may not hold up the caller.
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(down.Append({{"event", "x"}}));
        down.Update(1.0f);
        app.Step(1.0f / 60.0f);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));

    // A line cut by a kill stays a malformed line of its own; the next event starts a fresh one.
    session_test::WriteFile(data.Path() / "c.jsonl", "{\"time\":\"2026-01-01T00:00:00\",\"event\":\"cut");
    {
        AnalyticsLog cut(data.Path() / "c.jsonl", 1 << 20, 1, "");
        // The append has to end the broken line before it writes. Otherwise the new event would be
        // joined to the old text and both would be lost as one malformed line.
        ASSERT_TRUE(cut.Append({{"time", "2026-01-01T00:00:01"}, {"event", "after"}}));
    }
    std::istringstream lines(session_test::ReadFile(data.Path() / "c.jsonl"));
    EventsSummary summary;
    summary.Read(lines);
    // One good event and one malformed line show that the two stayed apart; joined together they
    // would count as no event at all.
    EXPECT_EQ(summary.events, 1);
    EXPECT_EQ(summary.malformed, 1);
}
