/*
 * Sizes and empties the two status lists together; after a clear, fill them again before indexing
 * by slot.
 */
#include "rules/DailyDatas.h"

void DailyDatas::FillDaySlots() {
    Draw1Statuses.resize(DaySlots, DayStatus::undone);
    Draw3Statuses.resize(DaySlots, DayStatus::undone);
}

void DailyDatas::ClearStatuses() {
    Draw1Statuses.clear();
    Draw3Statuses.clear();
}
