#pragma once
// Sessions, session and play time, and the running summary of the player's history
// (UserJourneySum in "TrackingUserJourney.data"), sent as the user-journey events at the start of
// every session. A session is counted at start and on a return after 30 minutes away or on a new
// calendar day; the dates are kept in the stored preferences "lastSessionDay", "sessionCount" and
// "lastSessionPauseTime" in one invariant form (ServiceClock). A garbled summary file or date is
// treated as missing (logged) and replaced; the file is written atomically.
#include "services/UserJourneySum.h"
#include "ui/GameScreen.h"

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <string>
#include <utility>
#include <vector>

class TrackingLog;

class TrackingHelper : public eng::Component {
public:
    static constexpr int NewSessionAfterSeconds = 30 * 60;

    TrackingLog* trackingLog = nullptr;
    std::string tracking_uid;
    std::string tracking_username;
    bool doneCaculateSessionTime = false;
    bool doneGetGameTime = false;
    float session_time_float = 0.0f;
    int sessionCount = 0;
    GameScreen CurrentGameScreen = GameScreen::Loading;
    std::string game_time;
    UserJourneySum userJourneySum;
    bool doneInit = false;
    std::string TempFilePath;

    // The local hour rounded to the nearest hour (30 minutes and more count as the next), "00"-"23".
    static std::string GameTime(int hour, int minute);
    // This device's analytics id (made once, kept in the preferences).
    static std::string DeviceId();

    void loadData();
    bool SaveData();
    // Counts a session when one starts now (at start, and on every return from the background).
    void CaculateSessionTime();
    // Adds one to a summary counter by name; unknown names are logged.
    void Count(const std::string& name);
    bool SessionDataReady() const { return doneCaculateSessionTime && doneGetGameTime; }
    // The four session parameters, in order.
    std::vector<std::pair<std::string, std::string>> SessionParameters() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    eng::Routine trackUserJourney();
    // The five user-journey events with their parameters, in sending order.
    std::vector<std::pair<std::string, std::vector<std::string>>> JourneyEvents();
    void StorePauseTime();
    bool m_counted = false;
};
