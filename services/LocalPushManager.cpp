/*
 * Turns the application's pauses and returns into a reminder schedule, and a missed reminder into
 * one banner. Start records the time of the run and subscribes to opened notifications; going to
 * the background stores the plan, and coming back collects what was missed and clears the rest. A
 * collected reminder waits in m_pending until ShowDueReminder can show it, and Update hides the
 * banner afterwards.
 */
#include "services/LocalPushManager.h"

#include "session/GameStates.h"
#include "ui/GameplayUI.h"
#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"
#include "util/Existing.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <cmath>

bool LocalPushManager::NotifiInThisSession = false;

// Times count from `start`, not `now`, so pausing again does not push reminders back. With
// reminders at 1, 3 and 7 days and `now` two days after `start`, the first is skipped, ids 1 and 2
// are planned, and the monthly one follows with id 3.
std::vector<LocalPushManager::Planned> LocalPushManager::Plan(ServiceClock::LocalTime start,
                                                              ServiceClock::LocalTime now,
                                                              const std::vector<LocalPushData>& reminders,
                                                              const std::string& monthly) {
    std::vector<Planned> plan;
    for (std::size_t i = 0; i < reminders.size(); ++i) {
        const LocalPushData& r = reminders[i];
        // The upper bound applies to the raw number, before its unit. NaN and infinity must be
        // dropped here because llround gives no usable result for them. A skipped entry still uses
        // up its id.
        if (!std::isfinite(r.time) || r.time < 0.0f || r.time > 3650.0f * 86400.0f) continue;
        double unit = 1.0;
        switch (r.type) {
        case TimeType::Second: unit = 1.0; break;
        case TimeType::Min: unit = 60.0; break;
        case TimeType::Hour: unit = 3600.0; break;
        case TimeType::Day: unit = 86400.0; break;
        }
        const auto fire = start + std::chrono::seconds{static_cast<long long>(std::llround(double(r.time) * unit))};
        if (fire > now) plan.push_back({static_cast<int>(i), r.text, fire});
    }
    plan.push_back({static_cast<int>(reminders.size()), monthly, ServiceClock::FirstOfNextMonth(now)});
    return plan;
}

void LocalPushManager::Start() {
    dateTime = ServiceClock::LocalNow();
    NotifiInThisSession = false;
    // The local layer needs no time to get ready (a phone's waits a second): at once, so a reminder
    // missed while the game was closed is ready for the first deal's end.
    Initialise();
}

void LocalPushManager::Initialise() {
    if (Inited) return;
    Inited = true;
    // Subscribed before Init, so that an opening raised during Init would already be caught.
    LocalNotification::OnNotificationOpened.Subscribe([this](const Notification& n) {
        LocalNotification::CancelDisplayedNotification(n.id);
        m_pending = n;  // shown at the end of the next deal, once
    }, this);
    LocalNotification::Init(notificationChannel, "Default Channel", "Generic notifications");
    LocalNotification::CancelAllNotifications();
}

void LocalPushManager::OnDestroy() {
    LocalNotification::OnNotificationOpened.UnsubscribeOwner(this);
    LocalNotification::OnNotificationRecieved.UnsubscribeOwner(this);
}

std::string LocalPushManager::Text(const std::string& key) const {
    auto* localization = Existing<LocalizationManager>();
    if (localization && localization->ContainsKeyLocalized(key)) return localization->GetLocalizedValue(key);
    return key;
}

void LocalPushManager::CreateDailyNotifications() {
    if (NotifiInThisSession) return;
    NotifiInThisSession = true;
    auto* states = Existing<GameStates>(false);
    if (!states || !states->DoneInit || !states->playerStat.setting.Noticification) {
        // Giving the flag back lets the next pause try again, once the boot is done or the setting
        // is on.
        NotifiInThisSession = false;
        return;
    }
    try {
        for (const Planned& p : Plan(dateTime, ServiceClock::LocalNow(), listData, dailyMessage))
            LocalNotification::CreateNotification(p.id, notificationTitle, Text(p.text), p.fire);
    } catch (const std::exception& e) {
        eng::Log::Error("CreateDailyNotifications catch error: {}", e.what());
    }
}

void LocalPushManager::OnApplicationPause(bool paused) {
    m_inBackground = paused;
    if (paused) {
        CreateDailyNotifications();
        return;
    }
    // Must come before the cancelling, which would empty the schedule before the missed reminder
    // is looked up.
    LocalNotification::OnApplicationEnter();
    NotifiInThisSession = false;
    LocalNotification::CancelAllNotifications();
}

bool LocalPushManager::ShowDueReminder() {
    if (!m_pending) return false;
    auto* hud = Existing<GameplayUI>(false);
    auto* ui = Existing<UIManager>(false);
    // The reminder stays pending on a refusal, so a later call can still show it. A missing
    // UIManager counts as no dialog.
    if (!hud || (ui && ui->IsAnyDialogShowed())) return false;
    hud->ShowAnnouncement(m_pending->text);
    eng::Log::Info("notifications: the reminder \"{}\" came due while the game was away", m_pending->text);
    m_pending.reset();
    m_hideIn = AnnouncementSeconds;
    return true;
}

void LocalPushManager::Update() {
    const float dt = eng::Application::Get().GetTime().UnscaledDeltaTime();
    // Negative means no banner is counting down. Once below zero the value stays there, so the
    // hide runs once per banner.
    if (m_hideIn >= 0.0f) {
        m_hideIn -= dt;
        if (m_hideIn < 0.0f)
            if (auto* hud = Existing<GameplayUI>(false)) hud->HideAnnouncement(true);
    }
    // In the background the desktop's own service may show what comes due, checked now and then.
    if (m_inBackground && (m_desktopCheck += dt) >= 30.0f) {
        // Reset only after a check, so time counted in one background stay carries over: 20
        // seconds in one and 10 in the next trigger it.
        m_desktopCheck = 0.0f;
        LocalNotification::DeliverDueToDesktop(ServiceClock::LocalNow());
    }
}
