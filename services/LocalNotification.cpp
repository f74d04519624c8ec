/*
 * Keeps a schedule of reminders in a JSON file and reports those whose time has come. Each
 * operation loads the file afresh, and those that change the list write it back whole, so no copy
 * is held in memory between calls. Due entries go out in two ways: DeliverOpening raises an event
 * for the game, and DeliverDueToDesktop hands them to the desktop and marks them delivered. Init
 * should come before scheduling, because new entries take the current channel from it.
 */
#include "services/LocalNotification.h"

#include "services/ServicesSettings.h"

#include "engine/core/BoundedReader.h"
#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

extern char** environ;

eng::Event<const Notification&> LocalNotification::OnNotificationOpened;
eng::Event<const Notification&> LocalNotification::OnNotificationRecieved;
std::string LocalNotification::currentChannel;
std::string LocalNotification::channelName;
std::string LocalNotification::channelDescription;
bool LocalNotification::GrantedPermission = false;

namespace {

#if !defined(__EMSCRIPTEN__)
bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string all = path;
    std::size_t start = 0;
    // Walks the colon-separated list: for "/usr/bin:/bin" the first colon is at 8, so the next
    // entry starts at 9 and ends the search. Empty entries are skipped.
    while (start <= all.size()) {
        const std::size_t end = all.find(':', start);
        const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // With an error code, a directory that cannot be examined counts as not holding the
        // program instead of throwing.
        std::error_code ec;
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / program, ec)) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}
#endif

