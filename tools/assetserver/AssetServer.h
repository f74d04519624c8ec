#pragma once
// A static file server for the theme bundle tree (cpp-httplib), bound to 127.0.0.1 only. It is
// `solitaire-tool serve DIR --port N`, and the tests start the same server in their own process on a
// free port. Paths are checked before any file is touched: "..", '\\', NUL and absolute forms are
// refused with 400, so nothing outside the served folder can be read. Query strings ("?h=...",
// "?rnd=...") are ignored. For tests a fault can be set on the paths ending with a suffix.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace assetserver {

class AssetServer {
public:
    enum class Fault { None, NotFound, ServerError, Truncate, Corrupt, Stall };

    explicit AssetServer(std::filesystem::path root);
    ~AssetServer();
    AssetServer(const AssetServer&) = delete;
    AssetServer& operator=(const AssetServer&) = delete;

    // Listens on 127.0.0.1:port (0: a free port) on a thread of its own; false when it cannot bind.
    bool Start(int port = 0);
    void Stop();
    // Asks the listener to end without waiting for it (safe from a signal handler).
    void RequestStop();
    bool Running() const { return m_running; }
    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>/"
    std::string BaseUrl() const;

    // Every later request for a path ending with `suffix` gets the fault (Stall: the answer waits
    // `stallSeconds` first). Fault::None clears it.
    void SetFault(const std::string& suffix, Fault fault, double stallSeconds = 5.0);
    void ClearFaults();
    // Requests answered so far for paths ending with `suffix` (all when empty).
    int RequestCount(const std::string& suffix = {}) const;

    // Blocks until Stop() is called from elsewhere (the tool's foreground mode).
    void Wait();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::filesystem::path m_root;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    int m_port = 0;
};

}  // namespace assetserver
