/*
 * Keeps the player's session and play-time record and turns it into analytics events. Awake loads
 * the saved summary, then Start decides whether a new session begins; a return from the background
 * repeats that decision. A new session raises the summary's counter and starts a routine that
 * waits for the other services before handing five events to TrackingLog. Update adds time to the
 * summary in memory, and pausing or quitting writes it out together with the moment of leaving.
 * TrackingLog also reads the session parameters from here once both readiness flags are set.
 */
#include "services/TrackingHelper.h"

#include "services/LeaderboardManager.h"
#include "services/ServiceClock.h"
#include "services/TrackingLog.h"
#include "session/GameStates.h"
#include "util/Existing.h"

#include "engine/core/BoundedReader.h"
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

#include <cctype>
#include <cmath>
#include <random>

namespace {

// These names are the keys in the stored preferences. Renaming one makes the saved value read as
// missing; for the device id that means a new identity.
constexpr const char* kLastSessionDay = "lastSessionDay";
constexpr const char* kSessionCount = "sessionCount";
constexpr const char* kLastSessionPauseTime = "lastSessionPauseTime";
constexpr const char* kDeviceId = "analytics_device_id";

eng::Preferences& Prefs() { return eng::Application::Get().Service<eng::Preferences>(); }

// Cuts the fraction off, so 59.9 gives "59". Negative, infinite and NaN values give "0", since
// casting a NaN or infinity to an integer is undefined.
std::string Whole(double v) {
    if (!std::isfinite(v) || v < 0.0) return "0";
    return std::to_string(static_cast<long long>(v));
}

// A stored date: nullopt when it is missing or not in the invariant form (logged once per read).
std::optional<ServiceClock::LocalTime> StoredDate(const char* key, const std::string& missing) {
    // The marker for a missing date doubles as the default, so an absent key and a stored marker
    // both end quietly, without the warning.
    const std::string text = Prefs().GetString(key, missing);
    if (text == missing) return std::nullopt;
    auto time = ServiceClock::Parse(text);
    if (!time) eng::Log::Warning("analytics: the stored \"{}\" ('{}') is not a date of ours; treated as missing", key, text);
    return time;
}

} // namespace

std::string TrackingHelper::GameTime(int hour, int minute) {
    // The hour wraps at midnight: 23:45 becomes 24 % 24 = 0, hence "00", while 9:30 gives "10".
    int h = (hour + (minute >= 30 ? 1 : 0)) % 24;
    // The remainder of a negative number stays negative in C++, so -5 is brought back to 19.
    if (h < 0) h += 24;
    char text[4];
    std::snprintf(text, sizeof text, "%02d", h);
    return text;
}

std::string TrackingHelper::DeviceId() {
    std::string id = Prefs().GetString(kDeviceId);
    // An id of another length, including the empty one of a first run, is replaced by 32 random
    // hex digits.
    if (id.size() == 32) return id;
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    id.clear();
    for (int i = 0; i < 32; ++i) id.push_back(kHex[rd() % 16]);
    Prefs().SetString(kDeviceId, id);
    return id;
}

// The summary has to be loaded before Start counts a session in it, or the load would overwrite
// that count. The hour is taken once here and not refreshed as play goes on.
void TrackingHelper::Awake() {
    loadData();
    const auto now = ServiceClock::LocalNow();
    game_time = GameTime(ServiceClock::Hour(now), ServiceClock::Minute(now));
    doneGetGameTime = true;
}

void TrackingHelper::Start() { CaculateSessionTime(); }

void TrackingHelper::loadData() {
    TempFilePath = (eng::Folders::Data() / UserJourneySum::FileName).string();
    eng::Log::Info("loadData  {}", TempFilePath);
    // With an error code exists() does not throw; a path that cannot be checked is treated as
    // absent.
    std::error_code ec;
    if (std::filesystem::exists(TempFilePath, ec)) {
        auto text = eng::FileIO::ReadText(TempFilePath);
        // SaveData writes one line, so only the first is parsed. Without a line break find gives
        // npos and substr takes the whole text.
        std::string line = text ? text->substr(0, text->find('\n')) : std::string();
        const auto json = nlohmann::json(eng::BoundedReader::ParseOrDiscard(line));
        // Parsed into a local, so a record that fails halfway leaves the live summary alone.
        UserJourneySum read;
        int bad = 0;
        if (!text || json.is_discarded() || !read.FromJson(json, &bad)) {
            // A garbled summary must not stop the analytics: history starts over, the old file is kept aside.
            eng::Log::Warning("analytics: {} cannot be read; the summary starts over", TempFilePath);
            eng::FileIO::KeepAsideCorrupt(TempFilePath, "not a user-journey summary");
        } else if (read.version != UserJourneySum::CurrentVersion) {
            eng::Log::Info("analytics: {} holds version {}; replaced by version {}", TempFilePath, read.version,
                           UserJourneySum::CurrentVersion);
        } else {
            if (bad > 0) eng::Log::Warning("analytics: {} value(s) of {} were out of range; kept at 0", bad, TempFilePath);
            userJourneySum = read;
            doneInit = true;
            return;
        }
    }
    // Reached when the file is absent, unreadable or of another version: the current summary is
    // written as the new file. A good file returns above without a write.
    SaveData();
    doneInit = true;
}

