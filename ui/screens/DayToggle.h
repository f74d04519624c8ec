#pragma once
// One day cell of a calendar page: its date and its day-number text.
#include "engine/scene/Component.h"

#include <chrono>

namespace eng {
class Text;
}

class DayToggle : public eng::Component {
public:
    std::chrono::year_month_day date{};
    eng::Text* dayText = nullptr;

    void SetDate(std::chrono::year_month_day day);
};
