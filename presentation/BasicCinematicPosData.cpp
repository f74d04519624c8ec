/*
 * Converts the four suit point lists to and from JSON. Both directions walk the same index from 0
 * to 3, taking the key from kKeys and the list from ListOf. Reading tolerates bad input: it logs
 * the problem and returns whatever could be used, so callers can check Empty to learn whether any
 * point was read.
 */
#include "presentation/BasicCinematicPosData.h"

#include "engine/core/Log.h"

#include <cmath>
#include <utility>

namespace {

// The order must match the cases in ListOf, or one suit's points end up under another's key. It
// also sets the key order of the written file.
constexpr const char* kKeys[4] = {"clubsCinematicPos", "heartCinematicPos", "spadeCinematicPos",
                                  "diamondCinematicPos"};

std::vector<eng::Vector2>* ListOf(BasicCinematicPosData& data, int k) {
    switch (k) {
        case 0: return &data.clubsCinematicPos;
        case 1: return &data.heartCinematicPos;
        case 2: return &data.spadeCinematicPos;
        default: return &data.diamondCinematicPos;
    }
}

} // namespace

eng::ordered_json BasicCinematicPosData::ToJson() const {
    eng::ordered_json json = eng::ordered_json::object();
    // ListOf takes a non-const reference; the lists are only read here.
    BasicCinematicPosData& self = const_cast<BasicCinematicPosData&>(*this);
    for (int k = 0; k < 4; ++k) {
        eng::ordered_json list = eng::ordered_json::array();
        for (const eng::Vector2& p : *ListOf(self, k)) list.push_back({{"x", p.x}, {"y", p.y}});
        json[kKeys[k]] = std::move(list);
    }
    return json;
}

BasicCinematicPosData BasicCinematicPosData::FromJson(const eng::ordered_json& json, const std::string& source) {
    BasicCinematicPosData data;
    if (!json.is_object()) {
        eng::Log::Warning("Cinematic: the point data of '{}' is not an object; no suit shapes", source);
        return data;
    }
    for (int k = 0; k < 4; ++k) {
        auto it = json.find(kKeys[k]);
        if (it == json.end() || !it->is_array()) {
            eng::Log::Warning("Cinematic: '{}' has no list \"{}\"", source, kKeys[k]);
            continue;
        }
        std::vector<eng::Vector2>& list = *ListOf(data, k);
        std::size_t skipped = 0;
        for (const auto& point : *it) {
            // Only accepted points count towards the limit. A list with exactly 20000 good points
            // ends without a warning; one more entry triggers the cut.
            if (list.size() >= kMaxPoints) {
                eng::Log::Warning("Cinematic: \"{}\" of '{}' is cut at {} points", kKeys[k], source, kMaxPoints);
                break;
            }
            float x = 0, y = 0;
            // x and y start afresh for each point, and both must be read and finite before the
            // point is added, so no half-read pair gets in.
            if (!eng::Json::ReadField(point, "x", x) || !eng::Json::ReadField(point, "y", y) || !std::isfinite(x) ||
                !std::isfinite(y)) {
                ++skipped;
                continue;
            }
            list.push_back({x, y});
        }
        if (skipped) eng::Log::Warning("Cinematic: {} bad points skipped in \"{}\" of '{}'", skipped, kKeys[k], source);
    }
    return data;
}

bool BasicCinematicPosData::Empty() const {
    return clubsCinematicPos.empty() && heartCinematicPos.empty() && spadeCinematicPos.empty() &&
           diamondCinematicPos.empty();
}
