#pragma once
// The daily-challenge statuses of the profile: one entry per day slot of the year,
// slot = (month - 1) * 31 + (day - 1), for draw-one and draw-three.
#include "rules/RecordFields.h"

#include <cstdint>
#include <vector>

enum class DayStatus : std::int32_t { undone = 0, done = 1 };

class DailyDatas {
public:
    static constexpr std::size_t DaySlots = 372;  // 12 months of 31 slots

    std::int32_t CurrentYear = 0;  // the calendar year the statuses belong to
    std::vector<DayStatus> Draw1Statuses;
    std::vector<DayStatus> Draw3Statuses;

    // Index of a calendar day in the status lists (month 1-12, day 1-31).
    static std::size_t DaySlot(int month, int day) { return static_cast<std::size_t>((month - 1) * 31 + (day - 1)); }

    // Pads both lists with `undone` up to DaySlots entries; longer lists are cut to DaySlots
    // so that every later index stays inside the calendar.
    void FillDaySlots();
    void ClearStatuses();

    // An entry that is not 0 or 1 reads as `undone` and keeps its place, so later days keep their slots.
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        constexpr RecordJson::ListBounds statuses{DaySlots, RecordJson::Range{0, 1}};
        v("CurrentYear", self.CurrentYear, RecordJson::Range{0, 9999});
        v("Draw1Statuses", self.Draw1Statuses, statuses);
        v("Draw3Statuses", self.Draw3Statuses, statuses);
    }

    bool operator==(const DailyDatas&) const = default;
};