bool TrackingHelper::SaveData() {
    // The path is set by loadData, so a save before that reports false.
    if (TempFilePath.empty()) return false;
    return eng::FileIO::WriteAtomic(TempFilePath, userJourneySum.ToJson().dump() + "\n");
}

// Sessions are counted two ways: sessionCount restarts at 1 each calendar day, while the summary's
// counter runs on across days. Leaving at 10:00 and returning at 10:30 the same day is exactly
// 1800 seconds and counts as new; 10:29:59 does not. A clock set back gives a negative gap and no
// new session.
void TrackingHelper::CaculateSessionTime() {
    const auto now = ServiceClock::LocalNow();
    const auto lastDay = StoredDate(kLastSessionDay, "");
    bool newSession = false;
    if (lastDay && ServiceClock::Day(*lastDay) == ServiceClock::Day(now)) {
        // A stored count of zero or less is raised to 1.
        sessionCount = std::max(1, Prefs().GetInt(kSessionCount, 1));
        const auto pause = StoredDate(kLastSessionPauseTime, "null");
        if (pause && now - *pause >= std::chrono::seconds{NewSessionAfterSeconds}) {
            ++sessionCount;
            newSession = true;
        }
    } else {
        sessionCount = 1;
        newSession = true;
    }
    Prefs().SetString(kLastSessionDay, ServiceClock::Format(now));
    Prefs().SetInt(kSessionCount, sessionCount);
    doneCaculateSessionTime = true;
    if (newSession) {
        userJourneySum.Count("session");
        StartRoutine(trackUserJourney());
    }
}

void TrackingHelper::Count(const std::string& name) {
    if (!userJourneySum.Count(name)) eng::Log::Warning("analytics: no user-journey counter \"{}\"", name);
}

std::vector<std::pair<std::string, std::string>> TrackingHelper::SessionParameters() const {
    std::string screen = GameScreenName(CurrentGameScreen);
    // The cast matters: tolower is undefined for a negative char.
    for (char& c : screen) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return {{"session", std::to_string(sessionCount)},
            {"session_time", Whole(session_time_float)},
            {"game_screen", screen},
            {"game_time", game_time}};
}

void TrackingHelper::Update() {
    // Time added before the load would be lost when the summary is replaced.
    if (!doneInit) return;
    const float dt = eng::Application::Get().GetTime().UnscaledDeltaTime();
    session_time_float += dt;
    userJourneySum.session_time_sum += dt;
    // Actual play: a game running, not paused, after its first move.
    if (auto* states = Existing<GameStates>(false);
        states && states->currentGameState.isPlaying && !states->Pause && states->firstMove)
        userJourneySum.gameplay_duration += eng::Application::Get().GetTime().DeltaTime();
}

// Within this class, time and counters gathered since the load reach the disk here; what was added
// after the last pause is lost if the process dies.
void TrackingHelper::StorePauseTime() {
    Prefs().SetString(kLastSessionPauseTime, ServiceClock::Format(ServiceClock::LocalNow()));
    Prefs().Save();
    SaveData();
}

void TrackingHelper::OnApplicationPause(bool paused) {
    if (paused)
        StorePauseTime();
    else
        CaculateSessionTime();
}

void TrackingHelper::OnApplicationQuit() { StorePauseTime(); }

