#pragma once
// The kind of deal being played, stored in the saved game as its integer value.
#include <cstdint>

enum class gamesModeState : std::int32_t { Random = 0, Winning = 1, Vegas = 2, Daily = 3 };
