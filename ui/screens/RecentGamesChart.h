#pragma once
// The chart of a statistics page: one bar per recent game, oldest on the left, as tall as its
// score (green for a win, grey for a loss), with a dot above it at the height of its time, and
// the current and best streak beneath.
#include "rules/GameHistoryPage.h"

#include "engine/scene/Component.h"

#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
} // namespace eng
class Xlabel;

class RecentGamesChart : public eng::Component {
public:
    struct Bar {
        float height = 0.0f;  // 0..1 of the chart's height
        float timeAt = 0.0f;  // 0..1: where the time dot sits
        bool won = false;

        bool operator==(const Bar&) const = default;
    };
    // A lost game with no points still shows a stub, so every game counts on the chart.
    static constexpr float MinBar = 0.04f;

    // The bars of a page's games: scores against the best of them, times against the longest.
    static std::vector<Bar> Bars(const std::vector<RecentGame>& games);

    std::vector<eng::Image*> bars;   // GameHistoryPage::Kept slots
    std::vector<eng::Image*> dots;
    float chartHeight = 0.0f;
    eng::Text* streakText = nullptr;
    eng::Text* bestStreakText = nullptr;
    eng::GameObject* emptyText = nullptr;

    void Show(const GameHistoryPage& page);
};
