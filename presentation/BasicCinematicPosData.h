#pragma once
// The point lists of the suit-shape win shows, and their file form: one line of JSON,
// {"clubsCinematicPos": [{"x": .., "y": ..}, ...], "heartCinematicPos": [...],
//  "spadeCinematicPos": [...], "diamondCinematicPos": [...]}, in that key order.
// Points are in the show's holder space: canvas units from the screen centre, y up.
#include "engine/core/Json.h"
#include "engine/core/Vector2.h"

#include <optional>
#include <string>
#include <vector>

class BasicCinematicPosData {
public:
    std::vector<eng::Vector2> clubsCinematicPos;
    std::vector<eng::Vector2> heartCinematicPos;
    std::vector<eng::Vector2> spadeCinematicPos;
    std::vector<eng::Vector2> diamondCinematicPos;

    // Far above any real outline; a longer list is cut there.
    static constexpr std::size_t kMaxPoints = 20000;

    eng::ordered_json ToJson() const;
    // Reads what it can: a missing or malformed list stays empty, a point that is not a pair of
    // finite numbers is skipped (each logged once per list).
    static BasicCinematicPosData FromJson(const eng::ordered_json& json, const std::string& source);
    bool Empty() const;
};
