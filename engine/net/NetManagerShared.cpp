// What both net managers share (the libcurl one and the browser's fetch one): the frame hook and
// the delivery of progress and completions on the main thread.
#include "engine/net/NetManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace eng {

NetManager::NetManager() = default;

NetManager::NetManager(Application& app) : m_app(&app) {
    // Completions arrive before the components' Update of the frame.
    m_systemId = app.Systems().Add(FramePhase::Input, "net", [this](Application&) { Poll(); }, 1000);
}

NetManager::~NetManager() {
    if (m_app) m_app->Systems().Remove(m_systemId);
    Shutdown();
}

NetManager& NetManager::Default() {
    if (Application* app = Application::Current()) return app->Service<NetManager>();
    static NetManager standalone;
    return standalone;
}

void NetManager::Deliver(const std::vector<WebRequestPtr>& done) {
    // Progress of the transfers still running (copies: callbacks may send new requests).
    std::vector<WebRequestPtr> running = m_inFlight;
    for (auto& r : running) {
        if (std::find(done.begin(), done.end(), r) != done.end()) continue;
        const auto bytes = r->m_downloaded.load();
        if (bytes != r->m_reportedBytes) {
            r->m_reportedBytes = bytes;
            if (r->m_onProgress) r->m_onProgress(*r);
        }
    }
    for (auto& r : done) {
        m_inFlight.erase(std::remove(m_inFlight.begin(), m_inFlight.end(), r), m_inFlight.end());
        r->m_done = true;
        if (!r->m_error.empty() && r->m_error != "Aborted")
            Log::Warning("Net: {} failed: {}", r->m_url, r->m_error);
        r->m_reportedBytes = r->m_downloaded.load();
        if (r->m_onProgress) r->m_onProgress(*r);
        if (r->m_onComplete) {
            WebRequest::Callback callback = r->m_onComplete;
            callback(*r);
        }
    }
}

} // namespace eng
