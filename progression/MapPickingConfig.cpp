/*
 * Drives both directions of the JSON conversion from one table of keys and member pointers:
 * writing the record out and laying received values over it. Text passes the bounded parser first
 * and then the same per-key overlay, so one bad value costs only its own key. Nothing is reset
 * beforehand, so values from an earlier overlay remain where the new input has none.
 */
#include "progression/MapPickingConfig.h"

#include "engine/core/BoundedReader.h"
#include "rules/RecordJson.h"

#include <array>
#include <utility>

namespace {

using Field = std::pair<const char*, std::int32_t MapPickingConfig::*>;

// A parameter is read and written only through its row here, and the row order is the key order of
// the output.
const std::array<Field, 15>& Fields() {
    static const std::array<Field, 15> fields{{
        {"P", &MapPickingConfig::P}, {"X", &MapPickingConfig::X}, {"Y", &MapPickingConfig::Y},
        {"M", &MapPickingConfig::M}, {"N", &MapPickingConfig::N}, {"F", &MapPickingConfig::F},
        {"L", &MapPickingConfig::L}, {"G", &MapPickingConfig::G}, {"H", &MapPickingConfig::H},
        {"C", &MapPickingConfig::C}, {"D", &MapPickingConfig::D}, {"E", &MapPickingConfig::E},
        {"Z", &MapPickingConfig::Z}, {"O", &MapPickingConfig::O}, {"B", &MapPickingConfig::B},
    }};
    return fields;
}

} // namespace

nlohmann::ordered_json MapPickingConfig::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [key, member] : Fields()) j[key] = this->*member;
    return j;
}

bool MapPickingConfig::Overlay(const nlohmann::ordered_json& j, std::string* dropped) {
    if (!j.is_object()) {
        if (dropped) *dropped = "not a JSON object";
        return false;
    }
    RecordJson::JsonReadLog log;
    for (const auto& [key, member] : Fields()) RecordJson::ReadInt(j, key, this->*member, &log);
    // Written on success too, so a caller's old text does not survive.
    if (dropped) *dropped = log.Summary();
    return log.Count() == 0;
}

bool MapPickingConfig::OverlayText(const std::string& text, std::string* dropped) {
    std::string why;
    const auto j = eng::BoundedReader::ParseOrDiscard(text, eng::ReadLimits::DataFile(), &why);
    if (j.is_discarded()) {
        if (dropped) *dropped = "not JSON (" + why + ")";
        return false;
    }
    return Overlay(j, dropped);
}
