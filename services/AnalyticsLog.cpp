/*
 * Appends events to a file and, when a collector address is set, queues the same text for posting.
 * A line is queued only after its write succeeded, and Update later sends the whole queue as one
 * request. m_inFlight allows one request at a time and, being shared, also tells the callback
 * whether the log still exists.
 */
#include "services/AnalyticsLog.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

#include <cstdio>
#include <fstream>

namespace {
constexpr float kPostInterval = 2.0f;
constexpr float kPostTimeout = 5.0f;
} // namespace

AnalyticsLog::AnalyticsLog(std::filesystem::path file, std::int64_t maxBytes, int keep, std::string collectorUrl)
    : m_file(std::move(file)), m_maxBytes(maxBytes), m_keep(keep), m_collector(std::move(collectorUrl)),
      m_inFlight(std::make_shared<bool>(false)) {
    std::error_code ec;
    if (!m_file.empty() && std::filesystem::exists(m_file, ec)) {
        // A line cut by a kill must not swallow the next event: start on a fresh line.
        std::ifstream in(m_file, std::ios::binary | std::ios::ate);
        // An empty file has no last byte to step back to.
        if (in && in.tellg() > 0) {
            in.seekg(-1, std::ios::end);
            char last = 0;
            in.get(last);
            if (last != '\n') std::ofstream(m_file, std::ios::binary | std::ios::app) << '\n';
        }
    }
}

AnalyticsLog::~AnalyticsLog() = default;

bool AnalyticsLog::Usable() const { return !m_file.empty(); }

void AnalyticsLog::Rotate() {
    std::error_code ec;
    if (m_keep <= 0) {
        std::filesystem::remove(m_file, ec);
        return;
    }
    auto numbered = [this](int n) { return std::filesystem::path(m_file.string() + "." + std::to_string(n)); };
    std::filesystem::remove(numbered(m_keep), ec);
    // Goes from the highest number down so that no rename lands on a file not yet moved. With keep
    // 3, ".3" is removed, ".2" becomes ".3", ".1" becomes ".2" and the live file becomes ".1".
    for (int n = m_keep - 1; n >= 1; --n)
        if (std::filesystem::exists(numbered(n), ec)) std::filesystem::rename(numbered(n), numbered(n + 1), ec);
    std::filesystem::rename(m_file, numbered(1), ec);
    if (ec) eng::Log::Warning("analytics: could not rotate {}: {}", m_file.string(), ec.message());
}

bool AnalyticsLog::Append(const nlohmann::ordered_json& line) {
    if (m_file.empty()) return false;
    // The replace handler substitutes invalid UTF-8 where the default would throw, and no
    // indentation keeps the event on one line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::error_code ec;
    const auto size = std::filesystem::exists(m_file, ec) ? std::filesystem::file_size(m_file, ec) : 0;
    // With a limit of 1000, a file of 950 bytes rotates before a line of 60. An empty file does
    // not, so a line over the limit is still written.
    if (!ec && size > 0 && static_cast<std::int64_t>(size + text.size()) > m_maxBytes) Rotate();
    std::ofstream out(m_file, std::ios::binary | std::ios::app);
    out << text;
    out.flush();
    if (!out) {
        if (!m_writeFailed) eng::Log::Warning("analytics: cannot write {}; events are dropped", m_file.string());
        m_writeFailed = true;
        return false;
    }
    m_writeFailed = false;
    if (!m_collector.empty()) {
        // A full queue gives up its oldest line; the file still has it.
        if (m_outbox.size() >= MaxQueuedForCollector) m_outbox.pop_front();
        m_outbox.push_back(text);
    }
    return true;
}

void AnalyticsLog::Update(float dt) {
    m_sinceLastPost += dt;
    // The time keeps adding up while there is nothing to send, so an event after a quiet spell is
    // posted at the next call.
    if (m_collector.empty() || m_outbox.empty() || *m_inFlight || m_sinceLastPost < kPostInterval) return;
    m_sinceLastPost = 0.0f;
    Post();
}

void AnalyticsLog::Post() {
    std::string body;
    // Emptied before the answer is known, so a failed batch is not sent again.
    while (!m_outbox.empty()) {
        body += m_outbox.front();
        m_outbox.pop_front();
    }
    auto request = eng::WebRequest::Post(m_collector, std::move(body), "application/x-ndjson");
    request->SetTimeout(kPostTimeout);
    *m_inFlight = true;
    std::weak_ptr<bool> flight = m_inFlight;
    // The log may be gone when the answer comes: only the shared flag is touched.
    // (The flag lives exactly as long as this log, so a live flag means `failed` is still ours.)
    auto* failed = &m_postFailed;
    request->OnComplete([flight, failed, url = m_collector](eng::WebRequest& r) {
        auto f = flight.lock();
        if (!f) return;
        *f = false;
        if (!r.Succeeded()) {
            // Warns on the first failure of a streak only; a success arms the warning again.
            if (!*failed) eng::Log::Warning("analytics: the collector {} did not take the events: {}", url, r.Error());
            *failed = true;
        } else {
            *failed = false;
        }
    });
    request->Send();
}
