#pragma once
// One reminder of the notification schedule: `time` units after the start of the run.
#include <string>

enum class TimeType { Second = 0, Min = 1, Hour = 2, Day = 3 };

struct LocalPushData {
    float time = 0.0f;
    TimeType type = TimeType::Day;
    std::string text;  // a localization key, or the text itself when the table has no such key
};
