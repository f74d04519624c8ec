/*
 * Collects analytics events in a queue and writes them as JSON lines once start-up is over. Awake
 * creates the file layer, pairs this object with a TrackingHelper and hooks up the dialogs; the
 * StartUp routine then sets the readiness flags. The send methods differ in whether session
 * parameters are added, and Update drains the queue through Write. Attribution events skip the
 * queue and go straight to Write.
 */
#include "services/TrackingLog.h"

#include "services/AnalyticsCatalogue.h"
#include "services/AnalyticsLog.h"
#include "services/LeaderboardManager.h"
#include "services/ServiceClock.h"
#include "services/ServicesSettings.h"
#include "services/TrackingHelper.h"
#include "ui/GUIBaseDialogHandler.h"
#include "util/Existing.h"

#include "engine/core/Application.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

TrackingLog::TrackingLog() = default;
// Defined here because the header only forward-declares AnalyticsLog, and unique_ptr needs the
// complete type to delete it.
TrackingLog::~TrackingLog() = default;

void TrackingLog::Awake() {
    const ServicesSettings& settings = ServicesSettings::Current();
    const auto file = ServicesSettings::DataFile(settings.analyticsFile);
    m_log = std::make_unique<AnalyticsLog>(file, settings.analyticsMaxBytes, settings.analyticsKeep,
                                           settings.collectorUrl);
    trackingHelper = GetGameObject()->GetComponent<TrackingHelper>();
    if (!trackingHelper) trackingHelper = GetGameObject()->AddComponent<TrackingHelper>();
    // The helper's routine waits for this pointer before it sends its events.
    trackingHelper->trackingLog = this;

    // The dialogs' screen flow and current screen come here from now on.
    auto& flow = GUIBaseDialogHandler::Analytics();
    // The handlers capture nothing and look the log up on each call, so they hold no pointer to
    // this object.
    flow.send = [](const std::string& event, const std::string& name, const std::string& value) {
        if (TrackingLog* log = Existing<TrackingLog>()) log->Send(event, {{name, value}});
    };
    flow.onChangeGameScreen = [](GameScreen screen) {
        if (TrackingLog* log = Existing<TrackingLog>()) log->OnChangeGameScreen(screen);
    };
}

void TrackingLog::OnDestroy() {
    auto& flow = GUIBaseDialogHandler::Analytics();
    flow.send = nullptr;
    flow.onChangeGameScreen = nullptr;
}

void TrackingLog::Start() { StartRoutine(StartUp()); }

eng::Routine TrackingLog::StartUp() {
    // The attribution layer needs nothing but the file.
    AppsFlyerReady = m_log && m_log->Usable();
    co_await eng::NextFrame{};
    firebaseReady = m_log && m_log->Usable();
    if (firebaseReady) {
        if (auto* leaderboard = Existing<LeaderboardManager>()) leaderboard->InitializeFirebase();
    } else {
        eng::Log::Error("Could not resolve all analytics dependencies: no usable analytics file in the data folder");
    }
    co_await eng::WaitRealSeconds{1.0f};
    // Set even when the file is unusable, so that those waiting for it go on and Queue starts
    // dropping events.
    doneInit = true;
    if (auto* app = eng::Application::Current()) m_readyFrame = app->GetTime().FrameCount();
}

TrackingLog::Pairs TrackingLog::ToPairs(const std::vector<std::string>& params) {
    // The bound is i + 1 < size because size() - 1 would wrap on an empty list. {"a", "1", "b"}
    // gives one pair.
    Pairs pairs;
    for (std::size_t i = 0; i + 1 < params.size(); i += 2) pairs.emplace_back(params[i], params[i + 1]);
    return pairs;
}

void TrackingLog::SendFirebaseEventWithAdditionInfo(const std::string& name, const std::vector<std::string>& params) {
    Queue({name, ToPairs(params), true, false});
}

void TrackingLog::SendFireBaseEvent(const std::string& name, const std::vector<std::string>& params) {
    Queue({name, ToPairs(params), false, false});
}

void TrackingLog::Send(const std::string& name, const Pairs& pairs) {
    // An unknown name is only warned about; the event is still queued.
    if (!AnalyticsCatalogue::IsKnown(name)) eng::Log::Warning("analytics: \"{}\" is not in the catalogue", name);
    Queue({name, pairs, AnalyticsCatalogue::TakesSessionParameters(name), false});
}

void TrackingLog::sendAppsFlyerEvent(const std::string& name, const Pairs& values) {
    // Not queued: an event before readiness is dropped, and a later one can reach the file ahead
    // of events still waiting.
    if (!AppsFlyerReady) return;
    Write({name, values, false, true});
}

void TrackingLog::TrackWinLevel() {
    // The count goes 0, 1, 2; the third call finds 2, sends and starts over.
    if (wincount == 2) {
        wincount = 0;
        sendAppsFlyerEvent("total_loyal_user", {{"3_game_finish", "1"}});
    } else {
        ++wincount;
    }
}

void TrackingLog::OnChangeGameScreen(GameScreen screen) {
    if (trackingHelper) trackingHelper->CurrentGameScreen = screen;
}

void TrackingLog::Queue(QueuedEvent event) {
    // Before start-up ends the outcome is not known yet, so events are kept.
    if (doneInit && !firebaseReady) return;  // the service is unusable: dropped
    m_pending.push_back(std::move(event));
}

void TrackingLog::Update() {
    if (m_log) m_log->Update(eng::Application::Get().GetTime().UnscaledDeltaTime());
    // One frame after the start-up has finished, then in the order asked for. An event that waits
    // for the session's data holds back the ones behind it, so the file keeps the asking order.
    if (!doneInit || eng::Application::Get().GetTime().FrameCount() <= m_readyFrame) return;
    while (!m_pending.empty()) {
        QueuedEvent& next = m_pending.front();
        if (!firebaseReady) {
            m_pending.clear();
            return;
        }
        if (next.withSession) {
            // The event stays at the front and is tried again next frame. Its pairs are added
            // once, because it is written and removed straight afterwards.
            if (!trackingHelper || !trackingHelper->SessionDataReady()) return;
            for (auto& pair : trackingHelper->SessionParameters()) next.pairs.push_back(std::move(pair));
        }
        Write(next);
        m_pending.pop_front();
    }
}

void TrackingLog::Write(const QueuedEvent& event) {
    if (!m_log) return;
    nlohmann::ordered_json line;
    // This is the time of writing, which for a queued event is later than when it was asked for.
    line["time"] = ServiceClock::Format(ServiceClock::LocalNow());
    line["service"] = event.attribution ? "attribution" : "analytics";
    // The lifetime session count from the summary, whereas the "session" parameter added by Update
    // is the count for the day.
    line["session"] = trackingHelper ? trackingHelper->userJourneySum.session : 0;
    line["event"] = event.name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A repeated key keeps its last value, so an added session parameter replaces one of the same
    // name given by the caller.
    for (const auto& [key, value] : event.pairs) params[key] = value;
    line["params"] = std::move(params);
    m_log->Append(line);
}