// notify-send with our own title and text as plain arguments (no shell); never waited for long.
bool NotifySend(const std::string& title, const std::string& text) {
#if defined(__EMSCRIPTEN__)
    (void)title;
    (void)text;
    return false;  // a page starts no programs: the reminder shows at the next start instead
#else
    if (!OnPath("notify-send")) return false;
    std::string app = "--app-name=Solitaire";
    // The array only points into app, title and text, which stay alive for the whole call; the
    // closing null marks the end of the arguments.
    char* argv[] = {const_cast<char*>("notify-send"), app.data(), const_cast<char*>(title.c_str()),
                    const_cast<char*>(text.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "notify-send", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    // Blocks until notify-send exits, which provides its exit status and leaves no zombie process
    // behind.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

} // namespace

std::function<bool(const std::string&, const std::string&)> LocalNotification::DesktopNotify = NotifySend;

std::filesystem::path LocalNotification::File() { return eng::Folders::Data() / FileName; }

// Reads the schedule with two levels of strictness: a file that is too large or has the wrong
// shape is rejected whole, while a bad entry is skipped and the rest are kept. A missing file is
// simply an empty schedule.
std::vector<LocalNotification::Scheduled> LocalNotification::Load() {
    std::vector<Scheduled> entries;
    const auto path = File();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return entries;
    const auto size = std::filesystem::file_size(path, ec);
    // The size is checked before reading, so a file over 256 KiB is not loaded into memory.
    auto text = !ec && size <= 256 * 1024 ? eng::FileIO::ReadText(path) : std::nullopt;
    const auto j = text ? nlohmann::json(eng::BoundedReader::ParseOrDiscard(*text)) : nlohmann::json();
    auto list = j.is_object() ? j.find("scheduled") : j.end();
    if (!text || j.is_discarded() || !j.is_object() || list == j.end() || !list->is_array()) {
        eng::Log::Warning("notifications: {} cannot be read; the schedule starts empty", path.string());
        eng::FileIO::KeepAsideCorrupt(path, "not a notification schedule");
        return entries;
    }
    int skipped = 0;
    for (const auto& e : *list) {
        if (entries.size() >= MaxEntries) break;
        Scheduled s;
        // Copies a string field and returns true, or leaves the target unchanged when the field is
        // missing, not a string or over 1024 bytes.
        auto str = [&](const char* key, std::string& out) {
            auto it = e.find(key);
            if (it == e.end() || !it->is_string() || it->get<std::string>().size() > 1024) return false;
            out = it->get<std::string>();
            return true;
        };
        std::string fire;
        auto id = e.is_object() ? e.find("id") : e.end();
        // The id is tested as a 64-bit number before it is narrowed to int: 10000 passes and 10001
        // is skipped, and 4294967297 cannot slip through as 1.
        if (!e.is_object() || id == e.end() || !id->is_number_integer() || id->get<std::int64_t>() < 0 ||
            id->get<std::int64_t>() > 10000 || !str("title", s.title) || !str("text", s.text) || !str("fire", fire)) {
            ++skipped;
            continue;
        }
        auto time = ServiceClock::Parse(fire);
        if (!time) {
            ++skipped;
            continue;
        }
        s.id = static_cast<int>(id->get<std::int64_t>());
        s.fire = *time;
        // Channel and data are optional: the results are ignored and a missing field stays empty.
        str("channel", s.channel);
        str("data", s.data);
        if (auto d = e.find("delivered"); d != e.end() && d->is_boolean()) s.delivered = d->get<bool>();
        entries.push_back(std::move(s));
    }
    if (skipped > 0) eng::Log::Warning("notifications: {} unreadable entr(ies) of {} left out", skipped, path.string());
    return entries;
}

bool LocalNotification::Save(const std::vector<Scheduled>& entries) {
    nlohmann::ordered_json j;
    // Load does not read the channel back, so Init has to supply it again at each start.
    j["channel"] = {{"id", currentChannel}, {"name", channelName}, {"description", channelDescription}};
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Scheduled& s : entries)
        list.push_back({{"id", s.id},
                        {"channel", s.channel},
                        {"title", s.title},
                        {"text", s.text},
                        {"data", s.data},
                        {"fire", ServiceClock::Format(s.fire)},
                        {"delivered", s.delivered}});
    j["scheduled"] = std::move(list);
    return eng::FileIO::WriteAtomic(File(), j.dump() + "\n");
}

void LocalNotification::Init(const std::string& id, const std::string& name, const std::string& description) {
    currentChannel = id;
    channelName = name;
    channelDescription = description;
    DeliverOpening();
}

void LocalNotification::OnApplicationEnter() {
    // Before Init has set a channel, entering the application delivers nothing.
    if (currentChannel.empty()) return;
    DeliverOpening();
}

void LocalNotification::DeliverOpening() {
    const auto now = ServiceClock::LocalNow();
    std::optional<Scheduled> latest;
    // Raises at most one event, for the latest due entry: with entries at 09:00 and 12:00 and the
    // time 13:00, only the 12:00 one is reported. On a tie the earlier in the file wins. The entry
    // is copied because the loaded list is gone after the loop.
    for (const Scheduled& s : Load())
        if (s.fire <= now && !s.delivered && (!latest || s.fire > latest->fire)) latest = s;
    if (!latest) return;
    Notification n{latest->id, latest->channel, latest->data, latest->title, latest->text};
    OnNotificationOpened.Raise(n);
}

void LocalNotification::CreateNotification(int id, const std::string& title, const std::string& content,
                                           ServiceClock::LocalTime pushTime, const std::string& data) {
    eng::Log::Info("Create notification: {} message: {} pushTime: {}", title, content, ServiceClock::Format(pushTime));
    auto entries = Load();
    // An entry with the same id is replaced. Removing it before the limit is checked lets a full
    // schedule still accept the replacement; a new id is dropped when the schedule is full,
    // leaving the file unchanged.
    entries.erase(std::remove_if(entries.begin(), entries.end(), [id](const Scheduled& s) { return s.id == id; }),
                  entries.end());
    if (entries.size() >= MaxEntries) return;
    entries.push_back({id, currentChannel, title, content, data, pushTime, false});
    Save(entries);
}

void LocalNotification::CancelNotification(int id) {
    auto entries = Load();
    const auto before = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [id](const Scheduled& s) { return s.id == id; }),
                  entries.end());
    // The file is rewritten only when an entry was really removed.
    if (entries.size() != before) Save(entries);
}

void LocalNotification::CancelDisplayedNotification(int id) { CancelNotification(id); }

void LocalNotification::CancelAllNotifications() {
    eng::Log::Info("CancelAllNotifications");
    std::error_code ec;
    // With no schedule file there is nothing to cancel, and none is created.
    if (std::filesystem::exists(File(), ec)) Save({});
}

void LocalNotification::DeliverDueToDesktop(ServiceClock::LocalTime now) {
    if (!ServicesSettings::Current().desktopNotifications || !DesktopNotify) return;
    auto entries = Load();
    bool changed = false;
    for (Scheduled& s : entries) {
        // An entry due exactly now is included.
        if (s.delivered || s.fire > now) continue;
        s.delivered = true;  // once, whether or not a desktop service took it
        changed = true;
        DesktopNotify(s.title, s.text);
    }
    // One write covers all the entries handed over in this pass, and a pass with nothing due
    // leaves the file alone.
    if (changed) Save(entries);
}
