#pragma once
// What the level bar does after a win, as data: the steps of its fill and of its counting text,
// each track played in order. LevelSliderView::TweenSlider plays a plan; tests read it.
#include "progression/WinUiData.h"

#include <string>
#include <vector>

struct LevelBarStep {
    enum class Kind {
        Fill,       // the fill from `from` to `to` over `duration`
        ResetFill,  // the fill back to 0 at once
        Count,      // the text counts countFrom -> countTo as "value/countMax" over `duration`
        ShowText,   // the text becomes `text`
        PopLevel,   // the level text pops to `level`
    };
    Kind kind = Kind::Fill;
    float duration = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
    int countFrom = 0;
    int countTo = 0;
    int countMax = 0;
    std::string text;
    int level = 0;

    static LevelBarStep MakeFill(float from, float to, float duration);
    static LevelBarStep MakeResetFill();
    static LevelBarStep MakeCount(int from, int to, int max, float duration);
    static LevelBarStep MakeShowText(std::string text);
    static LevelBarStep MakePopLevel(int level);

    bool operator==(const LevelBarStep&) const = default;
};

struct LevelBarPlan {
    // The whole animation, whatever happens in it.
    static constexpr float Duration = 2.75f;

    bool still = false;  // already at the top: nothing moves
    std::vector<LevelBarStep> fill;
    std::vector<LevelBarStep> count;

    // Plans the way from `last` to `next` with `expPerWin` for a win. A span of 0 (the top of the
    // first stage) reads as a full bar and never divides; the level-up part never outlasts the
    // whole animation.
    static LevelBarPlan Make(LevelInfo last, LevelInfo next, int expPerWin, int maxLevel);
    // Fill of a triple: progress / span clamped to 0..1, full when the span is 0.
    static float FillOf(const LevelInfo& level);
};
