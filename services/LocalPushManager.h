#pragma once
// Reminders to come back: each time the game goes to the background (and the player's
// notification setting is on, and the boot has finished), the reminders of `listData` are
// scheduled from the start of this run, and a monthly one for the first day of next month; each
// return cancels them all. At the next start a reminder that came due while the game was away is
// shown once, in the table's announcement banner, as the deal's one interruption (never a second).
#include "services/LocalNotification.h"
#include "services/LocalPushData.h"
#include "util/MonoSingleton.h"

#include "engine/routine/Routine.h"

#include <optional>
#include <string>
#include <vector>

class LocalPushManager : public MonoSingleton<LocalPushManager> {
public:
    static constexpr float AnnouncementSeconds = 4.0f;

    std::vector<LocalPushData> listData = {
        {1.0f, TimeType::Day, "Noti_Reminder_1"},
        {3.0f, TimeType::Day, "Noti_Reminder_2"},
        {7.0f, TimeType::Day, "Noti_Reminder_3"},
    };
    std::string notificationChannel = "merolk_solitaire_channel";
    std::string notificationTitle = "Solitaire";
    std::string dailyMessage = "Noti_Monthly";
    ServiceClock::LocalTime dateTime{};
    static bool NotifiInThisSession;
    bool Inited = false;

    struct Planned {
        int id = 0;
        std::string text;
        ServiceClock::LocalTime fire{};
    };
    // What going to the background at `now` schedules for a run started at `start`: every
    // reminder still in the future (ids by position), then the monthly one (id = list size).
    static std::vector<Planned> Plan(ServiceClock::LocalTime start, ServiceClock::LocalTime now,
                                     const std::vector<LocalPushData>& reminders, const std::string& monthly);

    // On a desktop no permission is asked: always false (nothing was shown).
    bool iOSRequestNoti() { return false; }
    // The deal's interruption: shows a reminder that came due while the game was away; true when shown.
    bool ShowDueReminder();
    const std::optional<Notification>& PendingReminder() const { return m_pending; }

    void CreateDailyNotifications();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void Initialise();
    std::string Text(const std::string& key) const;

    std::optional<Notification> m_pending;
    bool m_inBackground = false;
    float m_hideIn = -1.0f;
    float m_desktopCheck = 0.0f;
};
