// The level bar's way from the level before a win to the level after it: durations, the fill and
// the counting text of each part, and the guards against a span of 0.
#include "ui/screens/LevelBarPlan.h"
#include "ui/screens/WinUI.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Step = LevelBarStep;

float Total(const std::vector<Step>& track) {
    float t = 0.0f;
    for (const auto& s : track) t += s.duration;
    return t;
}

bool Finite(const std::vector<Step>& track) {
    for (const auto& s : track)
        if (!std::isfinite(s.from) || !std::isfinite(s.to) || !std::isfinite(s.duration)) return false;
    return true;
}

} // namespace

TEST(LevelBarPlanTest, ALevelUpSplitsTheAnimationAtThePaceOfTheWin) {
    // Level 5 at 40/100 to level 6 at 20/120 with 80 a win: 60 / 80 x 2.75 s, then the rest.
    const LevelBarPlan plan = LevelBarPlan::Make({5, 40, 100}, {6, 20, 120}, 80, 200);
    ASSERT_FALSE(plan.still);
    const std::vector<Step> fill{Step::MakeFill(0.4f, 1.0f, 2.0625f), Step::MakeResetFill(),
                                 Step::MakeFill(0.0f, 20.0f / 120.0f, 0.6875f)};
    const std::vector<Step> count{Step::MakeCount(40, 100, 100, 2.0625f), Step::MakeShowText("0/120"),
                                  Step::MakePopLevel(6), Step::MakeCount(0, 20, 120, 0.6875f)};
    EXPECT_EQ(plan.fill, fill);
    EXPECT_EQ(plan.count, count);
}

TEST(LevelBarPlanTest, EveryCaseLastsTheWholeAnimationAndNeverDividesByZero) {
    const struct {
        const char* what;
        LevelInfo last, next;
        int expPerWin, maxLevel;
        bool still;
        const char* lastText;  // the last text shown, when the plan ends with one
    } cases[] = {
        {"within a level", {3, 10, 120}, {3, 60, 120}, 50, 200, false, nullptr},
        {"reaching the top of the first stage", {99, 1060, 1080}, {100, 0, 0}, 50, 200, false, "MAX"},
        {"at the top of the first stage", {100, 0, 0}, {100, 0, 0}, 50, 200, false, "MAX"},
        {"from the top into the second stage", {100, 0, 0}, {100, 50, 1200}, 50, 200, false, nullptr},
        {"a second-stage level-up", {100, 1180, 1200}, {101, 30, 1200}, 50, 200, false, nullptr},
        {"reaching maxLevel", {99, 1060, 1080}, {100, 0, 0}, 50, 100, false, "MAX"},
        {"already at maxLevel", {100, 0, 0}, {100, 0, 0}, 50, 100, true, nullptr},
        // A win worth less than the rest of the level (a hand-edited profile) never outlasts 2.75 s.
        {"a slow level-up", {5, 0, 1000}, {6, 0, 1100}, 50, 200, false, nullptr},
        {"no experience a win", {5, 0, 100}, {6, 0, 110}, 0, 200, false, nullptr},
    };
    for (const auto& c : cases) {
        const LevelBarPlan plan = LevelBarPlan::Make(c.last, c.next, c.expPerWin, c.maxLevel);
        EXPECT_EQ(plan.still, c.still) << c.what;
        if (c.still) continue;
        EXPECT_FLOAT_EQ(Total(plan.fill), LevelBarPlan::Duration) << c.what;
        EXPECT_LE(Total(plan.count), LevelBarPlan::Duration + 1e-4f) << c.what;
        EXPECT_TRUE(Finite(plan.fill)) << c.what;
        for (const auto& s : plan.fill) {
            EXPECT_GE(s.duration, 0.0f) << c.what;
            EXPECT_GE(s.to, 0.0f) << c.what;
            EXPECT_LE(s.to, 1.0f) << c.what;
        }
        for (const auto& s : plan.count) EXPECT_NE(s.text, "0/0") << c.what;
        if (c.lastText) {
            std::string last;
            for (const auto& s : plan.count)
                if (s.kind == Step::Kind::ShowText) last = s.text;
            EXPECT_EQ(last, c.lastText) << c.what;
        }
    }
}

TEST(TimeTextTest, HoursShowOnlyWhenThereAreAny) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00"}, {65, "01:05"}, {3599, "59:59"}, {3600, "01:00:00"}, {3725, "01:02:05"},
                 {360000, "100:00:00"}, {-5, "00:00"}};
    for (const auto& c : cases) EXPECT_EQ(WinUI::calculateTime(c.seconds), c.text) << c.seconds;
}
