#pragma once
// The services in a test host: either the whole game (SessionRun) or a small scene holding only
// the services asked for; a fixed wall clock; the analytics file read back as events.
#include "tests/session/SessionHost.h"

#include "services/ServiceClock.h"
#include "services/ServicesSettings.h"
#include "services/StoreConfig.h"

#include "engine/core/BoundedReader.h"
#include "engine/net/Network.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace services_test {

namespace fs = std::filesystem;

// The wall clock of the services, moved by the test.
class FixedClock {
public:
    explicit FixedClock(ServiceClock::LocalTime start) : m_now(start) {
        ServiceClock::NowProvider = [this] { return m_now; };
    }
    ~FixedClock() { ServiceClock::NowProvider = nullptr; }
    void Advance(std::chrono::seconds by) { m_now += by; }
    ServiceClock::LocalTime Now() const { return m_now; }

private:
    ServiceClock::LocalTime m_now;
};

inline ServiceClock::LocalTime At(int y, unsigned m, unsigned d, int h = 0, int min = 0) {
    using namespace std::chrono;
    return ServiceClock::LocalTime{sys_days{year{y} / month{m} / day{d}}} + hours{h} + minutes{min};
}

// The network counts as reachable while it lives (the test machine may have none).
class Reachable {
public:
    Reachable() { eng::Network::SetReachabilityOverride(eng::NetworkReachability::ReachableViaLocalAreaNetwork); }
    ~Reachable() { eng::Network::SetReachabilityOverride(std::nullopt); }
};

struct Event {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;
    long long session = 0;
    std::string Param(const std::string& key) const {
        for (const auto& [k, v] : params)
            if (k == key) return v;
        return "<none>";
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& p : params) keys.push_back(p.first);
        return keys;
    }
};

inline std::vector<Event> ReadEvents(const fs::path& file) {
    std::vector<Event> events;
    std::istringstream in(session_test::ReadFile(file));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const auto j = eng::BoundedReader::ParseOrDiscard(line);
        if (j.is_discarded()) continue;
        Event e;
        e.name = j.value("event", "");
        e.session = j.value("session", 0LL);
        for (const auto& item : j["params"].items()) e.params.emplace_back(item.key(), item.value().get<std::string>());
        events.push_back(std::move(e));
    }
    return events;
}

inline std::vector<std::string> Names(const std::vector<Event>& events) {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
}

// A scene with a "Services" root holding the components `build` adds (no session, no table).
class LiteRun {
public:
    LiteRun(const fs::path& data, std::function<void(eng::GameObject&)> build, int width = 1080, int height = 1920) {
        eng::Folders::SetData(data);
        eng::Folders::SetResources(session_test::SourceDir() / "resources");
        ServicesSettings::Reload();
        StoreConfig::Reset();
        eng::TestHost::Options options;
        options.width = width;
        options.height = height;
        host = std::make_unique<eng::TestHost>(options);
        static int counter = 0;
        const std::string scene = "ServicesLite" + std::to_string(++counter);
        eng::SceneManager::Register(scene, [build](eng::Scene& s) {
            eng::GameObject* root = s.CreateRoot("Services");
            build(*root);
        });
        host->App().Scenes().LoadScene(scene);
        host->Step(2);
    }
    ~LiteRun() {
        host.reset();
        eng::Folders::Reset();
        ServicesSettings::Reload();
    }
    std::unique_ptr<eng::TestHost> host;
};

} // namespace services_test
