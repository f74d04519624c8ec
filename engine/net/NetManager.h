#pragma once
// Runs web requests over libcurl on one worker thread (many transfers at once through a curl
// multi handle) and delivers their progress and completions on the main thread from Poll(). The
// browser build has the same class over the browser's fetch (NetManagerFetch.cpp), no thread.
// An application's manager is its service and is polled at the start of every frame; without
// an application a standalone manager is used and the caller polls it.
#include "engine/net/WebRequest.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class Application;

class NetManager {
public:
    NetManager();
    explicit NetManager(Application& app);
    ~NetManager();
    NetManager(const NetManager&) = delete;
    NetManager& operator=(const NetManager&) = delete;

    static NetManager& Default();

    void Send(const WebRequestPtr& request);
    // Main thread: reports progress and runs the completion callbacks of finished requests.
    void Poll();
    // Requests sent and not yet delivered.
    std::size_t InFlight() const { return m_inFlight.size(); }
    // Aborts every transfer and stops the worker (the destructor does this too).
    void Shutdown();

private:
    friend struct NetManagerAccess;
    void StartWorker();
    void WorkerLoop();
    // Reports the running transfers' progress and completes `done` (NetManagerShared.cpp).
    void Deliver(const std::vector<WebRequestPtr>& done);

    Application* m_app = nullptr;
    std::uint64_t m_systemId = 0;

    std::vector<WebRequestPtr> m_inFlight; // main thread

    std::mutex m_mutex;
    std::vector<WebRequestPtr> m_incoming;  // main -> worker
    std::vector<WebRequestPtr> m_completed; // worker -> main
    void* m_multi = nullptr;                // CURLM*, used by the worker (and wakeup); the fetch state in a browser
    std::thread m_worker;
    bool m_stop = false;
};

} // namespace eng