// The five events share the same six leading pairs, copied from head. The session sent here is the
// lifetime count from the summary, not today's.
std::vector<std::pair<std::string, std::vector<std::string>>> TrackingHelper::JourneyEvents() {
    const UserJourneySum& s = userJourneySum;
    const std::string sum = Whole(s.session_time_sum);
    // 100 seconds over 3 sessions gives "33"; no sessions gives "0" instead of a division by zero.
    const std::string average = s.session > 0 ? Whole(std::floor(s.session_time_sum / float(s.session))) : "0";
    const std::vector<std::string> head = {"did", DeviceId(), "uid", tracking_uid, "user_name", tracking_username,
                                           "session", std::to_string(s.session), "session_time_sum", sum,
                                           "session_time_average", average};
    std::vector<std::pair<std::string, std::vector<std::string>>> events;

    std::vector<std::string> journey = head;
    journey.insert(journey.end(), {"gameplay_duration", Whole(s.gameplay_duration)});
    for (const auto& field : userJourneySum.Fields()) {
        // Stops at the first ad counter, so this relies on Fields() listing the ad counters last.
        // A plain counter placed after them would be left out.
        if (field.name.rfind("ads_", 0) == 0) break;
        journey.insert(journey.end(), {field.name, std::to_string(*field.value)});
    }
    const auto* states = Existing<GameStates>(false);
    journey.insert(journey.end(), {"gameplay_own_trophy", std::to_string(states ? states->playerStat.Trophy : 0)});
    events.emplace_back("user_journey", std::move(journey));

    std::vector<std::string> ad = head;
    for (std::size_t i = 0; i < UserJourneySum::AdCounterNames.size(); ++i)
        ad.insert(ad.end(), {"ads_total_" + std::string(UserJourneySum::AdCounterNames[i]), std::to_string(s.AdTotal(i))});
    // Indexes 3 and 8 are sent as show and click, so they must agree with the order of
    // AdCounterNames.
    ad.insert(ad.end(), {"ads_rewardedvideo_show", std::to_string(s.ads_rewardedvideo[3]), "ads_interstitial_show",
                         std::to_string(s.ads_interstitial[3]), "ads_banner_show", std::to_string(s.ads_banner[3]),
                         "ads_rewardedvideo_click", std::to_string(s.ads_rewardedvideo[8]), "ads_interstitial_click",
                         std::to_string(s.ads_interstitial[8]), "ads_banner_click", std::to_string(s.ads_banner[8])});
    events.emplace_back("user_journey_ad", std::move(ad));

    const std::tuple<const char*, const char*, const std::array<std::int32_t, 9>*> kinds[] = {
        {"user_journey_ad_rewardedvideo", "ads_rewardedvideo_", &s.ads_rewardedvideo},
        {"user_journey_ad_interstitial", "ads_interstitial_", &s.ads_interstitial},
        {"user_journey_ad_banner", "ads_banner_", &s.ads_banner}};
    // Each kind adds nine name and value pairs to the six shared ones, making fifteen.
    for (const auto& [event, kind, counters] : kinds) {
        std::vector<std::string> v = head;
        for (std::size_t i = 0; i < counters->size(); ++i)
            v.insert(v.end(), {std::string(kind) + std::string(UserJourneySum::AdCounterNames[i]),
                               std::to_string((*counters)[i])});
        events.emplace_back(event, std::move(v));
    }
    return events;
}

eng::Routine TrackingHelper::trackUserJourney() {
    // (Locals first and no early return: GCC 12 mishandles coroutine locals otherwise.)
    std::vector<std::pair<std::string, std::vector<std::string>>> events;
    co_await eng::NextFrame{};
    // The lookup is repeated at each check instead of keeping a pointer across frames. A missing
    // leaderboard does not hold the events back, nor does a missing GameStates below.
    co_await eng::WaitUntil([] {
        auto* leaderboard = Existing<LeaderboardManager>();
        return !leaderboard || leaderboard->doneLogin;
    });
    co_await eng::WaitUntil([] {
        auto* states = Existing<GameStates>(false);
        return !states || states->DoneInit;
    });
    // Unlike the two waits above, a missing log keeps this one waiting, since there is nowhere to
    // send to.
    co_await eng::WaitUntil([this] { return trackingLog && trackingLog->doneInit; });
    co_await eng::NextFrame{};
    eng::Log::Info("trackUserJourney");
    // Built after the waits, so values filled in during start-up are included. The five events
    // come from one snapshot although they leave on successive frames.
    events = JourneyEvents();
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i > 0) co_await eng::NextFrame{};
        if (trackingLog) trackingLog->SendFireBaseEvent(events[i].first, events[i].second);
    }
}
