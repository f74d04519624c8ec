// The services' rules as plain functions: settings, dates, pacing, prompts, the profile merge,
// the notification plan, the cipher, the banner's room.
#include "services/AdFlowConfig.h"
#include "services/AdsManager.h"
#include "services/BannerSafeArea.h"
#include "services/EventsSummary.h"
#include "services/LocalPushManager.h"
#include "services/RatingManager.h"
#include "services/ServiceClock.h"
#include "services/ServicesSettings.h"
#include "services/StoreConfig.h"
#include "services/TrackingHelper.h"
#include "services/UserJourneySum.h"
#include "services/saveUserProfile.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace std::chrono;

namespace {

// Builds the moment from the written numbers with no time zone conversion, so results do not
// depend on where the tests run. Hours, minutes and seconds are added to the day's midnight, so an
// hour of 24 would run into the next day.
ServiceClock::LocalTime At(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
    return ServiceClock::LocalTime{sys_days{year{y} / month{m} / day{d}}} + hours{h} + minutes{min} + seconds{s};
}

} // namespace

// Parse has to return usable settings for whatever text it gets. An empty object gives the
// defaults, a full one replaces them, and unusable text or values fall back to them key by key.
TEST(ServicesSettingsTest, EveryKeyWithItsDefaultAndBadValuesKeepTheDefault) {
    const ServicesSettings defaults = ServicesSettings::Parse("{}", "test");
    EXPECT_EQ(defaults.analyticsFile, "analytics.jsonl");
    EXPECT_EQ(defaults.analyticsMaxBytes, 1024 * 1024);
    EXPECT_EQ(defaults.analyticsKeep, 3);
    EXPECT_EQ(defaults.collectorUrl, "");
    EXPECT_EQ(defaults.houseAdFillRate, 1.0);
    EXPECT_EQ(defaults.cloudFile, "cloud.sqlite");
    EXPECT_TRUE(defaults.interruptions);
    EXPECT_TRUE(defaults.desktopNotifications);
    EXPECT_EQ(defaults.storeConfigPassPhrase, "");

    // Where a default is checked above, the value here differs from it, so a key that was not read
    // would show up as its default.
    const ServicesSettings s = ServicesSettings::Parse(R"({
        "remote_config": {"file": "r.json"}, "asset_server": "http://127.0.0.1:9/bundles",
        "analytics": {"file": "a.jsonl", "max_bytes": 8192, "keep": 1, "collector": "http://127.0.0.1:9/c"},
        "store_page": "https://example.org/store", "more_games_page": "https://example.org/more",
        "store_config": {"file": "store.txt", "pass_phrase": "p"}, "house_ads": {"fill_rate": 0.25},
        "cloud": {"file": "c.db"}, "interruptions": false, "notifications": {"desktop": false}})",
                                                       "test");
    EXPECT_EQ(s.remoteConfigFile, "r.json");
    EXPECT_EQ(s.analyticsFile, "a.jsonl");
    EXPECT_EQ(s.analyticsMaxBytes, 8192);
    EXPECT_EQ(s.analyticsKeep, 1);
    EXPECT_EQ(s.collectorUrl, "http://127.0.0.1:9/c");
    EXPECT_EQ(s.storePage, "https://example.org/store");
    EXPECT_EQ(s.moreGamesPage, "https://example.org/more");
    EXPECT_EQ(s.storeConfigFile, "store.txt");
    EXPECT_EQ(s.storeConfigPassPhrase, "p");
    EXPECT_EQ(s.houseAdFillRate, 0.25);
    EXPECT_EQ(s.cloudFile, "c.db");
    EXPECT_FALSE(s.interruptions);
    EXPECT_FALSE(s.desktopNotifications);

    struct Case {
        const char* text;
        const char* what;
    };
    // Ranges count as well as types: 900 is too many files to keep, and a fill rate of 3 is above
    // the whole. Addresses with a file: or javascript: scheme are refused like a wrong type. The
    // last text needs the x delimiter, because its own )" would end a plain raw string.
    const Case bad[] = {
        {"not json", "not JSON"},
        {"[1,2]", "not an object"},
        {R"({"analytics": {"max_bytes": -5, "keep": 900, "collector": "file:///etc/passwd"}})", "out of range"},
        {R"({"analytics": 7, "house_ads": {"fill_rate": 3}})", "wrong shapes"},
        {R"x({"store_page": "javascript:alert(1)", "more_games_page": 12, "interruptions": "no"})x", "wrong types"},
    };
    // The same fields are checked after each text, including those it does not name, so one bad
    // key cannot disturb its neighbours.
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        const ServicesSettings b = ServicesSettings::Parse(c.text, "test");
        EXPECT_EQ(b.analyticsMaxBytes, defaults.analyticsMaxBytes);
        EXPECT_EQ(b.analyticsKeep, defaults.analyticsKeep);
        EXPECT_EQ(b.collectorUrl, "");
        EXPECT_EQ(b.houseAdFillRate, 1.0);
        EXPECT_EQ(b.storePage, "");
        EXPECT_EQ(b.moreGamesPage, "");
        EXPECT_TRUE(b.interruptions);
    }
    // One character over the size limit is enough to get the defaults.
    EXPECT_EQ(ServicesSettings::Parse(std::string(ServicesSettings::MaxFileSize + 1, ' '), "big").analyticsFile,
              "analytics.jsonl");
}

