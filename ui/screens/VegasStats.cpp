/*
 * Copies the Vegas totals from the player's record into the page's texts and gives the Vegas
 * history to the chart; with no active GameStates it leaves the page as it was.
 */
#include "ui/screens/VegasStats.h"

#include "session/GameStates.h"
#include "ui/screens/RecentGamesChart.h"
#include "util/Existing.h"

#include "engine/ui/Text.h"

void VegasStats::Refresh() {
    const GameStates* states = Existing<GameStates>(false);
    if (!states) return;
    const VegasStat& s = states->playerStat.Vegas;
    auto put = [](eng::Text* text, std::int32_t value) {
        if (text) text->SetText(std::to_string(value));
    };
    put(GamePlayed, s.GamesPlayed);
    put(GameWon, s.GamesWon);
    put(HighScore, s.HighScore);
    put(MoneyWon, s.MoneyWon);
    put(MoneyLose, s.MoneyCost);
    if (chart) chart->Show(states->playerStat.History.Vegas);
}
