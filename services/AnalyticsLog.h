#pragma once
// Where analytics events end up on a desktop: one JSON object a line appended to a file in the
// data folder, rotated when it would pass a size limit ("analytics.jsonl" -> ".1" -> ".2" ...), and
// optionally posted in small batches to a collector address. A collector that is down costs a log
// line and the batch (the file keeps every event); nothing waits for it.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

class AnalyticsLog {
public:
    static constexpr std::size_t MaxQueuedForCollector = 512;

    AnalyticsLog(std::filesystem::path file, std::int64_t maxBytes, int keep, std::string collectorUrl);
    ~AnalyticsLog();

    // False when the file cannot be written (logged once per failure streak).
    bool Append(const nlohmann::ordered_json& line);
    // Posts what is queued for the collector, at most once per `interval` seconds of calls.
    void Update(float dt);

    const std::filesystem::path& File() const { return m_file; }
    bool Usable() const;

private:
    void Rotate();
    void Post();

    std::filesystem::path m_file;
    std::int64_t m_maxBytes;
    int m_keep;
    std::string m_collector;
    std::deque<std::string> m_outbox;
    float m_sinceLastPost = 0.0f;
    bool m_writeFailed = false;
    bool m_postFailed = false;
    std::shared_ptr<bool> m_inFlight;
};
