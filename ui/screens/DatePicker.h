#pragma once
// One calendar page of the daily screen: a grid of day cells for a month (the current one, or the
// one before it), each showing whether its daily deal is open, solved, closed or outside the month.
// Picking an open day selects it and tells the screen.
#include "progression/DateTimeHelpers.h"

#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class ToggleGroup;
} // namespace eng
class DailyStatus;
class DailyUI;

class DatePicker : public eng::Component {
public:
    using Date = DateTimeHelpers::Date;

    // A 6 x 7 grid holds every month whatever day it starts on.
    static constexpr int CellCount = 42;

    DailyUI* dailyUI = nullptr;
    bool IsLastMonth = false;
    std::vector<DailyStatus*> DayToggles;
    // Makes one day cell under the container.
    std::function<DailyStatus*(eng::GameObject* container)> DayToggleTemplate;
    eng::GameObject* DayContainer = nullptr;
    eng::ToggleGroup* dayGroup = nullptr;
    std::string SelectedDateDayText;
    std::string SelectedDateMonthText;
    std::string DateFormat = "d";
    std::string MonthFormat = "Daily_month_";
    bool ForwardPickOnly = false;
    Date m_SelectedDate{};
    Date m_ReferenceDate{};
    Date m_DisplayDate{};
    int startDayOfWeek = 0;  // Sunday
    // The cells of the days of the month shown, in day order (what a won daily marks at once).
    std::vector<DailyStatus*> MonthCells;

    // Makes the cells (once) and selects today, or the last day of the previous month.
    void Prepare(Date today);
    void DisplayMonthDays(bool force);
    void SetDayToggle(DailyStatus* cell, Date date);
    void SetSelectedDate(Date date, bool autopick);
    // The player picked a day.
    void OnDaySelected(Date date);
    // The draw mode and today the page follows (the screen's).
    bool IsDraw1() const;
    Date Today() const;
};
