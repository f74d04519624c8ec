#pragma once
// The desktop's local-notification layer: a channel and a schedule of notifications kept in
// "notifications.json" in the data folder (written atomically), so reminders due while the game
// was closed are found at the next start. While the game runs in the background, due reminders go
// to the desktop's notification service when there is one ("notify-send"); it is never required.
// A schedule file that cannot be read is set aside (logged) and starts empty.
#include "services/ServiceClock.h"

#include "engine/ui/Event.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct Notification {
    int id = 0;
    std::string channel;
    std::string data;
    std::string title;
    std::string text;
};

class LocalNotification {
public:
    static constexpr const char* FileName = "notifications.json";
    static constexpr std::size_t MaxEntries = 64;

    struct Scheduled {
        int id = 0;
        std::string channel;
        std::string title;
        std::string text;
        std::string data;
        ServiceClock::LocalTime fire{};
        bool delivered = false;  // already shown by the desktop
    };

    static eng::Event<const Notification&> OnNotificationOpened;
    static eng::Event<const Notification&> OnNotificationRecieved;
    static std::string currentChannel;
    static std::string channelName;
    static std::string channelDescription;
    static bool GrantedPermission;

    static void Init(const std::string& id, const std::string& name, const std::string& description);
    static void CreateNotification(int id, const std::string& title, const std::string& content,
                                   ServiceClock::LocalTime pushTime, const std::string& data = {});
    static void CancelDisplayedNotification(int id);
    static void CancelNotification(int id);
    static void CancelAllNotifications();
    // Registers the channel again and delivers the notification that "opened" the app: the
    // latest reminder that came due while the game was away (at most one).
    static void OnApplicationEnter();

    // The schedule as kept on disk.
    static std::vector<Scheduled> Load();
    static bool Save(const std::vector<Scheduled>& entries);
    // Hands reminders that are due now to the desktop's service (while in the background).
    static void DeliverDueToDesktop(ServiceClock::LocalTime now);
    // The desktop's service, replaceable by tests; false when there is none.
    static std::function<bool(const std::string& title, const std::string& text)> DesktopNotify;
    static std::filesystem::path File();

private:
    static void DeliverOpening();
};
