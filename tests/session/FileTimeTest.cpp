// The daily challenge's day as the UTC file time saved in `DayPlaying`.
#include "session/FileTime.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace std::chrono;

TEST(FileTime, DaysAndTicks) {
    struct Case {
        year_month_day day;
        std::int64_t ticks;
    };
    for (const Case c : {Case{1601y / 1 / 1, 0}, Case{1970y / 1 / 1, 116444736000000000},
                         Case{2025y / 3 / 14, 133863840000000000}, Case{2024y / 2 / 29, 133536384000000000}}) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(FileTime::FromDay(c.day), c.ticks);
        EXPECT_EQ(FileTime::ToDay(c.ticks), c.day);
        // Any moment of the day falls on that day.
        EXPECT_EQ(FileTime::ToDay(c.ticks + 863999999999), c.day);
    }
}

TEST(FileTime, OutOfRangeHasNoFileTime) {
    EXPECT_EQ(FileTime::FromDay(1600y / 12 / 31), std::nullopt);
    EXPECT_EQ(FileTime::FromDay(2025y / 2 / 30), std::nullopt);
    EXPECT_EQ(FileTime::ToDay(-1), std::nullopt);
    EXPECT_NE(FileTime::ToDay(std::numeric_limits<std::int64_t>::max()), std::nullopt);
}

} // namespace
