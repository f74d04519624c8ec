/*
 * Turns the levels before and after a win into two lists of steps, one for the bar's fill and one
 * for its texts. Nothing is animated here: the Make helpers fill in only the fields their kind of
 * step uses, and LevelBarPlan::Make picks the steps case by case. A LevelInfo is read as level,
 * progress, span.
 */
#include "ui/screens/LevelBarPlan.h"

#include <algorithm>

// The kind is left at its default, which is Fill.
LevelBarStep LevelBarStep::MakeFill(float from, float to, float duration) {
    LevelBarStep step;
    step.duration = duration;
    step.from = from;
    step.to = to;
    return step;
}

LevelBarStep LevelBarStep::MakeResetFill() {
    LevelBarStep step;
    step.kind = Kind::ResetFill;
    return step;
}

LevelBarStep LevelBarStep::MakeCount(int from, int to, int max, float duration) {
    LevelBarStep step;
    step.kind = Kind::Count;
    step.duration = duration;
    step.countFrom = from;
    step.countTo = to;
    step.countMax = max;
    return step;
}

LevelBarStep LevelBarStep::MakeShowText(std::string text) {
    LevelBarStep step;
    step.kind = Kind::ShowText;
    step.text = std::move(text);
    return step;
}

LevelBarStep LevelBarStep::MakePopLevel(int level) {
    LevelBarStep step;
    step.kind = Kind::PopLevel;
    step.level = level;
    return step;
}

// Progress 30 of a span of 120 gives 0.25. The test for a span of zero or less comes before the
// division.
float LevelBarPlan::FillOf(const LevelInfo& level) {
    if (level[2] <= 0) return 1.0f;
    return std::clamp(static_cast<float>(level[1]) / static_cast<float>(level[2]), 0.0f, 1.0f);
}

LevelBarPlan LevelBarPlan::Make(LevelInfo last, LevelInfo next, int expPerWin, int maxLevel) {
    LevelBarPlan plan;
    const auto [x1, y1, z1] = last;
    const auto [x2, y2, z2] = next;
    auto fill = [&](float from, float to, float duration) { plan.fill.push_back(LevelBarStep::MakeFill(from, to, duration)); };
    auto count = [&](int from, int to, int max, float duration) {
        plan.count.push_back(LevelBarStep::MakeCount(from, to, max, duration));
    };
    auto text = [&](std::string t) { plan.count.push_back(LevelBarStep::MakeShowText(std::move(t))); };
    auto pop = [&](int level) { plan.count.push_back(LevelBarStep::MakePopLevel(level)); };
    const float start = FillOf(last);

    if (x1 >= maxLevel) {
        plan.still = true;
        return plan;
    }
    // Reaching the top has no second part: the count takes 0.2 s, so MAX and the level pop appear
    // while the fill is still running.
    if (x2 >= maxLevel) {
        fill(start, 1.0f, Duration);
        count(y1, z1, z1, 0.2f);
        text("MAX");
        pop(maxLevel);
        return plan;
    }
    if (x1 == x2) {
        if (z2 <= 0) {
            fill(start, 1.0f, Duration);
            text("MAX");
            return plan;
        }
        fill(start, FillOf(next), Duration);
        count(y1, y2, z2, Duration);
        return plan;
    }
    // A level-up: the rest of this level at the pace of the win, then the new one.
    const float share = expPerWin > 0 ? static_cast<float>(z1 - y1) / static_cast<float>(expPerWin) : 1.0f;
    // Example: from {3, 80, 100} to {4, 30, 120} with 50 per win, the share is 20/50 = 0.4 and d
    // is 1.1 s. The fill goes 0.8 to 1, resets, then reaches 0.25 in the remaining 1.65 s. Both
    // tracks use d, so the reset and the level pop fall together. A jump of several levels also
    // gets a single reset.
    const float d = std::clamp(share * Duration, 0.0f, Duration);
    fill(start, 1.0f, d);
    plan.fill.push_back(LevelBarStep::MakeResetFill());
    count(y1, std::max(z1, 0), std::max(z1, 0), d);
    if (z2 <= 0) {
        text("MAX");
        pop(x2);
        fill(0.0f, 1.0f, Duration - d);
        return plan;
    }
    text("0/" + std::to_string(z2));
    pop(x2);
    fill(0.0f, FillOf(next), Duration - d);
    count(0, y2, z2, Duration - d);
    return plan;
}
