/*
 * Copies one draw mode's record from the player's profile into the page's texts and its chart. The
 * flag given at construction picks the record, so both statistics pages run this same code.
 */
#include "ui/screens/Draw1Stats.h"

#include "session/GameStates.h"
#include "ui/screens/RecentGamesChart.h"
#include "ui/screens/WinUI.h"
#include "util/Existing.h"

#include "engine/ui/Text.h"

void Draw1Stats::Refresh() {
    // Without a session the page keeps the texts it had.
    const GameStates* states = Existing<GameStates>(false);
    if (!states) return;
    const DrawStat& s = m_isDraw1 ? states->playerStat.Draw1 : states->playerStat.Draw3;
    auto put = [](eng::Text* text, const std::string& value) {
        if (text) text->SetText(value);
    };
    put(GamePlayed, std::to_string(s.GamesPlayed));
    put(GameWon, std::to_string(s.GamesWon));
    put(HighScore, std::to_string(s.HighScore));
    put(FewestMove, std::to_string(s.FewestMove));
    put(FastestWin, WinUI::calculateTime(s.FastestWin));
    put(TotalTime, WinUI::calculateTime(s.TotalTime));
    if (chart) chart->Show(m_isDraw1 ? states->playerStat.History.Draw1 : states->playerStat.History.Draw3);
}
