#pragma once
// The deal-picking parameters: how the win-rate target moves after a game and when a special deal
// is taken far from it. They arrive as the remote value "map_picking_config".
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

class MapPickingConfig {
public:
    std::int32_t P = 60;  // the win-rate target of both draw modes on first install
    std::int32_t X = 10;  // target decrease after a win, first O counted games
    std::int32_t Y = 10;  // target increase after a loss, first O counted games
    std::int32_t M = 3;   // target increase after a loss, later games
    std::int32_t N = 2;   // target decrease after a win, later games
    std::int32_t F = 40;  // raise of the target for an easier special deal
    std::int32_t L = 40;  // drop of the target for a harder special deal
    std::int32_t G = 70;  // above this target a special deal is harder
    std::int32_t H = 20;  // below this target a special deal is easier
    std::int32_t C = 0;   // target decrease after winning an easier special deal
    std::int32_t D = 5;   // target increase after losing an easier special deal
    std::int32_t E = 5;   // target decrease after winning a harder special deal
    std::int32_t Z = 0;   // target increase after losing a harder special deal
    std::int32_t O = 5;   // counted games before special deals start
    std::int32_t B = 4;   // special-deal period: 0 never, -1 every game

    bool operator==(const MapPickingConfig&) const = default;

    // Compact JSON with the keys in the order above.
    nlohmann::ordered_json ToJson() const;
    std::string ToText() const { return ToJson().dump(); }

    // Lays the keys of `j` over this record: a key that is missing keeps its value, a key whose
    // value is not a 32-bit whole number keeps its value and is reported in `dropped`
    // ("key: reason; ..."). A `j` that is not an object changes nothing. True when every key
    // present was used.
    bool Overlay(const nlohmann::ordered_json& j, std::string* dropped = nullptr);
    // The same from text; text that is not JSON changes nothing and returns false.
    bool OverlayText(const std::string& text, std::string* dropped = nullptr);
};