TEST(ServiceClockTest, OneInvariantDateFormAndNothingElse) {
    const auto t = At(2026, 12, 31, 23, 59, 58);
    EXPECT_EQ(ServiceClock::Format(t), "2026-12-31T23:59:58");
    // Writing and reading must be exact inverses to the second, because stored times are read back
    // by a later run.
    EXPECT_EQ(ServiceClock::Parse(ServiceClock::Format(t)), t);
    // Near misses are refused and not repaired: 30 February does not become 2 March, hour 24 does
    // not become the next midnight, and a space in place of the T is an error. Regional forms, an
    // empty text and the word null give no value either.
    for (const char* other : {"12/31/2026 11:59:58 PM", "31.12.2026 23:59:58", "2026-13-01T00:00:00",
                              "2026-02-30T00:00:00", "2026-12-31 23:59:58", "", "null", "2026-12-31T24:00:00"})
        EXPECT_FALSE(ServiceClock::Parse(other).has_value()) << other;
    // The time of day is dropped and the day becomes 1, so 31 January at 18:00 gives 1 February at
    // midnight and never passes through a 31 February. December carries into the next year.
    EXPECT_EQ(ServiceClock::FirstOfNextMonth(At(2027, 1, 31, 18)), At(2027, 2, 1));
    EXPECT_EQ(ServiceClock::FirstOfNextMonth(At(2026, 12, 15, 9)), At(2027, 1, 1));
}

TEST(TrackingHelperTest, GameTimeRoundsToTheNearestHour) {
    // Half an hour rounds up, so 14:30 gives 15 and 14:29 gives 14. 23:45 wraps to 00, since there
    // is no hour 24, and single digits are padded to two.
    const std::tuple<int, int, const char*> cases[] = {{14, 30, "15"}, {14, 29, "14"}, {23, 45, "00"}, {0, 0, "00"},
                                                       {9, 5, "09"}};
    for (const auto& [h, m, expected] : cases) EXPECT_EQ(TrackingHelper::GameTime(h, m), expected) << h << ":" << m;
}

TEST(AdFlowConfigTest, PacingRulesOfTheExamples) {
    AdFlowConfig two;
    // The rule with the highest start already reached is the one that counts. Up to 9 that means
    // multiples of 5, from 10 on multiples of 2, so 15 is not due although it is a multiple of 5.
    // Game 0 is not due either, even though 0 divides evenly by 5.
    ASSERT_TRUE(two.FromJsonText(R"({"interstitialAdConfigs":[{"startShow":0,"interval":5},{"startShow":10,"interval":2}]})"));
    for (int g : {5, 10, 12}) EXPECT_TRUE(two.IsInterstitialDue(g)) << g;
    for (int g : {0, 4, 11, 13, 15}) EXPECT_FALSE(two.IsInterstitialDue(g)) << g;

    // The special intervals: 0 never shows an advert and has to be caught before it is used as a
    // divisor, a negative one shows an advert after every game from the start on, and a
    // configuration without rules shows none.
    AdFlowConfig zero, minus, none;
    ASSERT_TRUE(zero.FromJsonText(R"({"interstitialAdConfigs":[{"startShow":0,"interval":0}]})"));
    ASSERT_TRUE(minus.FromJsonText(R"({"interstitialAdConfigs":[{"startShow":3,"interval":-1}]})"));
    for (int g = 0; g < 12; ++g) {
        EXPECT_FALSE(zero.IsInterstitialDue(g)) << g;
        EXPECT_EQ(minus.IsInterstitialDue(g), g >= 3) << g;
        EXPECT_FALSE(none.IsInterstitialDue(g)) << g;
    }

    // Bad remote values keep what was there.
    AdFlowConfig kept;
    ASSERT_TRUE(kept.FromJsonText(R"({"startShowBanner":4,"interstitialAdConfigs":[{"startShow":1,"interval":2}]})"));
    // The result tells whether the text could be read at all. Broken JSON gives false; a readable
    // object whose fields have the wrong shape gives true, and those fields are skipped one by one
    // while the earlier values stay.
    EXPECT_FALSE(kept.FromJsonText("{broken"));
    EXPECT_TRUE(kept.FromJsonText(R"({"startShowBanner":"x","interstitialAdConfigs":{"a":1}})"));
    EXPECT_EQ(kept.startShowBanner, 4);
    ASSERT_EQ(kept.interstitialAdConfigs.size(), 1u);
    EXPECT_EQ(kept.interstitialAdConfigs[0].interval, 2);
}

