/*
 * Tallies an analytics log that holds one JSON object per line. Read strips line endings and
 * passes each non-empty line to AddLine, which adds it to the totals or counts it once as
 * malformed. ToJson and ToText only report the totals so far, so more lines can be added between
 * reports.
 */
#include "services/EventsSummary.h"

#include "engine/core/BoundedReader.h"

#include <fmt/format.h>

void EventsSummary::Read(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        AddLine(line);
    }
}

void EventsSummary::AddLine(const std::string& line) {
    if (line.size() > MaxLineBytes) {
        ++malformed;
        return;
    }
    const auto j = nlohmann::json(eng::BoundedReader::ParseOrDiscard(line));
    const auto event = j.is_object() ? j.find("event") : j.end();
    const auto time = j.is_object() ? j.find("time") : j.end();
    if (j.is_discarded() || !j.is_object() || event == j.end() || !event->is_string() || time == j.end() ||
        !time->is_string() || time->get<std::string>().size() < 10) {
        ++malformed;
        return;
    }
    ++events;
    ++perEvent[event->get<std::string>()];
    // The first ten characters are the day, so "2024-05-01T10:00:00" counts under "2024-05-01".
    ++perDay[time->get<std::string>().substr(0, 10)];
    // An event without an integer session number still counts in the other totals.
    if (auto s = j.find("session"); s != j.end() && s->is_number_integer()) sessions.insert(s->get<std::int64_t>());
}

nlohmann::ordered_json EventsSummary::ToJson() const {
    nlohmann::ordered_json j;
    j["events"] = events;
    j["malformed"] = malformed;
    j["sessions"] = sessions.size();
    j["per_event"] = perEvent;
    j["per_day"] = perDay;
    return j;
}

std::string EventsSummary::ToText() const {
    std::string out = fmt::format("{} events in {} sessions", events, sessions.size());
    if (malformed > 0) out += fmt::format(" ({} malformed lines skipped)", malformed);
    out += "\n\nper event:\n";
    for (const auto& [name, count] : perEvent) out += fmt::format("  {:<34} {:>8}\n", name, count);
    out += "\nper day:\n";
    std::int64_t most = 1;
    for (const auto& entry : perDay) most = std::max(most, entry.second);
    // The bar length is rounded up, so a day with any events shows a mark: with a busiest day of
    // 100, a count of 1 gives 139 / 100 = 1 and 100 gives 40.
    for (const auto& [day, count] : perDay)
        out += fmt::format("  {} {:>8} {}\n", day, count, std::string(std::size_t((count * 40 + most - 1) / most), '#'));
    return out;
}
