/*
 * Serves files below a root folder over HTTP on the loopback address and can spoil chosen answers
 * on request. Start binds the port and runs the httplib listener on its own thread, and each
 * request goes through the one handler installed by the constructor. That handler logs the path,
 * looks up a fault, checks the path and then reads the file afresh. The fault table and the log
 * are shared with the calling threads under one mutex.
 */
#include "tools/assetserver/AssetServer.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

namespace assetserver {
namespace fs = std::filesystem;

struct AssetServer::Impl {
    httplib::Server server;
    mutable std::mutex mutex;
    // Keyed by path suffix; the number is the stall time in seconds.
    std::map<std::string, std::pair<Fault, double>> faults;
    std::vector<std::string> served;
    // Atomic because stalled handlers poll it without taking the mutex.
    std::atomic<bool> stopping{false};
};

namespace {

// A request path as a relative path below the root, or empty when it could leave it.
fs::path SafeRelative(const std::string& path) {
    if (path.empty() || path.front() != '/') return {};
    const std::string rel = path.substr(1);
    if (rel.empty() || rel.find('\\') != std::string::npos || rel.find('\0') != std::string::npos ||
        rel.find(':') != std::string::npos || rel.front() == '/')
        return {};
    std::size_t start = 0;
    // The <= lets a trailing slash yield one last empty segment: for "card/" start reaches 5,
    // equal to the size, and the path is refused.
    while (start <= rel.size()) {
        const std::size_t end = std::min(rel.find('/', start), rel.size());
        const std::string segment = rel.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return {};
        start = end + 1;
    }
    return fs::path(rel);
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size test comes first because the subtraction is unsigned. An empty suffix matches every
    // path.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

AssetServer::AssetServer(fs::path root) : m_impl(std::make_unique<Impl>()), m_root(std::move(root)) {
    // One request a connection: stopping never waits for an idle keep-alive connection to time out.
    m_impl->server.set_keep_alive_max_count(1);
    m_impl->server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        Impl& impl = *m_impl;
        Fault fault = Fault::None;
        double stall = 0.0;
        {
            // The lock covers only the log and the lookup, so a stalled answer doesn't block
            // SetFault or other requests.
            std::lock_guard lock(impl.mutex);
            impl.served.push_back(req.path);
            // With several matching suffixes the last in map order wins: for "/card/3.png",
            // "3.png" beats ".png" because '3' sorts after '.'.
            for (const auto& [suffix, f] : impl.faults) {
                if (EndsWith(req.path, suffix)) {
                    fault = f.first;
                    stall = f.second;
                }
            }
        }
        const fs::path rel = SafeRelative(req.path);
        if (rel.empty()) {
            res.status = 400;
            res.set_content("bad path", "text/plain");
            return;
        }
        if (fault == Fault::NotFound) {
            res.status = 404;
            return;
        }
        if (fault == Fault::ServerError) {
            res.status = 500;
            return;
        }
        if (fault == Fault::Stall) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(stall);
            // Waits in short steps so that a stop cuts the stall short; afterwards the file is
            // served as usual.
            while (std::chrono::steady_clock::now() < until && !impl.stopping)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::error_code ec;
        const fs::path file = m_root / rel;
        if (!fs::is_regular_file(file, ec)) {
            res.status = 404;
            return;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string body = bytes.str();
        // The length sent is that of the shortened body, so the transfer itself looks complete to
        // the client.
        if (fault == Fault::Truncate) body.resize(body.size() / 2);
        // XOR with a non-zero value always changes the middle byte and keeps the size.
        if (fault == Fault::Corrupt && !body.empty()) body[body.size() / 2] = static_cast<char>(body[body.size() / 2] ^ 0x5A);
        res.status = 200;
        res.set_content(std::move(body), "application/octet-stream");
    });
}

AssetServer::~AssetServer() { Stop(); }

bool AssetServer::Start(int port) {
    // A server already running keeps its port, whatever port is asked for now.
    if (m_running) return true;
    m_impl->stopping = false;
    httplib::Server& server = m_impl->server;
    // Loopback only: the bundle tree is never offered to the network.
    if (port == 0) {
        m_port = server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) return false;
    } else {
        if (!server.bind_to_port("127.0.0.1", port)) return false;
        m_port = port;
    }
    m_running = true;
    m_thread = std::thread([this] { m_impl->server.listen_after_bind(); });
    // Until the listener runs, httplib's stop() would be ignored and a later join would wait for ever.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server.is_running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void AssetServer::Stop() {
    if (!m_running) return;
    // Set before stopping, so stalled handlers finish early and the join needn't sit out their
    // delay.
    m_impl->stopping = true;
    m_impl->server.stop();
    if (m_thread.joinable()) m_thread.join();
    m_running = false;
}

void AssetServer::RequestStop() {
    // The thread stays joinable and m_running stays true, so Wait or Stop must still follow to
    // join it.
    m_impl->stopping = true;
    m_impl->server.stop();
}

void AssetServer::Wait() {
    if (m_thread.joinable()) m_thread.join();
}

std::string AssetServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

void AssetServer::SetFault(const std::string& suffix, Fault fault, double stallSeconds) {
    std::lock_guard lock(m_impl->mutex);
    // Clearing needs the same suffix string that set the fault; a longer or shorter one leaves it
    // in place.
    if (fault == Fault::None) m_impl->faults.erase(suffix);
    else m_impl->faults[suffix] = {fault, stallSeconds};
}

void AssetServer::ClearFaults() {
    std::lock_guard lock(m_impl->mutex);
    m_impl->faults.clear();
}

int AssetServer::RequestCount(const std::string& suffix) const {
    std::lock_guard lock(m_impl->mutex);
    int n = 0;
    // The log is never emptied, so counts span restarts and include requests that were refused or
    // given a fault.
    for (const auto& p : m_impl->served)
        if (EndsWith(p, suffix)) ++n;
    return n;
}

}  // namespace assetserver