// Prompts are counted from the start value, unlike the interstitials, whose due games are
// multiples counted from zero.
TEST(RatingRuleTest, PromptGames) {
    struct Case {
        std::int64_t start, interval;
        std::vector<std::int64_t> due, notDue;
    };
    // A game is due when its distance from the start is a multiple of the interval: 7 - 2 = 5 and
    // 12 - 2 = 10 are. The start is no lower bound, so with 5 and 3 game 2 is due as well, at a
    // distance of -3. An interval of 0 leaves the start alone.
    const Case cases[] = {
        {2, 5, {2, 7, 12, -3}, {0, 1, 3, 6, 8}},
        {5, 3, {2, 5, 8, 11}, {3, 4, 6, 7}},
        {3, 0, {3}, {0, 1, 2, 4, 5, 6, 100}},
        // Below 0 is no schedule: once, at the start, never after every deal.
        {3, -1, {3}, {0, 1, 2, 4, 5, 6}},
        {0, -7, {0}, {1, 7, 14}},
    };
    for (const Case& c : cases) {
        // The start, interval and game are printed on a failure, because one row covers many
        // games.
        for (auto g : c.due) EXPECT_TRUE(RatingManager::IsDue(g, c.start, c.interval)) << c.start << "/" << c.interval << " g=" << g;
        for (auto g : c.notDue)
            EXPECT_FALSE(RatingManager::IsDue(g, c.start, c.interval)) << c.start << "/" << c.interval << " g=" << g;
    }
}

