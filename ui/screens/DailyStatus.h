#pragma once
// The look of a day cell: solved (a check mark over the open face), open, closed (a day to come,
// or a past one on a page that picks forward only), or hidden (a day of a neighbouring month).
#include "progression/DailyRules.h"

#include "engine/scene/Component.h"

#include <chrono>

namespace eng {
class GameObject;
class Image;
class Text;
class Toggle;
} // namespace eng

class DailyStatus : public eng::Component {
public:
    eng::Image* Done = nullptr;
    eng::Image* Enable = nullptr;
    eng::Image* Disable = nullptr;
    eng::Text* Label = nullptr;
    eng::GameObject* CheckMark = nullptr;
    std::chrono::year_month_day dateTime{};
    eng::Toggle* toggle = nullptr;

    void ChangetoDoneCheckMark();
    void ChangetoUndoneCheckMark();
    void ChangetoDisable();
    void ChangetoHidden();
    void Apply(DayCellLook look);
    DayCellLook Look() const { return m_look; }

private:
    void Show(bool done, bool enable, bool disable, float r, float g, float b, float a);
    DayCellLook m_look = DayCellLook::Hidden;
};
