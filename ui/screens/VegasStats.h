#pragma once
// The statistics page of Vegas games: played, won, the best bank, the money won and the stakes
// paid, and the chart of the recent games.
#include "engine/scene/Component.h"

namespace eng {
class Text;
}
class RecentGamesChart;

class VegasStats : public eng::Component {
public:
    eng::Text* GamePlayed = nullptr;
    eng::Text* GameWon = nullptr;
    eng::Text* HighScore = nullptr;
    eng::Text* MoneyWon = nullptr;
    eng::Text* MoneyLose = nullptr;
    RecentGamesChart* chart = nullptr;

    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
};
