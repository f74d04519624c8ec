/*
 * Fills one calendar page with day cells and keeps track of its picked day. Prepare makes the
 * cells when there are none yet and selects a start day; after that a tap runs from the cell's
 * toggle through OnDaySelected to SetSelectedDate, which has the screen update its information.
 * m_ReferenceDate is the month wanted and m_DisplayDate the month last drawn, and comparing them
 * avoids needless redraws. IsLastMonth, the cell template and the container have to be set before
 * Prepare.
 */
#include "ui/screens/DatePicker.h"

#include "progression/DailyRules.h"
#include "session/GameStates.h"
#include "ui/screens/DailyStatus.h"
#include "ui/screens/DailyUI.h"
#include "ui/screens/DayToggle.h"
#include "ui/screens/ScreenActions.h"
#include "util/Existing.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <fmt/format.h>

namespace {
const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Returns a reference, so the empty record is static: with no GameStates the days are judged
// against a record with nothing in it.
const DailyDatas& Statuses() {
    static const DailyDatas none;
    const GameStates* states = Existing<GameStates>(false);
    return states ? states->playerStat.dailyDatas : none;
}
} // namespace

bool DatePicker::IsDraw1() const { return dailyUI ? dailyUI->isDraw1 : true; }

DatePicker::Date DatePicker::Today() const { return GameStates::Today(); }

void DatePicker::Prepare(Date today) {
    if (DayToggles.empty() && DayToggleTemplate && DayContainer) {
        for (int i = 0; i < CellCount; ++i) {
            DailyStatus* cell = DayToggleTemplate(DayContainer);
            if (!cell) break;
            if (cell->toggle) {
                cell->toggle->SetGroup(dayGroup);
                eng::Ref<DatePicker> self(this);
                eng::Ref<DailyStatus> ref(cell);
                cell->toggle->OnValueChanged().Subscribe([self, ref](bool on) {
                    // A toggle also reports being switched off, as when another day takes over;
                    // only switching on counts as a pick.
                    if (on && self && ref) self->OnDaySelected(ref->dateTime);
                });
            }
            DayToggles.push_back(cell);
        }
    }
    // On 1 March 2024 the last-month page selects 29 February 2024, so its day text is 29 and its
    // month key Daily_month_2.
    const Date selected = IsLastMonth ? DateTimeHelpers::LastDayOfPreviousMonth(today) : today;
    m_SelectedDate = selected;
    SelectedDateDayText = std::to_string(static_cast<unsigned>(selected.day()));
    SelectedDateMonthText = MonthFormat + std::to_string(static_cast<unsigned>(selected.month()));
    m_ReferenceDate = DateTimeHelpers::GetYearMonthStart(selected);
    // Forced, because a new day or draw mode can change the cells' looks while the month stays the
    // same.
    DisplayMonthDays(true);
}

void DatePicker::DisplayMonthDays(bool force) {
    if (!force && m_DisplayDate == m_ReferenceDate) return;
    m_DisplayDate = m_ReferenceDate;
    MonthCells.clear();
    const Date first = DailyRules::GridStart(m_ReferenceDate, startDayOfWeek);
    for (std::size_t i = 0; i < DayToggles.size(); ++i)
        SetDayToggle(DayToggles[i], DateTimeHelpers::AddDays(first, static_cast<int>(i)));
}

void DatePicker::SetDayToggle(DailyStatus* cell, Date date) {
    if (!cell) return;
    const Date today = Today();
    const DayCellLook look =
        DailyRules::Look(Statuses(), IsDraw1(), date, m_ReferenceDate, !IsLastMonth, ForwardPickOnly, today);
    cell->Apply(look);
    cell->dateTime = date;
    if (auto* day = cell->GetGameObject()->GetComponent<DayToggle>()) day->SetDate(date);
    cell->GetGameObject()->SetName(fmt::format("Day Toggle ({} {})", kShortMonths[static_cast<unsigned>(date.month()) - 1],
                                               static_cast<unsigned>(date.day())));
    if (cell->toggle) cell->toggle->SetIsOn(date == m_SelectedDate && look != DayCellLook::Hidden, false);
    // Days of the neighbouring months fill the grid but stay out of this list.
    if (DateTimeHelpers::IsSameYearMonth(date, m_ReferenceDate)) MonthCells.push_back(cell);
}

void DatePicker::SetSelectedDate(Date date, bool autopick) {
    m_SelectedDate = date;
    m_ReferenceDate = DateTimeHelpers::GetYearMonthStart(date);
    DisplayMonthDays(false);
    SelectedDateDayText = std::to_string(static_cast<unsigned>(date.day()));
    SelectedDateMonthText = MonthFormat + std::to_string(static_cast<unsigned>(date.month()));
    if (dailyUI) {
        if (IsLastMonth) dailyUI->updateLastMonthInfo();
        else dailyUI->updateCurrentMonthInfo();
    }
    if (autopick) {
        // No tap has set the toggles in this case, so they are matched to the date here.
        for (DailyStatus* cell : DayToggles)
            if (cell && cell->toggle) cell->toggle->SetIsOn(cell->dateTime == date && cell->Look() != DayCellLook::Hidden, false);
    } else {
        ScreenActions::PlaySound("Button");
    }
}

void DatePicker::OnDaySelected(Date date) {
    // Keeps a repeated report of the same day from playing the sound and updating the screen
    // again.
    if (date == m_SelectedDate) return;
    SetSelectedDate(date, false);
}
