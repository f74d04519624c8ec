#pragma once
// What an analytics log holds: events per name, sessions (distinct session numbers), events per
// day. Lines that are not events of ours are counted as malformed and skipped.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <istream>
#include <map>
#include <set>
#include <string>

class EventsSummary {
public:
    static constexpr std::size_t MaxLineBytes = 1024 * 1024;

    std::map<std::string, std::int64_t> perEvent;
    std::map<std::string, std::int64_t> perDay;  // "YYYY-MM-DD"
    std::set<std::int64_t> sessions;
    std::int64_t events = 0;
    std::int64_t malformed = 0;

    void Read(std::istream& in);
    void AddLine(const std::string& line);
    nlohmann::ordered_json ToJson() const;
    std::string ToText() const;
};
