#pragma once
// The events the game reports, and whether each carries the four session parameters ("session",
// "session_time", "game_screen", "game_time") at its end.
#include <string_view>

namespace AnalyticsCatalogue {

// True for the screen-flow and gameplay events; false for the others (and for unknown names).
bool TakesSessionParameters(std::string_view event);
// True when `event` is one of the catalogue's names.
bool IsKnown(std::string_view event);

} // namespace AnalyticsCatalogue
