#pragma once
// The heads-up display around the table: clock, moves, score, mode and draw labels, the hint,
// undo, auto-complete, new game, mode, menu and themes buttons, and the announcement banner. It
// holds no game state: GameStates pushes values into it and every button forwards.
#include "util/MonoSingleton.h"

#include <chrono>
#include <string>

class GameplayUI : public MonoSingleton<GameplayUI> {
public:
    std::chrono::year_month_day dayPick{};
    bool isHoldUndo = false;

    void UpdateStep();
    void UpdateScore(const std::string& text);
    void CaculateTime(int totalS);
    void SetGamemodeText();
    void SetActiveAutoCompleteBt(bool isActive);
    void ShowAnnouncement(const std::string& text);
    void HideAnnouncement(bool isDisable);
    void NewGameClick();
    void DailyPlayClick(bool isDraw1);
};