TEST(ProfileMergeTest, RulesOnATableOfCases) {
    struct Case {
        const char* what;
        saveUserProfile cloud, local, merged;
    };
    // The higher level brings its own exp1 along even when that is the smaller one: level 4 with
    // 10 beats level 2 with 90. Trophy and exp are compared separately, so the merged record may
    // mix both sides, as 9 from the local one and 100 from the cloud.
    const Case cases[] = {
        {"cloud level higher", {0, 0, 50, 3}, {0, 0, 90, 2}, {0, 0, 50, 3}},
        {"levels equal: larger exp1", {0, 0, 50, 3}, {0, 0, 90, 3}, {0, 0, 90, 3}},
        {"local level higher", {0, 0, 90, 2}, {0, 0, 10, 4}, {0, 0, 10, 4}},
        {"trophy and exp the larger", {7, 100, 0, 0}, {9, 80, 0, 0}, {9, 100, 0, 0}},
        {"a new cloud record", {}, {3, 40, 20, 1}, {3, 40, 20, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(saveUserProfile::Merge(c.cloud, c.local), c.merged) << c.what;

    saveUserProfile read;
    int rejected = 0;
    // Four fields are refused: a negative number, one that is too large, a number written as text
    // and an impossible level. The unknown key x is ignored and not counted. The result is still
    // true, because the object itself could be read.
    EXPECT_TRUE(read.FromJson(R"({"trophy":-4,"exp":99999999999,"exp1":"12","lv1":500000,"x":1})", &rejected));
    EXPECT_EQ(rejected, 4);
    EXPECT_EQ(read, saveUserProfile{});
    EXPECT_FALSE(read.FromJson("no json at all", &rejected));
    // Missing keys are no error, and the count of refused fields may be left out. exp1 and lv1
    // stay at 0.
    EXPECT_TRUE(read.FromJson(R"({"trophy":2,"exp":120})"));
    EXPECT_EQ(read, (saveUserProfile{2, 120, 0, 0}));
    // The key order is fixed, and profiles in the cloud are compared as text, so a different order
    // would make equal records look different.
    EXPECT_EQ(saveUserProfile(0, 120, 0, 0).ToJson(), R"({"trophy":0,"exp":120,"exp1":0,"lv1":0})");
}

TEST(UserJourneySumTest, KeysInOrderAndLenientReading) {
    UserJourneySum sum;
    sum.session = 4;
    sum.session_time_sum = 12.5f;
    // Counters are found by their name at run time. An unknown name changes nothing and is
    // reported by the result.
    ASSERT_TRUE(sum.Count("gameplay_stage_win"));
    ASSERT_TRUE(sum.Count("random_deal"));
    EXPECT_FALSE(sum.Count("no_such_counter"));
    const auto j = sum.ToJson();
    // The keys must come out in the order they were written, not sorted: "version" stands before
    // "session". The journey's readers see the fields in this order.
    std::vector<std::string> keys;
    for (const auto& item : j.items()) keys.push_back(item.key());
    ASSERT_GE(keys.size(), 42u);
    EXPECT_EQ(keys[0], "version");
    EXPECT_EQ(keys[1], "session");
    EXPECT_EQ(keys[2], "session_time_sum");
    EXPECT_EQ(keys[3], "gameplay_duration");
    EXPECT_EQ(keys[4], "gameplay_stage_win");
    EXPECT_EQ(keys.back(), "ads_banner_click");

    UserJourneySum back;
    int bad = 0;
    // The text is parsed into a plain json object, which sorts its keys, so the reading has to
    // find fields by name and not by position.
    ASSERT_TRUE(back.FromJson(nlohmann::json::parse(j.dump()), &bad));
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(back.ToJson(), j);
    // Three values are refused: a negative session, a text where a number belongs, and 1e300,
    // which does not fit a float. The fields keep what the first reading gave them, 4 and 1, and
    // are not reset.
    ASSERT_TRUE(back.FromJson(nlohmann::json::parse(R"({"session":-2,"gameplay_stage_win":"x","session_time_sum":1e300})"), &bad));
    EXPECT_EQ(bad, 3);
    EXPECT_EQ(back.session, 4);
    EXPECT_EQ(back.gameplay_stage_win, 1);
}

TEST(NotificationPlanTest, RemindersFromTheStartOfTheRunAndTheMonthlyOneAcrossTheYear) {
    // The order is deliberately not the order of time. The plan keeps the order of this list, and
    // a reminder's place in it becomes its id.
    const std::vector<LocalPushData> reminders = {{1.0f, TimeType::Day, "day"}, {10.0f, TimeType::Min, "ten"},
                                                  {2.0f, TimeType::Hour, "two"}};
    const auto launch = At(2026, 12, 15, 9, 0);
    // Leaving 5 minutes after launch: the day's reminder is a day after launch.
    auto plan = LocalPushManager::Plan(launch, launch + minutes{5}, reminders, "monthly");
    // Three reminders and the monthly one, which takes the next free id after the list, 3.
    ASSERT_EQ(plan.size(), 4u);
    EXPECT_EQ(plan[0].fire, launch + days{1});
    EXPECT_EQ(plan[1].fire, launch + minutes{10});
    EXPECT_EQ(plan[2].fire, launch + hours{2});
    EXPECT_EQ(plan[3].id, 3);
    EXPECT_EQ(plan[3].text, "monthly");
    EXPECT_EQ(ServiceClock::Format(plan[3].fire), "2027-01-01T00:00:00");
    // Leaving 15 minutes after launch: the 10-minute reminder is past and skipped.
    plan = LocalPushManager::Plan(launch, launch + minutes{15}, reminders, "monthly");
    ASSERT_EQ(plan.size(), 3u);
    // The ids left are 0 and 2: a skipped reminder leaves a gap, so the others keep their ids
    // whatever the moment of leaving.
    EXPECT_EQ(plan[0].id, 0);
    EXPECT_EQ(plan[1].id, 2);
    // On 31 January the monthly reminder is for 1 February.
    plan = LocalPushManager::Plan(At(2027, 1, 31, 22), At(2027, 1, 31, 23), {}, "m");
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(ServiceClock::Format(plan[0].fire), "2027-02-01T00:00:00");
    // Impossible amounts are left out.
    plan = LocalPushManager::Plan(launch, launch, {{-1.0f, TimeType::Day, "x"}, {1e30f, TimeType::Day, "y"}}, "m");
    EXPECT_EQ(plan.size(), 1u);
}

// Seals a configuration, opens it with the right phrase and then tries what must not open: another
// phrase, an altered text, an empty one and one that was never sealed.
TEST(StoreConfigTest, AuthenticatedCipherWithThePassPhrase) {
    AdsConfig config;
    config.AF_Android_Id = "af-key";
    config.Rating_Android_Id = "org.example.solitaire";
    config.MoreGameUrl_Android = "https://example.org/more";
    const std::string sealed = StoreConfig::Encipher(config.ToJsonText(), "a phrase of ours");
    ASSERT_EQ(sealed.rfind(StoreConfig::Prefix, 0), 0u);
    EXPECT_EQ(sealed.find("af-key"), std::string::npos) << "the identifiers are not in clear";
    // The added line break stands for a text file's last one and must not spoil the opening.
    auto plain = StoreConfig::Decipher(sealed + "\n", "a phrase of ours");
    ASSERT_TRUE(plain);
    AdsConfig back;
    ASSERT_TRUE(back.FromJsonText(*plain));
    EXPECT_EQ(back.AF_ID(), "af-key");
    EXPECT_EQ(back.MoreGameUrl(), "https://example.org/more");

    std::string error;
    // A wrong phrase gives no value and a message. It does not throw and does not hand out garbled
    // text.
    EXPECT_FALSE(StoreConfig::Decipher(sealed, "another phrase", &error));
    EXPECT_FALSE(error.empty());
    std::string tampered = sealed;
    // The middle character becomes A, or B if it was A already, so the text differs from the
    // sealed one in any case. A single changed character is enough for a refusal.
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(StoreConfig::Decipher(tampered, "a phrase of ours"));
    EXPECT_FALSE(StoreConfig::Decipher("SC1:", "a phrase of ours"));
    // Plain JSON is not passed through as if it had been opened.
    EXPECT_FALSE(StoreConfig::Decipher("{\"AF_Android_Id\":\"x\"}", "a phrase of ours"));
    // Here one bad value makes the result false, unlike the advert rules, which skip such a field
    // and accept the rest.
    EXPECT_FALSE(back.FromJsonText(R"x({"MoreGameUrl_Android":"javascript:alert(1)"})x"));
    EXPECT_FALSE(back.FromJsonText(R"({"AF_Android_Id":5})"));
}

// A screen that is not laid out yet measures 0, and the room is then 0 and not the infinity that a
// float division would give.
TEST(BannerRoomTest, NoDivisionByAnEmptyScreen) {
    EXPECT_EQ(BannerSafeArea::Inset(100.0f, 0.0f, 0.0f, true), 0.0f);
    // At 960 the factor is 2 in both calls: with the flag the 100 counts and gives 200, without it
    // the 10 counts and gives 20.
    EXPECT_FLOAT_EQ(BannerSafeArea::Inset(100.0f, 960.0f, 0.0f, true), 200.0f);
    EXPECT_FLOAT_EQ(BannerSafeArea::Inset(100.0f, 960.0f, 10.0f, false), 20.0f);
    // A 0 as the first argument gives no room at all, while the two calls below give sizes well
    // above it.
    EXPECT_EQ(AdsManager::EstimateBannerSize(0.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(AdsManager::EstimateBannerSize(160.0f, 0.5f), 98.0f);
    EXPECT_FLOAT_EQ(AdsManager::EstimateBannerSize(320.0f, 0.75f), 116.0f);
}

TEST(EventsSummaryTest, CountsSessionsAndDaysAndSkipsWhatIsNotAnEvent) {
    // The line breaks are literals of their own, because a raw string would keep \n as two
    // characters. The third line is cut off in the middle, as after a crash while writing.
    std::istringstream log(
        R"({"time":"2026-12-31T23:59:00","session":1,"event":"gameplay_stage_start","params":{}})" "\n"
        R"({"time":"2027-01-01T00:01:00","session":2,"event":"user_journey","params":{}})" "\n"
        "{\"time\":\"2027-01-01T00:02\n"
        "\n"
        R"({"time":"2027-01-01T00:03:00","session":2,"event":"gameplay_stage_start","params":{}})" "\n"
        R"([1,2,3])" "\n");
    EventsSummary summary;
    summary.Read(log);
    // Of the six lines three are events. The cut line and the array count as malformed, although
    // the array is valid JSON, and the blank line counts as neither.
    EXPECT_EQ(summary.events, 3);
    EXPECT_EQ(summary.malformed, 2);
    // Sessions are counted by their distinct numbers, so the two events of session 2 make one.
    // Days come from an event's own time, which puts one event in the old year and two in the new.
    EXPECT_EQ(summary.sessions.size(), 2u);
    EXPECT_EQ(summary.perEvent.at("gameplay_stage_start"), 2);
    EXPECT_EQ(summary.perDay.at("2027-01-01"), 2);
    EXPECT_EQ(summary.perDay.at("2026-12-31"), 1);
    EXPECT_NE(summary.ToText().find("3 events in 2 sessions"), std::string::npos);
}
