#pragma once
// The analytics front every part calls: events by name with string parameters, enriched with the
// session's data where the catalogue asks for it, appended by the local layer (AnalyticsLog) to a
// JSON-lines file in the data folder. Events asked for before the start-up has finished wait in
// one queue and leave in the order they were asked for; with the layer unusable they are dropped.
// The attribution service's one event goes to the same file, marked "attribution".
#include "ui/GameScreen.h"
#include "util/MonoSingleton.h"

#include "engine/routine/Routine.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AnalyticsLog;
class TrackingHelper;

class TrackingLog : public MonoSingleton<TrackingLog> {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    bool firebaseReady = false;
    bool doneInit = false;
    bool AppsFlyerReady = false;
    TrackingHelper* trackingHelper = nullptr;
    int wincount = 0;

    TrackingLog();
    ~TrackingLog() override;

    // Parameters as a flat list of names and values (an odd trailing entry is ignored).
    void SendFirebaseEventWithAdditionInfo(const std::string& name, const std::vector<std::string>& params);
    void SendFireBaseEvent(const std::string& name, const std::vector<std::string>& params);
    void sendAppsFlyerEvent(const std::string& name, const Pairs& values);
    // Every third call in a run sends "total_loyal_user".
    void TrackWinLevel();
    void OnChangeGameScreen(GameScreen screen);
    // An event of the catalogue with its pairs; the session parameters are added when it takes them.
    void Send(const std::string& name, const Pairs& pairs);

    // The file layer (null before Awake).
    AnalyticsLog* File() const { return m_log.get(); }
    // Events still waiting (tests).
    std::size_t Pending() const { return m_pending.size(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct QueuedEvent {
        std::string name;
        Pairs pairs;
        bool withSession = false;
        bool attribution = false;
    };
    eng::Routine StartUp();
    void Queue(QueuedEvent event);
    void Write(const QueuedEvent& event);
    static Pairs ToPairs(const std::vector<std::string>& params);

    std::unique_ptr<AnalyticsLog> m_log;
    std::deque<QueuedEvent> m_pending;
    std::uint64_t m_readyFrame = 0;
};
