#pragma once
// A statistics page of a draw mode (draw-one here; Draw3Stats is the draw-three one): games
// played and won, high score, fewest moves, fastest win and total time, and the chart of the
// recent games. It fills itself from the profile whenever it is shown.
#include "engine/scene/Component.h"

namespace eng {
class Text;
}
class RecentGamesChart;

class Draw1Stats : public eng::Component {
public:
    eng::Text* GamePlayed = nullptr;
    eng::Text* GameWon = nullptr;
    eng::Text* HighScore = nullptr;
    eng::Text* FewestMove = nullptr;
    eng::Text* FastestWin = nullptr;
    eng::Text* TotalTime = nullptr;
    RecentGamesChart* chart = nullptr;

    Draw1Stats() = default;
    void Refresh();

protected:
    explicit Draw1Stats(bool isDraw1) : m_isDraw1(isDraw1) {}
    void OnEnable() override { Refresh(); }

private:
    bool m_isDraw1 = true;
};
